// A panel that moves lines of colour-coded text through its client area,
// one pixel per timer tick: upwards from the bottom edge, or as one column
// leftwards from the right edge; a picture (the glyph) may stand beside it.
#pragma once

#include "core/help/LineCodes.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace pxw {

class TTimer;
class TSecretPanel;

// The panel's own line list: it reports every change, so editing the text
// in place restarts the pass just as assigning a new text does.
class TPanelLines : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The lines as they are stored, codes included.
    const QStringList& strings() const { return lines_; }
    // The number of lines.
    int count() const { return static_cast<int>(lines_.size()); }
    // Replaces every line with a copy of lines.
    void assign(const QStringList& lines);
    // Appends one line.
    void add(const QString& line);
    // Removes every line.
    void clear();

signals:
    // Any change of the lines.
    void OnChange();

private:
    QStringList lines_;
};

// The panel's own glyph: a copy of the picture it is given, reporting changes.
class TPanelGlyph : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The picture; null when there is none.
    const QPixmap& pixmap() const { return pixmap_; }
    // Whether there is no picture.
    bool isEmpty() const { return pixmap_.isNull(); }
    // Takes a copy of picture (a null picture empties the glyph).
    void assign(const QPixmap& picture);

signals:
    // Any change of the picture.
    void OnChange();

private:
    QPixmap pixmap_;
};

// Paints the client background instead of the plain fill: the panel, the
// painter to paint with and the rectangle to paint.
using TPanelDrawEvent = std::function<void(TSecretPanel* Sender, QPainter& Canvas, const QRect& Rect)>;

// The scrolling panel. It draws the text only from its timer ticks, into an
// off-screen picture of the text area that each tick puts on the screen once.
class TSecretPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(bool Cycled READ cycled WRITE setCycled)
    Q_PROPERTY(quint32 Interval READ interval WRITE setInterval)
    Q_PROPERTY(QStringList Lines READ linesText WRITE setLines)
    Q_PROPERTY(QPixmap Glyph READ glyphPixmap WRITE setGlyph)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int BevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)

public:
    // An inactive panel: centred text, glyph on the left, vertical, no relief,
    // a lowered outer bevel, 30 ms between ticks once active.
    explicit TSecretPanel(QWidget* parent = nullptr);
    // Stops the scrolling quietly (no OnStopPlay) and leaves the children, which go with the panel.
    ~TSecretPanel() override;

    // Scrolling on or off: on starts the pass at offset 0 and hides the
    // visible children; off stops the timer, frees the off-screen picture
    // and shows those children again.
    bool active() const { return Active; }
    void setActive(bool value);
    // The alignment of a line in its rectangle; the line codes \l, \m and \r write it too.
    TAlignment alignment() const { return Alignment; }
    void setAlignment(TAlignment value);
    // After the last step start over instead of stopping.
    bool cycled() const { return Cycled; }
    void setCycled(bool value) { Cycled = value; }
    // The picture beside the text; setting it copies the picture.
    TPanelGlyph& glyph() { return *Glyph; }
    const QPixmap& glyphPixmap() const { return Glyph->pixmap(); }
    void setGlyph(const QPixmap& picture) { Glyph->assign(picture); }
    // On which side of the text the glyph stands.
    TGlyphLayout glyphLayout() const { return GlyphLayout; }
    void setGlyphLayout(TGlyphLayout value);
    // Milliseconds between ticks, held by the timer; 0 means no ticks.
    std::uint32_t interval() const;
    void setInterval(std::uint32_t ms);
    // The text; setting it copies the lines.
    TPanelLines& lines() { return *Lines; }
    const QStringList& linesText() const { return Lines->strings(); }
    void setLines(const QStringList& lines) { Lines->assign(lines); }
    // Upwards or leftwards; a change restarts the pass.
    TScrollDirection scrollDirection() const { return ScrollDirection; }
    void setScrollDirection(TScrollDirection value);
    // The relief of the text: a highlight copy one pixel off, lines one pixel taller.
    TBevelCut textStyle() const { return TextStyle; }
    void setTextStyle(TBevelCut value);
    // Paints the client background instead of the plain fill.
    void setOnPaintClient(TPanelDrawEvent handler) { OnPaintClient = std::move(handler); }

    // The panel's colour (the palette's window colour).
    QColor color() const;
    void setColor(const QColor& c);
    // The text colour before any line code (the palette's window text colour).
    QColor fontColor() const;
    void setFontColor(const QColor& c);
    // The frame: bevels outside and inside a border in the panel's colour.
    TBevelCut bevelOuter() const { return BevelOuter; }
    void setBevelOuter(TBevelCut value);
    TBevelCut bevelInner() const { return BevelInner; }
    void setBevelInner(TBevelCut value);
    int bevelWidth() const { return BevelWidth; }
    void setBevelWidth(int value);
    int borderWidth() const { return BorderWidth; }
    void setBorderWidth(int value);

    // Read-outs of the scrolling state.
    int scrollOffset() const { return ScrollOffset; }
    int scrollEnd() const { return ScrollEnd; }
    int lineHeight() const { return LineHeight; }
    int firstTextLine() const { return FirstTextLine; }
    QRect textArea() const;
    QRect innerRect() const;
    QPoint glyphPos() const { return {GlyphPos.x, GlyphPos.y}; }
    // The image of the text area, drawn on every tick; null while inactive.
    const QPixmap* offscreenBitmap() const { return OffscreenBitmap.get(); }
    // The timer whose ticks move the text.
    const TTimer& scrollTimer() const { return *ScrollTimer; }

    // The colour a colour value stands for; system colours come from the
    // application's palette, the desktop's scheme.
    QColor toQColor(TColor c) const;

    // One tick: one pixel on (or back to the start, or stop), then the text
    // is drawn into the off-screen picture and that is put on the screen.
    void ScrollTick();

signals:
    // Scrolling has started.
    void OnStartPlay();
    // Scrolling has stopped.
    void OnStopPlay();

protected:
    // Frame, background and, while active, the glyph and the last drawn text.
    void paintEvent(QPaintEvent* event) override;
    // Recomputes the layout of an active panel at its new size; the offset stays.
    void resizeEvent(QResizeEvent* event) override;
    // Font and colour changes recompute the layout of an active panel.
    void changeEvent(QEvent* event) override;
    // Paints the background of rect: OnPaintClient when set, else a plain fill in the panel's colour.
    virtual void PaintClientArea(QPainter& canvas, const QRect& rect);
    // Announces the start; a subclass may add to it, and a failure here undoes the start.
    virtual void DoStartPlay();
    // Announces the stop.
    virtual void DoStopPlay();

private:
    // Border plus drawn bevels, in pixels.
    int BorderExtent() const;
    // Places InnerRect, TextArea and GlyphPos for the current size, frame, glyph and text.
    void LayoutRects();
    // Works out everything a pass needs: first text line, line height, layout, ScrollEnd and the off-screen picture.
    void PrepareScroll();
    // Draws the lines at the current offset into the off-screen picture and puts it on the screen.
    void RenderLines();
    // Draws the glyph with its transparent colour left out.
    void DrawGlyph(QPainter& canvas);
    // The layout depends on the frame; an active panel recomputes it.
    void AlignControls();
    // New lines restart an active pass.
    void HandleLinesChange();
    // A new glyph re-lays an active panel out, keeping the offset.
    void HandleGlyphChange();
    void startPlay();
    void stopPlay();

    bool Active = false;
    TAlignment Alignment = TAlignment::taCenter;
    bool Cycled = false;
    TGlyphLayout GlyphLayout = TGlyphLayout::glGlyphLeft;
    TScrollDirection ScrollDirection = TScrollDirection::sdVertical;
    TBevelCut TextStyle = TBevelCut::bvNone;
    TBevelCut BevelOuter = TBevelCut::bvLowered;
    TBevelCut BevelInner = TBevelCut::bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;
    TPanelDrawEvent OnPaintClient;

    int ScrollOffset = 0;
    int ScrollEnd = 0;
    int LineHeight = 1;
    int FirstTextLine = 0;
    TRect TextArea;
    TRect InnerRect;
    TPoint GlyphPos;

    TPanelLines* Lines;
    TPanelGlyph* Glyph;
    TTimer* ScrollTimer;
    std::unique_ptr<QPixmap> OffscreenBitmap;
    // Children may be deleted while hidden; a guarded pointer forgets them.
    std::vector<QPointer<QWidget>> HiddenChildren;
    bool destroying_ = false;

    // The lines as UTF-8 for the line-code functions, refreshed on every change.
    std::vector<std::string> lineBytes_;
    // The glyph with its transparent colour masked out.
    QPixmap maskedGlyph_;
};

}  // namespace pxw
