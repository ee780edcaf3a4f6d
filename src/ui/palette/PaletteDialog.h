// The Tune Palette dialog: 16 swatches and a list of the palette entries;
// clicking a swatch or selecting a row opens the colour chooser, and an
// accepted colour goes straight into the main window's palette.
#pragma once

#include "core/screen/Palette.h"
#include "ui/palette/ColorSwatch.h"
#include "ui/platform/FixedDialog.h"

#include <QColor>

#include <array>

class QFrame;
class QListWidget;
class QPushButton;

namespace pxw {

class MainWindow;

class PaletteDialog : public FixedDialog {
    Q_OBJECT
public:
    // Builds the dialog over mainWindow, whose palette it shows and edits.
    explicit PaletteDialog(MainWindow* mainWindow, QWidget* parent = nullptr);

    QListWidget* colorList;
    QFrame* swatchPanel;
    QPushButton* okButton;
    // Swatch k shows palette entry k: the normal colours in the top row,
    // their bright versions below.
    std::array<ColorSwatch*, kPaletteEntries> swatches{};

    // Fills swatch with the colour of palette entry k.
    void setSwatchColor(ColorSwatch* swatch, int k);
    // Brings every swatch in line with the palette after it changed.
    void refreshSwatches();
    // Lets the user choose a new colour for the swatch's entry, framing the
    // swatch meanwhile so the user sees which entry is being edited.
    void editPaletteEntry(ColorSwatch* swatch);
    // Edits the entry of the selected row, or restores the defaults when
    // the row is "Default".
    void editSelectedRow();

protected:
    // Notes the selected row before a press on the list, so a click on the
    // row already selected still counts as selecting it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row selected in the list, or -1.
    int selectedRow() const;

    MainWindow* mainWindow_;
    // The colour chooser's own current colour: black until a colour is accepted.
    QColor chooserColor_ = Qt::black;
    int rowBeforePress_ = -1;
};

}  // namespace pxw
