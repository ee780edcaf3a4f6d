/*
 * Draws a bevelled panel whose text lines scroll past under a timer. The lines are kept as a
 * QStringList in PanelLines and mirrored as UTF-8 bytes in lineBytes_. While the panel is active,
 * a change to the lines, glyph, font, palette, size, glyph layout or text style reruns
 * prepareScroll, which works out the line height, layout rectangles and scroll end again and makes
 * a fresh offscreen pixmap. Each timer tick advances scrollOffset_ and renders the lines into that
 * pixmap, and paintEvent draws the frame, background, glyph and the pixmap. startPlay and stopPlay
 * tie the timer to the offscreen picture and hide the direct children while the text scrolls.
 */
#include "ui/help/ScrollingTextPanel.h"

#include "ui/platform/Guard.h"
#include "ui/platform/Timer.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace pxw {

namespace {

// Timer period in milliseconds until setInterval is called. The timer is created disabled, so
// nothing moves until setActive(true).
constexpr std::uint32_t kDefaultInterval = 30;

QRect toQRect(const PanelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// Keeps only red, green and blue; alpha is dropped.
ColorValue fromQColor(const QColor& c) { return rgbColor(c.red(), c.green(), c.blue()); }

// The desktop scheme's colour for a scheme index, read from the application
// palette (the panel's own palette holds its custom colours).
QColor schemeColor(int index)
{
    // The palette is read on every call, so a change of desktop scheme shows at the next paint.
    const QPalette p = QGuiApplication::palette();
    switch (static_cast<SchemeColor>(index)) {
    case SchemeColor::Window: return p.color(QPalette::Base);
    case SchemeColor::WindowText: return p.color(QPalette::Text);
    case SchemeColor::ActiveBorder: return p.color(QPalette::Window);
    case SchemeColor::Highlight: return p.color(QPalette::Highlight);
    case SchemeColor::HighlightText: return p.color(QPalette::HighlightedText);
    case SchemeColor::ButtonFace: return p.color(QPalette::Button);
    case SchemeColor::ButtonShadow: return p.color(QPalette::Dark);
    case SchemeColor::GrayText: return p.color(QPalette::Disabled, QPalette::Text);
    case SchemeColor::ButtonText: return p.color(QPalette::ButtonText);
    case SchemeColor::ButtonHighlight: return p.color(QPalette::Light);
    case SchemeColor::DarkShadow3D: return p.color(QPalette::Shadow);
    case SchemeColor::Light3D: return p.color(QPalette::Midlight);
    case SchemeColor::InfoText: return p.color(QPalette::ToolTipText);
    case SchemeColor::InfoBk: return p.color(QPalette::ToolTipBase);
    }
    // An index the scheme does not have reads as black, as the desktop answers it.
    return Qt::black;
}

// A frame width pixels wide around r, top and left edges in top, bottom and
// right edges in bottom; r shrinks by width on every side.
void frame3D(QPainter& canvas, QRect& r, const QColor& top, const QColor& bottom, int width)
{
    // Each pass draws one ring and then shrinks r. For example, width 2 on a 10x10 rect draws
    // rings on 10x10 and 8x8 and leaves r at 6x6.
    for (int i = 0; i < width; ++i) {
        // An empty rect draws nothing but still shrinks, so r may end with a negative size.
        if (r.width() > 0 && r.height() > 0) {
            // The top and left edges stop one pixel short, so the top-right and bottom-left corner
            // pixels take the bottom colour.
            canvas.fillRect(r.left(), r.top(), r.width() - 1, 1, top);
            canvas.fillRect(r.left(), r.top(), 1, r.height() - 1, top);
            canvas.fillRect(r.right(), r.top(), 1, r.height(), bottom);
            canvas.fillRect(r.left(), r.bottom(), r.width(), 1, bottom);
        }
        r.adjust(1, 1, -1, -1);
    }
}

int alignmentFlag(TextAlignment a)
{
    switch (a) {
    case TextAlignment::Left: return Qt::AlignLeft;
    case TextAlignment::Right: return Qt::AlignRight;
    // Center falls through to the final return, which also answers any value outside the enum.
    case TextAlignment::Center: break;
    }
    return Qt::AlignHCenter;
}

}  // namespace

// Each change emits changed, which the panel answers by rebuilding lineBytes_.
void PanelLines::assign(const QStringList& lines)
{
    lines_ = lines;
    emit changed();
}

void PanelLines::add(const QString& line)
{
    lines_.append(line);
    emit changed();
}

void PanelLines::clear()
{
    lines_.clear();
    emit changed();
}

// On this signal, onGlyphChanged rebuilds the masked copy.
void PanelGlyph::assign(const QPixmap& picture)
{
    pixmap_ = picture;
    emit changed();
}

ScrollingTextPanel::ScrollingTextPanel(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted here; nothing of the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    lines_ = new PanelLines(this);
    connect(lines_, &PanelLines::changed, this, [this] { onLinesChanged(); });
    glyph_ = new PanelGlyph(this);
    connect(glyph_, &PanelGlyph::changed, this, [this] { onGlyphChanged(); });
    scrollTimer_ = new Timer(kDefaultInterval, this);
    scrollTimer_->setEnabled(false);
    connect(scrollTimer_, &Timer::timeout, this, [this] { guarded(this, [this] { scrollTick(); }); });
}

ScrollingTextPanel::~ScrollingTextPanel()
{
    // The owner that would hear stopped may be half destroyed by now (a
    // parent deletes its children after its own destructor ran), so the
    // scrolling stops without a word.
    destroying_ = true;
    const QSignalBlocker quiet(this);
    // With destroying_ set, stopPlay leaves the hidden children as they are and only clears its
    // record of them.
    setActive(false);
}

void ScrollingTextPanel::setActive(bool value)
{
    // Setting the current state again does nothing, so start and stop run only on a real change.
    if (value == active_)
        return;
    if (value)
        startPlay();
    else
        stopPlay();
}

void ScrollingTextPanel::startPlay()
{
    active_ = true;
    // Every start begins at offset 0, whatever a previous run reached.
    scrollOffset_ = 0;
    // prepareScroll creates offscreen_ here, so the ticks have a picture to draw into.
    prepareScroll();
    try {
        scrollTimer_->setEnabled(true);
        doStartPlay();
    } catch (...) {
        // A start that failed leaves the panel as if it had never started.
        active_ = false;
        scrollTimer_->setEnabled(false);
        offscreen_.reset();
        throw;
    }
    if (!destroying_) {
        // Children that were already hidden are not recorded, so stopPlay shows again only those
        // this start hid.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden())
                hiddenChildren_.emplace_back(child);
            child->hide();
        }
    }
    update();
}

void ScrollingTextPanel::stopPlay()
{
    active_ = false;
    scrollTimer_->setEnabled(false);
    scrollOffset_ = 0;
    // Dropping the picture frees its memory while stopped; paintEvent draws no text without it.
    offscreen_.reset();
    // The children come back even when a listener of stopped fails.
    struct showChildren {
        ScrollingTextPanel* panel;
        ~showChildren()
        {
            if (!panel->destroying_) {
                const auto& hidden = panel->hiddenChildren_;
                for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Only children that are still direct children and were recorded come back;
                    // one deleted in the meantime is no longer among them.
                    if (std::find(hidden.begin(), hidden.end(), child) != hidden.end()) {
                        child->show();
                        child->update();
                    }
                }
            }
            panel->hiddenChildren_.clear();
            panel->update();
        }
    } showChildren{this};
    doStopPlay();
}

void ScrollingTextPanel::setAlignment(TextAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    // Alignment is read only while rendering, so a repaint is enough; glyph layout and text style
    // change sizes, so they rerun prepareScroll.
    if (active_)
        update();
}

void ScrollingTextPanel::setGlyphLayout(GlyphLayout value)
{
    if (value == glyphLayout_)
        return;
    glyphLayout_ = value;
    if (active_) {
        prepareScroll();
        update();
    }
}

std::uint32_t ScrollingTextPanel::interval() const { return scrollTimer_->interval(); }

void ScrollingTextPanel::setInterval(std::uint32_t ms) { scrollTimer_->setInterval(ms); }

void ScrollingTextPanel::setTextStyle(BevelCut value)
{
    if (value == textStyle_)
        return;
    textStyle_ = value;
    if (active_) {
        prepareScroll();
        update();
    }
}

// The background colour lives in the palette's Window role. Setting it sends a PaletteChange,
// which makes changeEvent rebuild the picture while the panel is active.
QColor ScrollingTextPanel::color() const { return palette().color(QPalette::Window); }

void ScrollingTextPanel::setColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

QColor ScrollingTextPanel::fontColor() const { return palette().color(QPalette::WindowText); }

void ScrollingTextPanel::setFontColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

QRect ScrollingTextPanel::textArea() const { return toQRect(textArea_); }

QRect ScrollingTextPanel::innerRect() const { return toQRect(innerRect_); }

QColor ScrollingTextPanel::toQColor(ColorValue c) const
{
    // System colours are looked up in the desktop scheme at call time. Plain values hold red in
    // the low byte, then green, then blue: 0x00FF8000 gives red 0, green 0x80, blue 0xFF.
    if (isSystemColor(c))
        return schemeColor(systemColorIndex(c));
    // Bits 24..31 of a plain value (palette flags) do not change the colour.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void ScrollingTextPanel::scrollTick()
{
    // When advanceScroll reports Stopped, the panel stops itself, which emits stopped and shows
    // the children again.
    if (advanceScroll(scrollOffset_, scrollEnd_, cycled_) == ScrollStep::Stopped) {
        setActive(false);
        return;
    }
    // renderLines asks for a repaint of the text area only.
    if (offscreen_)
        renderLines();
}

void ScrollingTextPanel::paintEvent(QPaintEvent*)
{
    guarded(this, [this] {
        QPainter canvas(this);
        QRect r = rect();
        // Shadow and highlight come from the desktop scheme, not from the panel's own palette.
        const QColor shadow = toQColor(kSystemButtonShadow);
        const QColor highlight = toQColor(kSystemButtonHighlight);
        const auto bevel = [&](BevelCut cut) {
            if (cut == BevelCut::Lowered)
                frame3D(canvas, r, shadow, highlight, bevelWidth_);
            else if (cut != BevelCut::None)
                frame3D(canvas, r, highlight, shadow, bevelWidth_);
        };
        // Painting works inwards: the outer bevel, the border in the background colour, then the
        // inner bevel, each shrinking r, and the client fill takes what is left.
        bevel(bevelOuter_);
        frame3D(canvas, r, color(), color(), borderWidth_);
        bevel(bevelInner_);
        canvas.save();
        // The clip keeps the client fill inside the inner bevel.
        canvas.setClipRect(r);
        paintClientArea(canvas, r);
        canvas.restore();
        // The glyph and text are drawn only while scrolling; a stopped panel shows its frame and
        // background.
        if (active_) {
            drawGlyph(canvas);
            // The last drawn text, so an exposure between two ticks keeps it.
            if (offscreen_ && !offscreen_->isNull())
                canvas.drawPixmap(textArea_.left, textArea_.top, *offscreen_);
        }
    });
}

void ScrollingTextPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded(this, [this] {
        if (active_) {
            prepareScroll();
            update();
        }
    });
}

void ScrollingTextPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font or palette changes the line height, the colours or the background fill, so the
    // picture is rebuilt.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        guarded(this, [this] {
            if (active_) {
                prepareScroll();
                update();
            }
        });
    }
}

void ScrollingTextPanel::paintClientArea(QPainter& canvas, const QRect& rect) { canvas.fillRect(rect, color()); }

void ScrollingTextPanel::doStartPlay() { emit started(); }

void ScrollingTextPanel::doStopPlay() { emit stopped(); }

int ScrollingTextPanel::edgeWidth() const { return borderExtent(borderWidth_, bevelOuter_, bevelInner_, bevelWidth_); }

void ScrollingTextPanel::updateLayout()
{
    // An empty glyph counts as 0x0. deviceIndependentSize divides by the pixmap's pixel ratio, so
    // the layout works in widget units.
    const QSize glyph = glyph_->isEmpty() ? QSize() : glyph_->pixmap().deviceIndependentSize().toSize();
    const PanelRects r = layoutRects({.client = {0, 0, width(), height()},
                                      .borderExtent = edgeWidth(),
                                      .glyphLayout = glyphLayout_,
                                      .glyphWidth = std::max(0, glyph.width()),
                                      .glyphHeight = std::max(0, glyph.height()),
                                      .direction = scrollDirection_,
                                      .firstTextLine = firstTextLine_,
                                      .lastTextLine = lastTextLineOf(lineBytes_),
                                      .lineHeight = lineHeight_});
    innerRect_ = r.innerRect;
    textArea_ = r.textArea;
    glyphPos_ = r.glyphPos;
}

void ScrollingTextPanel::prepareScroll()
{
    // The pixmap object is created once per start; later calls reuse it and only replace its
    // contents.
    if (!offscreen_)
        offscreen_ = std::make_unique<QPixmap>();
    firstTextLine_ = firstTextLineOf(lineBytes_);
    const QFontMetrics metrics(font());
    lineHeight_ = lineHeightFor(metrics.height(), metrics.leading(), textStyle_);
    updateLayout();
    int widest = 0;
    // Only horizontal scrolling needs the line widths; vertical scrolling passes 0.
    if (scrollDirection_ == ScrollDirection::Horizontal) {
        // Measured as stored, codes included: the column is at least as wide as any line.
        const QStringList& lines = lines_->strings();
        // Lines before firstTextLine_ are not measured.
        for (qsizetype i = firstTextLine_; i < lines.size(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(lines[i]));
    }
    scrollEnd_ = scrollEndFor(scrollDirection_, textArea_, lines_->count(), firstTextLine_, lineHeight_, widest);
    // Sharp on high-density screens: the picture has the screen's pixels.
    const qreal ratio = devicePixelRatioF();
    if (textArea_.isEmpty()) {
        *offscreen_ = QPixmap();
    } else {
        *offscreen_ = QPixmap(QSize(textArea_.width(), textArea_.height()) * ratio);
        offscreen_->setDevicePixelRatio(ratio);
        // Until the next tick draws the text, the area shows the background.
        offscreen_->fill(color());
    }
}

void ScrollingTextPanel::renderLines()
{
    // With nothing to draw, or nowhere to draw it, the previous picture stays as it is.
    if (lineBytes_.empty() || textArea_.isEmpty() || !offscreen_ || offscreen_->isNull())
        return;
    {
        // The painter is scoped so it ends before update is asked for.
        QPainter canvas(offscreen_.get());
        // Shifting by the text area's origin lets innerRect_, given in panel coordinates, fill the
        // picture; the shift is undone before the lines are drawn.
        canvas.translate(-textArea_.left, -textArea_.top);
        paintClientArea(canvas, toQRect(innerRect_));
        canvas.resetTransform();
        canvas.setFont(font());

        const int w = textArea_.width();
        const int h = textArea_.height();
        LineStyle style{fromQColor(fontColor()), alignment_};
        const PanelRect first = firstLineRect(scrollDirection_, w, h, scrollOffset_, scrollEnd_, lineHeight_);
        const std::vector<PassLine> drawn = passLines(lineBytes_, firstTextLine_, first, h, lineHeight_, style);
        // The codes write the property itself, without the repaint a setter causes.
        alignment_ = style.alignment;

        const QColor relief = toQColor(kSystemButtonHighlight);
        for (const PassLine& line : drawn) {
            const QString text = QString::fromUtf8(line.text.data(), static_cast<qsizetype>(line.text.size()));
            // TextDontClip lets a line run past its rect, so only the pixmap's edge clips it.
            const int flags = alignmentFlag(line.alignment) | Qt::AlignTop | Qt::TextSingleLine |
                              Qt::TextExpandTabs | Qt::TextDontClip;
            const QRect r = toQRect(line.rect);
            if (textStyle_ == BevelCut::Lowered || textStyle_ == BevelCut::Raised) {
                // Lowered puts the relief copy one pixel down and right, raised puts it one pixel
                // up and left; the text itself is drawn over it.
                const int d = textStyle_ == BevelCut::Lowered ? 1 : -1;
                canvas.setPen(relief);
                canvas.drawText(r.translated(d, d), flags, text);
            }
            canvas.setPen(toQColor(line.color));
            canvas.drawText(r, flags, text);
        }
    }
    // One copy of the picture onto the panel.
    update(textArea());
}

void ScrollingTextPanel::drawGlyph(QPainter& canvas)
{
    if (glyph_->isEmpty())
        return;
    // The layout is worked out again at each paint, so the glyph position follows the current size
    // and glyph.
    updateLayout();
    canvas.drawPixmap(glyphPos_.x, glyphPos_.y, maskedGlyph_);
}

void ScrollingTextPanel::onLinesChanged()
{
    // The byte copy is rebuilt whole on every change; lineBytes_ drives the rendering, while
    // lines_ is what gets measured for width.
    lineBytes_.clear();
    lineBytes_.reserve(static_cast<std::size_t>(lines_->count()));
    for (const QString& line : lines_->strings())
        lineBytes_.push_back(line.toStdString());
    if (active_) {
        // New text while scrolling starts again from offset 0.
        scrollOffset_ = 0;
        prepareScroll();
        update();
    }
}

void ScrollingTextPanel::onGlyphChanged()
{
    maskedGlyph_ = glyph_->pixmap();
    if (!maskedGlyph_.isNull()) {
        // The bottom-left pixel's colour is the transparent one.
        const QImage image = maskedGlyph_.toImage();
        // For example, a glyph 16 pixels high takes its key colour from pixel (0, 15), and every
        // pixel of that colour becomes transparent.
        const QColor transparent = image.pixelColor(0, image.height() - 1);
        maskedGlyph_.setMask(maskedGlyph_.createMaskFromColor(transparent, Qt::MaskInColor));
    }
    if (active_) {
        prepareScroll();
        update();
    }
}

}  // namespace pxw
