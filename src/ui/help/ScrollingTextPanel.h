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
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace pxw {

class Timer;
class ScrollingTextPanel;

// The panel's own line list: it reports every change, so editing the text
// in place restarts the pass just as assigning a new text does.
class PanelLines : public QObject {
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
    void changed();

private:
    QStringList lines_;
};

// The panel's own glyph: a copy of the picture it is given, reporting changes.
class PanelGlyph : public QObject {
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
    void changed();

private:
    QPixmap pixmap_;
};

// The scrolling panel. It draws the text only from its timer ticks, into an
// off-screen picture of the text area that each tick puts on the screen once.
class ScrollingTextPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive)
    Q_PROPERTY(bool cycled READ cycled WRITE setCycled)
    Q_PROPERTY(quint32 interval READ interval WRITE setInterval)
    Q_PROPERTY(QStringList lines READ linesText WRITE setLines)
    Q_PROPERTY(QPixmap glyph READ glyphPixmap WRITE setGlyph)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int bevelWidth READ bevelWidth)
    Q_PROPERTY(int borderWidth READ borderWidth)

public:
    // An inactive panel: centred text, glyph on the left, vertical, no relief,
    // a lowered outer bevel, 30 ms between ticks once active.
    explicit ScrollingTextPanel(QWidget* parent = nullptr);
    // Stops the scrolling quietly (no stopped) and leaves the children, which go with the panel.
    ~ScrollingTextPanel() override;

    // Scrolling on or off: on starts the pass at offset 0 and hides the
    // visible children; off stops the timer, frees the off-screen picture
    // and shows those children again.
    bool active() const { return active_; }
    void setActive(bool value);
    // The alignment of a line in its rectangle; the line codes \l, \m and \r write it too.
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment value);
    // After the last step start over instead of stopping.
    bool cycled() const { return cycled_; }
    void setCycled(bool value) { cycled_ = value; }
    // The picture beside the text; setting it copies the picture.
    PanelGlyph& glyph() { return *glyph_; }
    const QPixmap& glyphPixmap() const { return glyph_->pixmap(); }
    void setGlyph(const QPixmap& picture) { glyph_->assign(picture); }
    // On which side of the text the glyph stands.
    GlyphLayout glyphLayout() const { return glyphLayout_; }
    void setGlyphLayout(GlyphLayout value);
    // Milliseconds between ticks, held by the timer; 0 means no ticks.
    std::uint32_t interval() const;
    void setInterval(std::uint32_t ms);
    // The text; setting it copies the lines.
    PanelLines& lines() { return *lines_; }
    const QStringList& linesText() const { return lines_->strings(); }
    void setLines(const QStringList& lines) { lines_->assign(lines); }
    // Upwards: the help window's text rises from the bottom edge.
    ScrollDirection scrollDirection() const { return scrollDirection_; }
    // The relief of the text: a highlight copy one pixel off, lines one pixel taller.
    BevelCut textStyle() const { return textStyle_; }
    void setTextStyle(BevelCut value);

    // The panel's colour (the palette's window colour).
    QColor color() const;
    void setColor(const QColor& c);
    // The text colour before any line code (the palette's window text colour).
    QColor fontColor() const;
    void setFontColor(const QColor& c);
    // The frame: a lowered one-pixel bevel outside a border in the panel's
    // colour (no border, no inner bevel).
    BevelCut bevelOuter() const { return bevelOuter_; }
    BevelCut bevelInner() const { return bevelInner_; }
    int bevelWidth() const { return bevelWidth_; }
    int borderWidth() const { return borderWidth_; }

    // Read-outs of the scrolling state.
    int scrollOffset() const { return scrollOffset_; }
    int scrollEnd() const { return scrollEnd_; }
    int lineHeight() const { return lineHeight_; }
    int firstTextLine() const { return firstTextLine_; }
    QRect textArea() const;
    QRect innerRect() const;
    QPoint glyphPos() const { return {glyphPos_.x, glyphPos_.y}; }
    // The image of the text area, drawn on every tick; null while inactive.
    const QPixmap* offscreenBitmap() const { return offscreen_.get(); }
    // The timer whose ticks move the text.
    const Timer& scrollTimer() const { return *scrollTimer_; }

    // The colour a colour value stands for; system colours come from the
    // application's palette, the desktop's scheme.
    QColor toQColor(ColorValue c) const;

    // One tick: one pixel on (or back to the start, or stop), then the text
    // is drawn into the off-screen picture and that is put on the screen.
    void scrollTick();

signals:
    // Scrolling has started.
    void started();
    // Scrolling has stopped.
    void stopped();

protected:
    // Frame, background and, while active, the glyph and the last drawn text.
    void paintEvent(QPaintEvent* event) override;
    // Recomputes the layout of an active panel at its new size; the offset stays.
    void resizeEvent(QResizeEvent* event) override;
    // Font and colour changes recompute the layout of an active panel.
    void changeEvent(QEvent* event) override;
    // Paints the background of rect: a plain fill in the panel's colour.
    virtual void paintClientArea(QPainter& canvas, const QRect& rect);
    // Announces the start; a subclass may add to it, and a failure here undoes the start.
    virtual void doStartPlay();
    // Announces the stop.
    virtual void doStopPlay();

private:
    // Border plus drawn bevels, in pixels.
    int edgeWidth() const;
    // Places innerRect_, textArea_ and glyphPos_ for the current size, frame, glyph and text.
    void updateLayout();
    // Works out everything a pass needs: first text line, line height, layout, scrollEnd_ and the off-screen picture.
    void prepareScroll();
    // Draws the lines at the current offset into the off-screen picture and puts it on the screen.
    void renderLines();
    // Draws the glyph with its transparent colour left out.
    void drawGlyph(QPainter& canvas);
    // New lines restart an active pass.
    void onLinesChanged();
    // A new glyph re-lays an active panel out, keeping the offset.
    void onGlyphChanged();
    void startPlay();
    void stopPlay();

    bool active_ = false;
    TextAlignment alignment_ = TextAlignment::Center;
    bool cycled_ = false;
    GlyphLayout glyphLayout_ = GlyphLayout::Left;
    static constexpr ScrollDirection scrollDirection_ = ScrollDirection::Vertical;
    BevelCut textStyle_ = BevelCut::None;
    static constexpr BevelCut bevelOuter_ = BevelCut::Lowered;
    static constexpr BevelCut bevelInner_ = BevelCut::None;
    static constexpr int bevelWidth_ = 1;
    static constexpr int borderWidth_ = 0;

    int scrollOffset_ = 0;
    int scrollEnd_ = 0;
    int lineHeight_ = 1;
    int firstTextLine_ = 0;
    PanelRect textArea_;
    PanelRect innerRect_;
    PanelPoint glyphPos_;

    PanelLines* lines_;
    PanelGlyph* glyph_;
    Timer* scrollTimer_;
    std::unique_ptr<QPixmap> offscreen_;
    // Children may be deleted while hidden; a guarded pointer forgets them.
    std::vector<QPointer<QWidget>> hiddenChildren_;
    bool destroying_ = false;

    // The lines as UTF-8 for the line-code functions, refreshed on every change.
    std::vector<std::string> lineBytes_;
    // The glyph with its transparent colour masked out.
    QPixmap maskedGlyph_;
};

}  // namespace pxw
