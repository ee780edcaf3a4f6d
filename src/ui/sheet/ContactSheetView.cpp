/*
 * Drives the contact sheet grid over the file list model. loadBatch reads the screens of visible
 * entries into screens_ in time-limited slices. A zero-interval single-shot timer runs those
 * slices, and it is started by paints with missing cells, by scrolls and by resizes. paintEvent
 * turns each cached screen into a thumbnail image cached in thumbnails_, and each name into
 * laid-out text cached in names_. All three caches are keyed by the entry's own text, so inserted
 * or removed rows leave them valid, while a model reset, a scale change or refresh clears the ones
 * that have gone stale. The highlight current_ follows model row changes and is moved by keys and
 * clicks.
 */
#include "ui/sheet/ContactSheetView.h"

#include "core/sheet/SheetImage.h"
#include "core/view/StatusText.h"
#include "ui/filelist/EntryListModel.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/platform/Guard.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pxw {
namespace {

// The sheet colour constants hold red last, so their indexes run backwards into QColor's red,
// green, blue order.
const QColor kBackground(kSheetBackground[2], kSheetBackground[1], kSheetBackground[0]);
const QColor kNameColor(kSheetNameColor[2], kSheetNameColor[1], kSheetNameColor[0]);
const QColor kLoadingColor(0x38, 0x38, 0x38);
const QColor kHighlightColor(0x30, 0x70, 0xD0);

// Maps a rectangle in sheet coordinates into the viewport by subtracting the scroll offset dy: a
// top of 300 at scroll 250 lands at 50.
QRect toQRect(const Rect& r, int dy) { return QRect(r.left, r.top - dy, r.width, r.height); }

}  // namespace

ContactSheetView::ContactSheetView(MainWindow* mainWindow, FileListWindow* fileListWindow, QWidget* parent)
    : QAbstractScrollArea(parent), mainWindow_(mainWindow), fileListWindow_(fileListWindow),
      entries_(fileListWindow->entries), screens_(kCacheBytes), thumbnails_(kThumbnailCacheBytes),
      names_(kNameCacheEntries)
{
    setObjectName(QStringLiteral("contactSheetView"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every paint fills the viewport itself (background plus thumbnails or loading cells), so Qt
    // need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    loadTimer = new QTimer(this);
    loadTimer->setObjectName(QStringLiteral("loadTimer"));
    // Single-shot with interval 0: the timeout fires on the next pass of the event loop, reads one
    // batch, and starts the timer again only while visible entries remain unread, so input is
    // handled between batches.
    loadTimer->setSingleShot(true);
    loadTimer->setInterval(0);
    connect(loadTimer, &QTimer::timeout, this, [this] {
        guarded(this, [this] {
            if (!loadBatch())
                scheduleLoad();
        });
    });
    // Model row changes keep current_, the scroll range and the caches in step.
    connect(entries_, &QAbstractItemModel::modelReset, this, [this] { entriesReset(); });
    connect(entries_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { entriesRemoved(first, last); });
    connect(entries_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { entriesInserted(first, last); });
    // This also sizes the screen cache to the page.
    updateScrollBars();
}

int ContactSheetView::count() const { return entries_->list().count(); }

SheetLayout ContactSheetView::sheetLayout() const
{
    return {scale_, QFontMetrics(font()).height() + 4};
}

int ContactSheetView::columns() const { return sheetColumns(sheetLayout(), viewport()->width()); }

void ContactSheetView::setScale(int divisor)
{
    // Saved so that the same entry is scrolled back into view under the new layout.
    const int index = current_;
    const int scale = validSheetScale(divisor);
    // Cached screens hold pictures sampled for one scale, so they are dropped only when the scale
    // really changes; names are dropped in every case.
    if (scale != scale_) {
        scale_ = scale;
        screens_.clear();  // sampled for the old scale
    }
    names_.clear();  // elided to the old width
    updateScrollBars();
    if (index >= 0)
        setCurrentIndex(index);
    // Drops the drawn thumbnails, which were made for the old layout.
    refresh();
    // Read the page again before the next paint, as on showing the window.
    if (isVisible() && !loadBatch())
        scheduleLoad();
}

void ContactSheetView::setCurrentIndex(int index)
{
    // Any index outside 0 to count() - 1 becomes -1, and -1 leaves the scroll position alone.
    current_ = index >= 0 && index < count() ? index : -1;
    if (current_ >= 0) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(scrollToShow(sheetLayout(), current_, columns(), bar->value(), viewport()->height()));
    }
    viewport()->update();
}

void ContactSheetView::moveHighlight(SheetMove move)
{
    const SheetLayout layout = sheetLayout();
    // The page height in rows is passed for PageUp and PageDown.
    setCurrentIndex(movedIndex(current_, move, columns(), count(), rowsPerPage(layout, viewport()->height())));
}

void ContactSheetView::pickCurrent()
{
    // Does nothing when there is no highlight.
    if (current_ >= 0 && current_ < count())
        fileListWindow_->pickEntry(current_);
}

int ContactSheetView::indexAtPoint(const QPoint& p) const
{
    // Adds the scroll value to turn a viewport y into a sheet y: y 40 at scroll 600 is tested as
    // sheet y 640.
    return indexAt(sheetLayout(), p.x(), p.y() + verticalScrollBar()->value(), columns(), count());
}

QRect ContactSheetView::thumbnailRectInViewport(int index) const
{
    return toQRect(thumbnailRect(sheetLayout(), index, columns()), verticalScrollBar()->value());
}

// The entry's own bytes key all three caches, so a row shifted by an insert or removal keeps its
// cached screen, thumbnail and name, and two equal entries share them.
QByteArray ContactSheetView::keyOf(int index) const
{
    const std::string& entry = entries_->list().get(index);
    return QByteArray(entry.data(), static_cast<qsizetype>(entry.size()));
}

const SheetScreen* ContactSheetView::cachedScreen(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // Returns nullptr for an entry not read yet or already evicted.
    return screens_.object(keyOf(index));
}

bool ContactSheetView::loadBatch(int limitMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    const SheetLayout layout = sheetLayout();
    const IndexRange range =
        visibleRange(layout, verticalScrollBar()->value(), viewport()->height(), columns(), count());
    bool complete = true;
    bool loaded = false;
    for (int i = range.first; i < range.last; ++i) {
        const QByteArray key = keyOf(i);
        if (screens_.contains(key))
            continue;
        // The clock is checked only after one read in this batch, so every batch makes progress
        // even when a single read outlasts the limit; a negative limit never stops the loop. With
        // 8 ms and a first read of 20 ms, the batch stops before the second uncached entry and
        // returns false.
        if (limitMilliseconds >= 0 && loaded && clock.elapsed() >= limitMilliseconds) {
            complete = false;
            break;
        }
        // Only the sampled picture is kept: a fraction of the whole one's
        // memory, and drawn without sampling.
        auto* screen = new SheetScreen(readSheetScreen(entries_->list().get(i), &mainWindow_->folderNames()));
        screen->picture =
            thumbnailPicture(std::move(screen->picture), layout.thumbnailWidth(), layout.thumbnailHeight(), scale_);
        const Picture& p = screen->picture;
        // The cost counts the screen itself, each pixel buffer, the palette, the error text and
        // (below) the key, so the cache's limit is measured in bytes held.
        const std::size_t bytes = sizeof(SheetScreen) + p.pixels.size() + p.flashPixels.size() +
                                  p.secondPixels.size() + p.secondFlashPixels.size() + p.ownPixels.size() +
                                  p.ownPalette.size() * sizeof(Rgb) + screen->error.size();
        // The cache takes ownership and may evict older screens; fitCacheToPage keeps its limit at
        // two pages of entries or more.
        screens_.insert(key, screen, static_cast<qsizetype>(bytes) + key.size());
        loaded = true;
    }
    // Repaints only when something new can be drawn.
    if (loaded)
        viewport()->update();
    return complete;
}

void ContactSheetView::scheduleLoad()
{
    // A pending batch is left alone, so many calls from paints, scrolls and resizes come down to
    // one timeout.
    if (!loadTimer->isActive())
        loadTimer->start();
}

void ContactSheetView::refresh()
{
    // Drawn thumbnails depend on the palette, switches and flash phase and cached screens do not,
    // so only the thumbnails are dropped.
    thumbnails_.clear();
    viewport()->update();
}

QImage ContactSheetView::drawThumbnail(const SheetScreen& screen) const
{
    const SheetLayout layout = sheetLayout();
    // A failed read gets the placeholder, drawn at 3 bytes a pixel and then converted so every
    // cached thumbnail has the RGB32 format.
    if (!screen.error.empty()) {
        QImage image(layout.thumbnailWidth(), layout.thumbnailHeight(), QImage::Format_BGR888);
        drawPlaceholder(image.bits(), image.bytesPerLine(), image.width(), image.height());
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QImage image(layout.thumbnailWidth(), layout.thumbnailHeight(), QImage::Format_RGB32);
    const ViewerState& viewer = mainWindow_->viewer();
    // Drawn straight into the image's pixels as 32-bit words; the row stride passed is in words,
    // bytesPerLine / 4.
    pxw::drawThumbnail(screen.picture, viewer.palette(), viewer.flashPhase(), viewer.displayOptions(), 1, image.width(),
                       image.height(), reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4);
    return image;
}

QImage ContactSheetView::thumbnail(int index) const
{
    const SheetScreen* screen = cachedScreen(index);
    // Nothing here is cached, so each call draws the thumbnail anew.
    return screen ? drawThumbnail(*screen) : QImage();
}

// The width is used only the first time a key is laid out; after that the cached text is returned
// as it is, which is why setScale and entriesReset clear names_. The returned reference lasts only
// until names_ next changes.
const QStaticText& ContactSheetView::nameText(int index, const QByteArray& key, int width)
{
    if (const QStaticText* text = names_.object(key))
        return *text;
    // Most names fit: lay the name out once, and elide (laying it out again)
    // only one that is too wide.
    const QString name = displayText(overlayName(entries_->list().get(index)));
    const auto laidOut = [this](const QString& t) {
        auto* text = new QStaticText(t);
        text->setTextFormat(Qt::PlainText);
        text->setPerformanceHint(QStaticText::AggressiveCaching);
        // Prepared once with the widget's font and no transform, so every paint reuses the layout.
        text->prepare(QTransform(), font());
        return text;
    };
    QStaticText* text = laidOut(name);
    // Only a name wider than its strip is laid out a second time, elided in the middle to fit.
    if (text->size().width() > width) {
        delete text;
        text = laidOut(QFontMetrics(font()).elidedText(name, Qt::ElideMiddle, width));
    }
    // Stored at the default cost of 1, so up to kNameCacheEntries names are kept.
    names_.insert(key, text);
    return *text;
}

void ContactSheetView::paintBackground(QPainter& painter, const SheetLayout& layout, int cols, int scrollY,
                                       const IndexRange& range) const
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    // With nothing visible, the whole viewport is one fill.
    if (range.last <= range.first) {
        painter.fillRect(0, 0, width, height, kBackground);
        return;
    }
    // Row by row: the strip above the thumbnails, the gaps between them, and
    // the strip below (names and padding); then whatever lies below the last row.
    int bottom = 0;
    // Rows are walked from the start of the row holding range.first: a first index of 7 with 3
    // columns starts at 6.
    for (int rowStart = range.first - range.first % cols; rowStart < range.last; rowStart += cols) {
        const Rect cell = cellRect(layout, rowStart, cols);
        const Rect first = thumbnailRect(layout, rowStart, cols);
        const int thumbTop = first.top - scrollY;
        const int thumbBottom = thumbTop + first.height;
        bottom = cell.top + cell.height - scrollY;
        // The strip from the cell's top down to the thumbnails' top, full width.
        painter.fillRect(0, cell.top - scrollY, width, thumbTop - (cell.top - scrollY), kBackground);
        int x = 0;
        for (int i = rowStart; i < std::min(rowStart + cols, range.last); ++i) {
            const Rect t = thumbnailRect(layout, i, cols);
            // The gap left of each thumbnail; x then moves to its right edge.
            painter.fillRect(x, thumbTop, t.left - x, first.height, kBackground);
            x = t.left + t.width;
        }
        // Everything right of the row's last thumbnail, including the empty slots of a short last
        // row.
        painter.fillRect(x, thumbTop, width - x, first.height, kBackground);
        // The strip under the thumbnails, holding the names and padding, which the names are drawn
        // over later.
        painter.fillRect(0, thumbBottom, width, bottom - thumbBottom, kBackground);
    }
    // bottom holds the last row's bottom edge in viewport coordinates.
    if (bottom < height)
        painter.fillRect(0, bottom, width, height - bottom, kBackground);
}

void ContactSheetView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const SheetLayout layout = sheetLayout();
    const int cols = columns();
    const int scrollY = verticalScrollBar()->value();
    const IndexRange range = visibleRange(layout, scrollY, viewport()->height(), cols, count());
    // The background skips the thumbnail areas, so each is filled once below, by an image or the
    // loading colour.
    paintBackground(painter, layout, cols, scrollY, range);
    painter.setPen(kNameColor);
    painter.setFont(font());
    bool missing = false;
    for (int i = range.first; i < range.last; ++i) {
        // The highlight fills the whole cell, beneath the thumbnail and name drawn next.
        if (i == current_)
            painter.fillRect(toQRect(cellRect(layout, i, cols), scrollY), kHighlightColor);
        const QRect thumb = toQRect(thumbnailRect(layout, i, cols), scrollY);
        const QByteArray key = keyOf(i);
        // A thumbnail already drawn is reused. Otherwise a cached screen is rendered and its image
        // cached at its size in bytes. Otherwise the cell shows the loading colour and a batch is
        // scheduled.
        if (const QImage* drawn = thumbnails_.object(key)) {
            painter.drawImage(thumb.topLeft(), *drawn);
            ++drawn_;
        } else if (const SheetScreen* screen = screens_.object(key)) {
            auto* image = new QImage(drawThumbnail(*screen));
            painter.drawImage(thumb.topLeft(), *image);
            thumbnails_.insert(key, image, image->sizeInBytes());
            // drawn_ counts every thumbnail painted and rendered_ only those rendered anew, so
            // their difference is the number of thumbnail cache hits.
            ++rendered_;
            ++drawn_;
        } else {
            painter.fillRect(thumb, kLoadingColor);
            missing = true;
        }
        const QRect name = toQRect(nameRect(layout, i, cols), scrollY);
        const QStaticText& text = nameText(i, key, name.width());
        const QSizeF size = text.size();
        // Centred in the strip and rounded down to whole pixels: a strip 100 wide with text 37.5
        // wide starts the text 31 pixels from its left edge.
        painter.drawStaticText(QPointF(name.left() + std::floor((name.width() - size.width()) / 2),
                                       name.top() + std::floor((name.height() - size.height()) / 2)),
                               text);
    }
    // One schedule per paint, however many cells were missing.
    if (missing)
        scheduleLoad();
}

void ContactSheetView::showEvent(QShowEvent* event)
{
    // Read the first page before the first paint, within one batch's time,
    // so the window does not open on empty cells.
    QAbstractScrollArea::showEvent(event);
    // Whatever this batch leaves unread is read later through the timer.
    if (!loadBatch())
        scheduleLoad();
}

void ContactSheetView::updateScrollBars()
{
    const SheetLayout layout = sheetLayout();
    QScrollBar* bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    // The range ends where the sheet's last row meets the viewport's bottom: a sheet 1000 high in
    // a viewport 400 high scrolls from 0 to 600, and a sheet that fits does not scroll.
    bar->setRange(0, std::max(0, sheetHeight(layout, count(), columns()) - viewHeight));
    bar->setPageStep(std::max(1, viewHeight));
    // One line step of the scroll bar is a quarter of a cell's height, at least 1.
    bar->setSingleStep(std::max(1, layout.cellHeight() / 4));
    // The page size may have changed, so the screen cache's limit follows it.
    fitCacheToPage();
}

void ContactSheetView::fitCacheToPage()
{
    const SheetLayout layout = sheetLayout();
    // Rows partly in view at the top and bottom count too; the name and an
    // error text are allowed a few hundred bytes.
    const qsizetype pageEntries = qsizetype{rowsPerPage(layout, viewport()->height()) + 2} * columns();
    const qsizetype entryBytes =
        qsizetype{sizeof(SheetScreen)} + 2 * qsizetype{layout.thumbnailWidth()} * layout.thumbnailHeight() + 512;
    // The limit never drops below kCacheBytes and rises to two pages only when that is larger.
    screens_.setMaxCost(std::max(qsizetype{kCacheBytes}, 2 * pageEntries * entryBytes));
}

void ContactSheetView::resizeEvent(QResizeEvent* event)
{
    // A new width can change the column count and a new height the page, so the scroll range, the
    // cache limit and the reading of newly visible cells are all redone.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    scheduleLoad();
}

void ContactSheetView::scrollContentsBy(int, int)
{
    // Both deltas are ignored: the whole viewport is repainted rather than shifted, and cells
    // scrolled into view are scheduled for reading.
    viewport()->update();
    scheduleLoad();
}

void ContactSheetView::entriesReset()
{
    // A new scan may list files that changed since they were read.
    screens_.clear();
    thumbnails_.clear();
    names_.clear();
    // Keeps the highlight inside the new list: -1 when the list is empty, the last entry when the
    // list shrank below it, and -1 stays -1.
    current_ = std::min(current_, count() - 1);
    updateScrollBars();
    viewport()->update();
}

void ContactSheetView::entriesRemoved(int first, int last)
{
    // Removing rows 2 to 4 moves a highlight on 7 to 4. A highlight inside the removed rows goes
    // to the row that now follows them, or to the new last row, or to -1 when the list is empty.
    if (current_ > last)
        current_ -= last - first + 1;
    else if (current_ >= first)
        current_ = std::min(first, count() - 1);
    updateScrollBars();
    viewport()->update();
}

void ContactSheetView::entriesInserted(int first, int last)
{
    // Inserting rows 2 to 3 moves a highlight on 5 to 7; a highlight before the inserted rows
    // stays where it is.
    if (current_ >= first)
        current_ += last - first + 1;
    updateScrollBars();
    viewport()->update();
}

void ContactSheetView::keyPressEvent(QKeyEvent* event)
{
    const auto move = [this, event](SheetMove m) {
        guarded(this, [this, m] { moveHighlight(m); });
        // Each handled key is accepted, so it goes no further.
        event->accept();
    };
    switch (event->key()) {
    case Qt::Key_Left: move(SheetMove::Left); break;
    case Qt::Key_Right: move(SheetMove::Right); break;
    case Qt::Key_Up: move(SheetMove::Up); break;
    case Qt::Key_Down: move(SheetMove::Down); break;
    case Qt::Key_PageUp: move(SheetMove::PageUp); break;
    case Qt::Key_PageDown: move(SheetMove::PageDown); break;
    case Qt::Key_Home: move(SheetMove::Home); break;
    case Qt::Key_End: move(SheetMove::End); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded(this, [this] { pickCurrent(); });
        event->accept();
        break;
    default: QAbstractScrollArea::keyPressEvent(event); break;
    }
}

void ContactSheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = indexAtPoint(event->position().toPoint());
        // A click outside every cell keeps the highlight; the event still goes to the base class.
        if (index >= 0)
            guarded(this, [this, index] { setCurrentIndex(index); });
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ContactSheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = indexAtPoint(event->position().toPoint());
        if (index >= 0) {
            guarded(this, [this, index] {
                setCurrentIndex(index);
                pickCurrent();
            });
        }
    }
    // Accepted in every case and never passed to the base class.
    event->accept();
}

bool ContactSheetView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // indexAtPoint gives -1 off the cells and cachedScreen gives nullptr for it, so the tip is
        // hidden there.
        const SheetScreen* screen = cachedScreen(indexAtPoint(help->pos()));
        if (screen && !screen->error.empty())
            QToolTip::showText(help->globalPos(), QString::fromStdString(screen->error), viewport());
        else
            QToolTip::hideText();
        // Handled here in both cases, so no other tooltip handling follows.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace pxw
