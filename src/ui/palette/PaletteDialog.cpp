#include "ui/palette/PaletteDialog.h"

#include "ui/mainwindow/MainWindow.h"
#include "ui/platform/Dialogs.h"
#include "ui/platform/Guard.h"

#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <iterator>

namespace pxw {

namespace {

constexpr int kRowHeight = 16;
constexpr int kDefaultRow = kPaletteEntries;
constexpr std::uint32_t kAllChannels = 0xFFFFFF;

// Swatch k shows palette entry k; the bright row sits below the normal one.
constexpr const char* kSwatchNames[kPaletteEntries] = {
    "blackSwatch",       "blueSwatch",       "redSwatch",          "magentaSwatch",
    "greenSwatch",       "cyanSwatch",       "yellowSwatch",       "whiteSwatch",
    "brightBlackSwatch", "brightBlueSwatch", "brightRedSwatch",    "brightMagentaSwatch",
    "brightGreenSwatch", "brightCyanSwatch", "brightYellowSwatch", "brightWhiteSwatch",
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

PaletteDialog::PaletteDialog(MainWindow* mainWindow, QWidget* parent)
    : FixedDialog(QStringLiteral("Tune Palette..."), 465, 331, parent), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("PaletteDialog"));

    // Created first, so it is first in the tab order and takes the focus.
    colorList = new QListWidget(this);
    colorList->setObjectName(QStringLiteral("colorList"));
    colorList->setGeometry(8, 8, 105, 281);
    colorList->setSelectionMode(QAbstractItemView::SingleSelection);
    colorList->setUniformItemSizes(true);
    colorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    colorList->setTextElideMode(Qt::ElideNone);
    for (const char* row : kRows) {
        auto* item = new QListWidgetItem(QString::fromLatin1(row), colorList);
        item->setSizeHint(QSize(0, kRowHeight));
    }

    swatchPanel = new QFrame(this);
    swatchPanel->setObjectName(QStringLiteral("swatchPanel"));
    swatchPanel->setGeometry(120, 8, 337, 281);
    // A one-pixel lowered edge around a one-pixel raised one.
    swatchPanel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    swatchPanel->setLineWidth(1);
    swatchPanel->setMidLineWidth(0);

    for (int k = 0; k < kPaletteEntries; ++k) {
        auto* s = new ColorSwatch(k, swatchPanel);
        s->setObjectName(QString::fromLatin1(kSwatchNames[k]));
        s->setGeometry(kSwatchLeft + k % kSwatchesPerRow * kSwatchStep, kSwatchTops[k / kSwatchesPerRow], kSwatchWidth,
                       kSwatchHeight);
        swatches[k] = s;
        connect(s, &ColorSwatch::pressed, this,
                [this](ColorSwatch* swatch) { guarded(this, [&] { editPaletteEntry(swatch); }); });
    }

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(384, 296, 75, 30);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Selecting a row with the keyboard or the mouse edits it. A press on
    // the row already selected changes no selection, yet the user chose
    // that row again, so the press itself counts in that case.
    connect(colorList, &QListWidget::itemSelectionChanged, this,
            [this] { guarded(this, [this] { editSelectedRow(); }); });
    colorList->viewport()->installEventFilter(this);
    connect(colorList, &QAbstractItemView::pressed, this, [this] {
        if (selectedRow() >= 0 && selectedRow() == rowBeforePress_)
            guarded(this, [this] { editSelectedRow(); });
    });

    guarded(this, [this] { refreshSwatches(); });
}

void PaletteDialog::setSwatchColor(ColorSwatch* swatch, int k)
{
    swatch->setBrushColor(colorFromValue(paletteColorValue(mainWindow_->viewer().palette(), k)));
}

void PaletteDialog::refreshSwatches()
{
    for (ColorSwatch* s : swatches)
        setSwatchColor(s, s->index);
}

void PaletteDialog::editPaletteEntry(ColorSwatch* swatch)
{
    const int k = swatch->index;
    swatch->setPen(Qt::SolidLine, colorFromValue(valueOfColor(swatch->brushColor()) ^ kAllChannels));
    if (const auto chosen = dialogs().chooseColor(this, chooserColor_)) {
        // The chooser keeps the colour as the palette stores it.
        const std::uint32_t c = valueOfColor(*chosen);
        chooserColor_ = colorFromValue(c);
        mainWindow_->setPaletteColor(k, c);
        refreshSwatches();
    }
    swatch->setPen(Qt::NoPen, swatch->penColor());
}

void PaletteDialog::editSelectedRow()
{
    const int i = selectedRow();
    if (i < 0)
        return;
    if (i < kDefaultRow) {
        editPaletteEntry(swatches[i]);
        return;
    }
    mainWindow_->resetPalette();
    refreshSwatches();
}

int PaletteDialog::selectedRow() const
{
    const QList<QListWidgetItem*> selected = colorList->selectedItems();
    return selected.isEmpty() ? -1 : colorList->row(selected.constFirst());
}

bool PaletteDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == colorList->viewport())
        rowBeforePress_ = selectedRow();
    return FixedDialog::eventFilter(watched, event);
}

}  // namespace pxw
