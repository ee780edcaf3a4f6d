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

constexpr std::uint32_t kDefaultInterval = 30;

QRect toQRect(const TRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

TColor fromQColor(const QColor& c) { return rgbColor(c.red(), c.green(), c.blue()); }

// The desktop scheme's colour for a scheme index, read from the application
// palette (the panel's own palette holds its custom colours).
QColor schemeColor(int index)
{
    const QPalette p = QGuiApplication::palette();
    switch (static_cast<SchemeColor>(index)) {
    case SchemeColor::Window: return p.color(QPalette::Base);
    case SchemeColor::WindowText: return p.color(QPalette::Text);
    case SchemeColor::ActiveBorder: return p.color(QPalette::Window);
    case SchemeColor::Highlight: return p.color(QPalette::Highlight);
    case SchemeColor::HighlightText: return p.color(QPalette::HighlightedText);
    case SchemeColor::BtnFace: return p.color(QPalette::Button);
    case SchemeColor::BtnShadow: return p.color(QPalette::Dark);
    case SchemeColor::GrayText: return p.color(QPalette::Disabled, QPalette::Text);
    case SchemeColor::BtnText: return p.color(QPalette::ButtonText);
    case SchemeColor::BtnHighlight: return p.color(QPalette::Light);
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
    for (int i = 0; i < width; ++i) {
        if (r.width() > 0 && r.height() > 0) {
            canvas.fillRect(r.left(), r.top(), r.width() - 1, 1, top);
            canvas.fillRect(r.left(), r.top(), 1, r.height() - 1, top);
            canvas.fillRect(r.right(), r.top(), 1, r.height(), bottom);
            canvas.fillRect(r.left(), r.bottom(), r.width(), 1, bottom);
        }
        r.adjust(1, 1, -1, -1);
    }
}

int alignmentFlag(TAlignment a)
{
    switch (a) {
    case TAlignment::taLeftJustify: return Qt::AlignLeft;
    case TAlignment::taRightJustify: return Qt::AlignRight;
    case TAlignment::taCenter: break;
    }
    return Qt::AlignHCenter;
}

}  // namespace

void TPanelLines::assign(const QStringList& lines)
{
    lines_ = lines;
    emit OnChange();
}

void TPanelLines::add(const QString& line)
{
    lines_.append(line);
    emit OnChange();
}

void TPanelLines::clear()
{
    lines_.clear();
    emit OnChange();
}

void TPanelGlyph::assign(const QPixmap& picture)
{
    pixmap_ = picture;
    emit OnChange();
}

TSecretPanel::TSecretPanel(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted here; nothing of the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Lines = new TPanelLines(this);
    connect(Lines, &TPanelLines::OnChange, this, [this] { HandleLinesChange(); });
    Glyph = new TPanelGlyph(this);
    connect(Glyph, &TPanelGlyph::OnChange, this, [this] { HandleGlyphChange(); });
    ScrollTimer = new TTimer(kDefaultInterval, this);
    ScrollTimer->setEnabled(false);
    connect(ScrollTimer, &TTimer::timeout, this, [this] { guarded(this, [this] { ScrollTick(); }); });
}

TSecretPanel::~TSecretPanel()
{
    // The owner that would hear OnStopPlay may be half destroyed by now (a
    // parent deletes its children after its own destructor ran), so the
    // scrolling stops without a word.
    destroying_ = true;
    const QSignalBlocker quiet(this);
    setActive(false);
}

void TSecretPanel::setActive(bool value)
{
    if (value == Active)
        return;
    if (value)
        startPlay();
    else
        stopPlay();
}

void TSecretPanel::startPlay()
{
    Active = true;
    ScrollOffset = 0;
    PrepareScroll();
    try {
        ScrollTimer->setEnabled(true);
        DoStartPlay();
    } catch (...) {
        // A start that failed leaves the panel as if it had never started.
        Active = false;
        ScrollTimer->setEnabled(false);
        OffscreenBitmap.reset();
        throw;
    }
    if (!destroying_) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden())
                HiddenChildren.emplace_back(child);
            child->hide();
        }
    }
    update();
}

void TSecretPanel::stopPlay()
{
    Active = false;
    ScrollTimer->setEnabled(false);
    ScrollOffset = 0;
    OffscreenBitmap.reset();
    // The children come back even when a listener of OnStopPlay fails.
    struct ShowChildren {
        TSecretPanel* panel;
        ~ShowChildren()
        {
            if (!panel->destroying_) {
                const auto& hidden = panel->HiddenChildren;
                for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (std::find(hidden.begin(), hidden.end(), child) != hidden.end()) {
                        child->show();
                        child->update();
                    }
                }
            }
            panel->HiddenChildren.clear();
            panel->update();
        }
    } showChildren{this};
    DoStopPlay();
}

void TSecretPanel::setAlignment(TAlignment value)
{
    if (value == Alignment)
        return;
    Alignment = value;
    if (Active)
        update();
}

void TSecretPanel::setGlyphLayout(TGlyphLayout value)
{
    if (value == GlyphLayout)
        return;
    GlyphLayout = value;
    if (Active) {
        PrepareScroll();
        update();
    }
}

std::uint32_t TSecretPanel::interval() const { return ScrollTimer->interval(); }

void TSecretPanel::setInterval(std::uint32_t ms) { ScrollTimer->setInterval(ms); }

void TSecretPanel::setScrollDirection(TScrollDirection value)
{
    if (value == ScrollDirection)
        return;
    ScrollDirection = value;
    if (Active) {
        ScrollOffset = 0;
        PrepareScroll();
        update();
    }
}

void TSecretPanel::setTextStyle(TBevelCut value)
{
    if (value == TextStyle)
        return;
    TextStyle = value;
    if (Active) {
        PrepareScroll();
        update();
    }
}

QColor TSecretPanel::color() const { return palette().color(QPalette::Window); }

void TSecretPanel::setColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

QColor TSecretPanel::fontColor() const { return palette().color(QPalette::WindowText); }

void TSecretPanel::setFontColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void TSecretPanel::setBevelOuter(TBevelCut value)
{
    if (value == BevelOuter)
        return;
    BevelOuter = value;
    AlignControls();
}

void TSecretPanel::setBevelInner(TBevelCut value)
{
    if (value == BevelInner)
        return;
    BevelInner = value;
    AlignControls();
}

void TSecretPanel::setBevelWidth(int value)
{
    value = std::max(1, value);
    if (value == BevelWidth)
        return;
    BevelWidth = value;
    AlignControls();
}

void TSecretPanel::setBorderWidth(int value)
{
    value = std::max(0, value);
    if (value == BorderWidth)
        return;
    BorderWidth = value;
    AlignControls();
}

QRect TSecretPanel::textArea() const { return toQRect(TextArea); }

QRect TSecretPanel::innerRect() const { return toQRect(InnerRect); }

QColor TSecretPanel::toQColor(TColor c) const
{
    if (isSystemColor(c))
        return schemeColor(systemColorIndex(c));
    // Bits 24..31 of a plain value (palette flags) do not change the colour.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void TSecretPanel::ScrollTick()
{
    if (advanceScroll(ScrollOffset, ScrollEnd, Cycled) == ScrollStep::Stopped) {
        setActive(false);
        return;
    }
    if (OffscreenBitmap)
        RenderLines();
}

void TSecretPanel::paintEvent(QPaintEvent*)
{
    guarded(this, [this] {
        QPainter canvas(this);
        QRect r = rect();
        const QColor shadow = toQColor(clBtnShadow);
        const QColor highlight = toQColor(clBtnHighlight);
        const auto bevel = [&](TBevelCut cut) {
            if (cut == TBevelCut::bvLowered)
                frame3D(canvas, r, shadow, highlight, BevelWidth);
            else if (cut != TBevelCut::bvNone)
                frame3D(canvas, r, highlight, shadow, BevelWidth);
        };
        bevel(BevelOuter);
        frame3D(canvas, r, color(), color(), BorderWidth);
        bevel(BevelInner);
        canvas.save();
        canvas.setClipRect(r);
        PaintClientArea(canvas, r);
        canvas.restore();
        if (Active) {
            DrawGlyph(canvas);
            // The last drawn text, so an exposure between two ticks keeps it.
            if (OffscreenBitmap && !OffscreenBitmap->isNull())
                canvas.drawPixmap(TextArea.left, TextArea.top, *OffscreenBitmap);
        }
    });
}

void TSecretPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded(this, [this] {
        if (Active) {
            PrepareScroll();
            update();
        }
    });
}

void TSecretPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        guarded(this, [this] {
            if (Active) {
                PrepareScroll();
                update();
            }
        });
    }
}

void TSecretPanel::PaintClientArea(QPainter& canvas, const QRect& rect)
{
    if (OnPaintClient)
        OnPaintClient(this, canvas, rect);
    else
        canvas.fillRect(rect, color());
}

void TSecretPanel::DoStartPlay() { emit OnStartPlay(); }

void TSecretPanel::DoStopPlay() { emit OnStopPlay(); }

int TSecretPanel::BorderExtent() const { return borderExtent(BorderWidth, BevelOuter, BevelInner, BevelWidth); }

void TSecretPanel::LayoutRects()
{
    const QSize glyph = Glyph->isEmpty() ? QSize() : Glyph->pixmap().deviceIndependentSize().toSize();
    const PanelRects r = layoutRects({.client = {0, 0, width(), height()},
                                      .borderExtent = BorderExtent(),
                                      .glyphLayout = GlyphLayout,
                                      .glyphWidth = std::max(0, glyph.width()),
                                      .glyphHeight = std::max(0, glyph.height()),
                                      .direction = ScrollDirection,
                                      .firstTextLine = FirstTextLine,
                                      .lastTextLine = lastTextLineOf(lineBytes_),
                                      .lineHeight = LineHeight});
    InnerRect = r.innerRect;
    TextArea = r.textArea;
    GlyphPos = r.glyphPos;
}

void TSecretPanel::PrepareScroll()
{
    if (!OffscreenBitmap)
        OffscreenBitmap = std::make_unique<QPixmap>();
    FirstTextLine = firstTextLineOf(lineBytes_);
    const QFontMetrics metrics(font());
    LineHeight = lineHeightFor(metrics.height(), metrics.leading(), TextStyle);
    LayoutRects();
    int widest = 0;
    if (ScrollDirection == TScrollDirection::sdHorizontal) {
        // Measured as stored, codes included: the column is at least as wide as any line.
        const QStringList& lines = Lines->strings();
        for (qsizetype i = FirstTextLine; i < lines.size(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(lines[i]));
    }
    ScrollEnd = scrollEndFor(ScrollDirection, TextArea, Lines->count(), FirstTextLine, LineHeight, widest);
    // Sharp on high-density screens: the picture has the screen's pixels.
    const qreal ratio = devicePixelRatioF();
    if (TextArea.isEmpty()) {
        *OffscreenBitmap = QPixmap();
    } else {
        *OffscreenBitmap = QPixmap(QSize(TextArea.width(), TextArea.height()) * ratio);
        OffscreenBitmap->setDevicePixelRatio(ratio);
        // Until the next tick draws the text, the area shows the background.
        OffscreenBitmap->fill(color());
    }
}

void TSecretPanel::RenderLines()
{
    if (lineBytes_.empty() || TextArea.isEmpty() || !OffscreenBitmap || OffscreenBitmap->isNull())
        return;
    {
        QPainter canvas(OffscreenBitmap.get());
        canvas.translate(-TextArea.left, -TextArea.top);
        PaintClientArea(canvas, toQRect(InnerRect));
        canvas.resetTransform();
        canvas.setFont(font());

        const int w = TextArea.width();
        const int h = TextArea.height();
        LineStyle style{fromQColor(fontColor()), Alignment};
        const TRect first = firstLineRect(ScrollDirection, w, h, ScrollOffset, ScrollEnd, LineHeight);
        const std::vector<PassLine> drawn = passLines(lineBytes_, FirstTextLine, first, h, LineHeight, style);
        // The codes write the property itself, without the repaint a setter causes.
        Alignment = style.alignment;

        const QColor relief = toQColor(clBtnHighlight);
        for (const PassLine& line : drawn) {
            const QString text = QString::fromUtf8(line.text.data(), static_cast<qsizetype>(line.text.size()));
            const int flags = alignmentFlag(line.alignment) | Qt::AlignTop | Qt::TextSingleLine |
                              Qt::TextExpandTabs | Qt::TextDontClip;
            const QRect r = toQRect(line.rect);
            if (TextStyle == TBevelCut::bvLowered || TextStyle == TBevelCut::bvRaised) {
                const int d = TextStyle == TBevelCut::bvLowered ? 1 : -1;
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

void TSecretPanel::DrawGlyph(QPainter& canvas)
{
    if (Glyph->isEmpty())
        return;
    LayoutRects();
    canvas.drawPixmap(GlyphPos.x, GlyphPos.y, maskedGlyph_);
}

void TSecretPanel::AlignControls()
{
    if (Active)
        PrepareScroll();
    update();
}

void TSecretPanel::HandleLinesChange()
{
    lineBytes_.clear();
    lineBytes_.reserve(static_cast<std::size_t>(Lines->count()));
    for (const QString& line : Lines->strings())
        lineBytes_.push_back(line.toStdString());
    if (Active) {
        ScrollOffset = 0;
        PrepareScroll();
        update();
    }
}

void TSecretPanel::HandleGlyphChange()
{
    maskedGlyph_ = Glyph->pixmap();
    if (!maskedGlyph_.isNull()) {
        // The bottom-left pixel's colour is the transparent one.
        const QImage image = maskedGlyph_.toImage();
        const QColor transparent = image.pixelColor(0, image.height() - 1);
        maskedGlyph_.setMask(maskedGlyph_.createMaskFromColor(transparent, Qt::MaskInColor));
    }
    if (Active) {
        PrepareScroll();
        update();
    }
}

}  // namespace pxw
