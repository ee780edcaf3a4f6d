// The Tune Palette dialog: 16 swatches and a list of the palette entries;
// clicking a swatch or selecting a row opens the colour chooser, and an
// accepted colour goes straight into the main window's palette.
#pragma once

#include "ui/platform/FixedDialog.h"

#include <QColor>
#include <QWidget>

class QFrame;
class QListWidget;
class QMouseEvent;
class QPaintEvent;
class QPushButton;

namespace pxw {

class TForm1;

// A swatch: a rectangle filled with its brush colour and, while its pen is
// solid, framed by a 2-pixel outline in the pen colour.
class TShape : public QWidget {
    Q_OBJECT
public:
    // Builds a swatch of the given palette index with a black fill and no outline.
    TShape(int tag, QWidget* parent);

    // The palette index that the swatch shows and edits.
    const int Tag;

    QColor brushColor() const { return brushColor_; }
    // Sets the fill colour and repaints.
    void setBrushColor(const QColor& c);
    Qt::PenStyle penStyle() const { return penStyle_; }
    QColor penColor() const { return penColor_; }
    // Sets the outline (Qt::NoPen hides it) and repaints.
    void setPen(Qt::PenStyle style, const QColor& color);

signals:
    // Any mouse button went down over the swatch.
    void mouseDown(TShape* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor brushColor_ = Qt::black;
    Qt::PenStyle penStyle_ = Qt::NoPen;
    QColor penColor_ = Qt::black;
};

class TForm3 : public FixedDialog {
    Q_OBJECT
public:
    // Builds the dialog over form1, whose palette it shows and edits.
    explicit TForm3(TForm1* form1, QWidget* parent = nullptr);

    QListWidget* ColorList;
    QFrame* Panel1;
    QPushButton* BitBtn1;
    TShape* Black;
    TShape* Blue;
    TShape* Red;
    TShape* Magenta;
    TShape* Green;
    TShape* Cyan;
    TShape* Yellow;
    TShape* White;
    TShape* BBlack;
    TShape* BBlue;
    TShape* BRed;
    TShape* BMagenta;
    TShape* BGreen;
    TShape* BCyan;
    TShape* BYellow;
    TShape* BWhite;

    // Shows the palette the program is running with in place of the design colours.
    void FormCreate();
    // Fills swatch with the colour of palette entry k.
    void SetSwatchColor(TShape* swatch, int k);
    // Brings every swatch in line with the palette after it changed.
    void RefreshSwatches();
    // Lets the user choose a new colour for the swatch's entry, framing the
    // swatch meanwhile so the user sees which entry is being edited.
    void EditPaletteEntry(TShape* swatch);
    // Edits the entry of the swatch that a mouse button went down on.
    void ColorMouseDown(TShape* Sender);
    // Edits the entry of the selected row, or restores the defaults when
    // the row is "Default".
    void ListBox1Click();

protected:
    // Notes the selected row before a press on the list, so a click on the
    // row already selected still counts as selecting it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row selected in the list, or -1.
    int selectedRow() const;

    TForm1* Form1;
    // The colour chooser's own current colour: black until a colour is accepted.
    QColor chooserColor_ = Qt::black;
    int rowBeforePress_ = -1;
};

}  // namespace pxw
