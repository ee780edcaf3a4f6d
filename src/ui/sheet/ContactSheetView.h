// The contact sheet's grid of thumbnails: one cell per file list entry, only
// the visible ones read and drawn. Screens are read in short batches on the
// event loop into a bounded cache, so a huge list opens at once and keys
// are never held up; the first page is read as the window is shown, so its
// first paint already holds the thumbnails. The cache keeps each picture
// sampled down to the scale's thumbnail (thumbnailPicture), a fraction of
// the whole picture's memory, so it is read again when the scale changes.
// Thumbnails are drawn from the cached screens with the main window's palette, switches and flash phase
// into a bounded cache of their own, and the names, elided to their cells,
// are laid out once per entry.
#pragma once

#include "core/sheet/SheetLayout.h"
#include "core/sheet/Thumbnail.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QStaticText>
#include <QTimer>

namespace pxw {

class EntryListModel;
class FileListWindow;
class MainWindow;

class ContactSheetView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The caches' limits in bytes: of screens read, and of thumbnails drawn
    // for the present palette, switches, flash phase and scale. A screen's
    // picture, sampled to its thumbnail with a flash frame, takes half its
    // thumbnail's 4 bytes a pixel, so both caches hold as many entries (some
    // 340 at 1/2 x); the screens' limit grows to two pages when one page
    // would not fit.
    static constexpr int kCacheBytes = 8 * 1024 * 1024;
    static constexpr int kThumbnailCacheBytes = 16 * 1024 * 1024;
    // How many laid-out names are kept.
    static constexpr int kNameCacheEntries = 4096;
    // How long one batch of reads may take, in milliseconds.
    static constexpr int kBatchMilliseconds = 8;

    ContactSheetView(MainWindow* mainWindow, FileListWindow* fileListWindow, QWidget* parent);

    // The thumbnail scale divisor: 4, 2 or 1.
    int scale() const { return scale_; }
    void setScale(int divisor);

    SheetLayout sheetLayout() const;
    int columns() const;
    int count() const;

    // The highlighted entry (-1 for none); setting it scrolls it into view.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    void moveHighlight(SheetMove move);
    // Shows the highlighted entry in the main window.
    void pickCurrent();

    // The entry under a viewport point, or -1.
    int indexAtPoint(const QPoint& viewportPoint) const;
    // The thumbnail of index in viewport coordinates.
    QRect thumbnailRectInViewport(int index) const;

    // Reads screens of visible entries not yet cached, for at most
    // kBatchMilliseconds (limit < 0: until all are read); true when every
    // visible entry is cached then.
    bool loadBatch(int limitMilliseconds = kBatchMilliseconds);
    // The cached screen of index, its picture sampled for the scale, or
    // nullptr.
    const SheetScreen* cachedScreen(int index) const;
    // The thumbnail of index as the sheet draws it now (placeholder for a
    // failed read); a null image while its screen is not read yet.
    QImage thumbnail(int index) const;
    // The screens cached, the thumbnails painted and those rendered for
    // painting since the start.
    int cachedCount() const { return screens_.count(); }
    long long thumbnailsDrawn() const { return drawn_; }
    long long thumbnailsRendered() const { return rendered_; }

    // The timer that runs the read batches.
    QTimer* loadTimer;

public slots:
    // Redraws after the palette, a switch or the flash phase changed.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QByteArray keyOf(int index) const;
    void entriesReset();
    void entriesRemoved(int first, int last);
    void entriesInserted(int first, int last);
    void updateScrollBars();
    // Lets the screen cache hold two pages of the largest sampled pictures,
    // so reading a page never drops the page's own screens.
    void fitCacheToPage();
    void scheduleLoad();
    // The thumbnail of screen as painted now, in the window's image format.
    QImage drawThumbnail(const SheetScreen& screen) const;
    // The name of index elided to its strip and laid out, from the cache.
    const QStaticText& nameText(int index, const QByteArray& key, int width);
    // Fills everything of the viewport but the thumbnails of range.
    void paintBackground(QPainter& painter, const SheetLayout& layout, int columns, int scrollY,
                         const IndexRange& range) const;

    MainWindow* mainWindow_;
    FileListWindow* fileListWindow_;
    EntryListModel* entries_;
    int scale_ = kDefaultSheetScale;
    int current_ = -1;
    long long drawn_ = 0;
    long long rendered_ = 0;
    mutable QCache<QByteArray, SheetScreen> screens_;
    QCache<QByteArray, QImage> thumbnails_;
    QCache<QByteArray, QStaticText> names_;
};

}  // namespace pxw
