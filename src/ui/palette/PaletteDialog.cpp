#include "ui/palette/PaletteDialog.h"

#include "ui/platform/Dialogs.h"
#include "ui/platform/Guard.h"
#include "core/screen/Palette.h"
#include "ui/mainwindow/MainWindow.h"

#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cstdint>
#include <iterator>

namespace pxw {

namespace {

constexpr int kOutlineWidth = 2;
constexpr int kRowHeight = 16;
constexpr int kDefaultRow = kPaletteEntries;
constexpr std::uint32_t kAllChannels = 0xFFFFFF;

// Swatch i shows palette entry i; the bright row sits below the normal one.
struct SwatchDesign {
    TShape* TForm3::*member;
    const char* name;
};
constexpr SwatchDesign kSwatches[kPaletteEntries] = {
    {&TForm3::Black, "Black"},     {&TForm3::Blue, "Blue"},   {&TForm3::Red, "Red"},
    {&TForm3::Magenta, "Magenta"}, {&TForm3::Green, "Green"}, {&TForm3::Cyan, "Cyan"},
    {&TForm3::Yellow, "Yellow"},   {&TForm3::White, "White"}, {&TForm3::BBlack, "BBlack"},
    {&TForm3::BBlue, "BBlue"},     {&TForm3::BRed, "BRed"},   {&TForm3::BMagenta, "BMagenta"},
    {&TForm3::BGreen, "BGreen"},   {&TForm3::BCyan, "BCyan"}, {&TForm3::BYellow, "BYellow"},
    {&TForm3::BWhite, "BWhite"},
};
constexpr int kSwatchesPerRow = 8;
constexpr int kSwatchLeft = 8;
constexpr int kSwatchStep = 40;  // one pixel less than the width: neighbours share an edge
constexpr int kSwatchTops[] = {4, 140};
constexpr int kSwatchWidth = 41;
constexpr int kSwatchHeight = 137;

const char* const kRows[] = {
    "0 - Black",         "1 - Blue",         "2 - Red",
    "3 - Magenta",       "4 - Green",        "5 - Cyan",
    "6 - Yellow",        "7 - White",        "8 - Bright Black",
    "9 - Bright Blue",   "10 - Brigth Red",  "11 - Brigth Magenta",
    "12 - Brigth Green", "13 - Brigth Cyan", "14 - Brigth Yellow",
    "15 - Brigth White", "Default",
};
static_assert(std::size(kRows) == kDefaultRow + 1);

// The colour integer blue * 65536 + green * 256 + red as a Qt colour, and back.
QColor colorFromValue(std::uint32_t v) { return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)); }

std::uint32_t valueOfColor(const QColor& c)
{
    return std::uint32_t(c.blue()) << 16 | std::uint32_t(c.green()) << 8 | std::uint32_t(c.red());
}

}  // namespace

TShape::TShape(int tag, QWidget* parent) : QWidget(parent), Tag(tag) {}

void TShape::setBrushColor(const QColor& c)
{
    brushColor_ = c;
    update();
}

void TShape::setPen(Qt::PenStyle style, const QColor& color)
{
    penStyle_ = style;
    penColor_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Filling the frame area and then the inside keeps the outline exactly
    // two pixels wide whatever the pen rasterisation rules.
    if (penStyle_ == Qt::NoPen) {
        p.fillRect(rect(), brushColor_);
        return;
    }
    p.fillRect(rect(), penColor_);
    p.fillRect(rect().adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth), brushColor_);
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    // Every button counts; a double click arrives here too, through
    // QWidget's default double-click handling.
    event->accept();
    emit mouseDown(this);
}

TForm3::TForm3(TForm1* form1, QWidget* parent)
    : FixedDialog(QStringLiteral("Tune Palette..."), 465, 331, parent), Form1(form1)
{
    setObjectName(QStringLiteral("Form3"));

    // Created first, so it is first in the tab order and takes the focus.
    ColorList = new QListWidget(this);
    ColorList->setObjectName(QStringLiteral("ColorList"));
    ColorList->setGeometry(8, 8, 105, 281);
    ColorList->setSelectionMode(QAbstractItemView::SingleSelection);
    ColorList->setUniformItemSizes(true);
    ColorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ColorList->setTextElideMode(Qt::ElideNone);
    for (const char* row : kRows) {
        auto* item = new QListWidgetItem(QString::fromLatin1(row), ColorList);
        item->setSizeHint(QSize(0, kRowHeight));
    }

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(120, 8, 337, 281);
    // A one-pixel lowered edge around a one-pixel raised one.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    for (int k = 0; k < kPaletteEntries; ++k) {
        auto* s = new TShape(k, Panel1);
        s->setObjectName(QString::fromLatin1(kSwatches[k].name));
        s->setGeometry(kSwatchLeft + k % kSwatchesPerRow * kSwatchStep, kSwatchTops[k / kSwatchesPerRow], kSwatchWidth,
                       kSwatchHeight);
        this->*kSwatches[k].member = s;
        connect(s, &TShape::mouseDown, this,
                [this](TShape* sender) { guarded(this, [&] { ColorMouseDown(sender); }); });
    }

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(384, 296, 75, 30);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // Selecting a row with the keyboard or the mouse edits it. A press on
    // the row already selected changes no selection, yet the user chose
    // that row again, so the press itself counts in that case.
    connect(ColorList, &QListWidget::itemSelectionChanged, this,
            [this] { guarded(this, [this] { ListBox1Click(); }); });
    ColorList->viewport()->installEventFilter(this);
    connect(ColorList, &QAbstractItemView::pressed, this, [this] {
        if (selectedRow() >= 0 && selectedRow() == rowBeforePress_)
            guarded(this, [this] { ListBox1Click(); });
    });

    guarded(this, [this] { FormCreate(); });
}

void TForm3::FormCreate() { RefreshSwatches(); }

void TForm3::SetSwatchColor(TShape* swatch, int k)
{
    swatch->setBrushColor(colorFromValue(paletteColorValue(Form1->palette, k)));
}

void TForm3::RefreshSwatches()
{
    for (const SwatchDesign& d : kSwatches) {
        TShape* s = this->*d.member;
        SetSwatchColor(s, s->Tag);
    }
}

void TForm3::EditPaletteEntry(TShape* swatch)
{
    const int k = swatch->Tag;
    swatch->setPen(Qt::SolidLine, colorFromValue(valueOfColor(swatch->brushColor()) ^ kAllChannels));
    if (const auto chosen = dialogs().chooseColor(this, chooserColor_)) {
        // The chooser keeps the colour as the palette stores it.
        const std::uint32_t c = valueOfColor(*chosen);
        chooserColor_ = colorFromValue(c);
        setPaletteColorValue(Form1->palette, k, c);
        RefreshSwatches();
    }
    swatch->setPen(Qt::NoPen, swatch->penColor());
}

void TForm3::ColorMouseDown(TShape* Sender) { EditPaletteEntry(Sender); }

void TForm3::ListBox1Click()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    if (i < kDefaultRow) {
        EditPaletteEntry(this->*kSwatches[i].member);
        return;
    }
    Form1->Default1Click();
    RefreshSwatches();
}

int TForm3::selectedRow() const
{
    const QList<QListWidgetItem*> selected = ColorList->selectedItems();
    return selected.isEmpty() ? -1 : ColorList->row(selected.constFirst());
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == ColorList->viewport())
        rowBeforePress_ = selectedRow();
    return FixedDialog::eventFilter(watched, event);
}

}  // namespace pxw
