/*
 * A top-level window that shows the EntryListModel in a single-selection QListView and passes user
 * actions to the main window. A double-click picks the selected entry, and Delete removes it from
 * the model and reports the row. The model's row width sets the horizontal scroll extent:
 * measureExtent sets it from the rows in view, and widenToRowsInView raises it as scrolling,
 * resizing, showing or row removal brings new names into view. Event filters on the list and its
 * viewport feed keys, double-clicks and size changes into these methods, each wrapped in guarded.
 */
#include "ui/filelist/FileListWindow.h"

#include "core/sources/EntryNames.h"

#include "ui/platform/Application.h"
#include "ui/platform/Guard.h"
#include "ui/mainwindow/MainWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace pxw {

FileListWindow::FileListWindow(MainWindow* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("FileListWindow"));
    setWindowTitle(QStringLiteral("File List.  Files: 0"));
    setFont(windowFont());
    resize(303, 493);

    entries = new EntryListModel(this);
    listView = new QListView(this);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setModel(entries);
    listView->setSelectionMode(QAbstractItemView::SingleSelection);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView->setUniformItemSizes(true);  // rows are measured once, not one by one
    listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view itself gets the key presses, while its viewport gets the resize, show and mouse
    // events, so both are watched.
    listView->installEventFilter(this);
    listView->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listView);
    // Scrolling brings names into view that have not been measured yet.
    connect(listView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { guarded(this, [this] { widenToRowsInView(); }); });
    // A removal shifts later rows up into view.
    connect(entries, &QAbstractItemModel::rowsRemoved, this, [this] { guarded(this, [this] { widenToRowsInView(); }); });

    // From the start, visibility follows the main window's file list setting.
    guarded(this, [this] { initialize(); });
}

void FileListWindow::initialize() { setVisible(mainWindow_->fileListOpen()); }

int FileListWindow::selectedIndex() const
{
    const QModelIndexList rows = listView->selectionModel()->selectedIndexes();
    // With single selection at most one index is selected, and the first is taken.
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void FileListWindow::pickSelectedEntry() { pickEntry(selectedIndex()); }

void FileListWindow::pickEntry(int index) { mainWindow_->pickEntry(index); }

void FileListWindow::handleListKey(int key)
{
    // Delete on an empty list does nothing, not even a caption update.
    if (key != Qt::Key_Delete || entries->list().count() == 0)
        return;
    const int row = selectedIndex();
    // removeEntry refuses -1, so with nothing selected the main window hears nothing, but the
    // caption is still rewritten.
    if (entries->removeEntry(row))
        mainWindow_->fileListEntryRemoved(row);
    showCount(false);
}

void FileListWindow::measureExtent() { entries->setRowWidth(widestInView() + 5); }

int FileListWindow::widestInView() const
{
    const int rowHeight = EntryListModel::kRowHeight;
    const int offset = listView->verticalScrollBar()->value();
    // In per-item mode the scroll bar value is a row index; in per-pixel mode it is in pixels. For
    // example, offset 130 with 13-pixel rows gives row 10.
    const int first = listView->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? offset : offset / rowHeight;
    // A view not shown yet has not had its size worked out: the window's
    // height, which holds it, bounds what it will show.
    const int height = listView->isVisible() ? listView->viewport()->height() : this->height();
    const std::vector<std::string>& names = entries->list().entries();
    // height / rowHeight rows fit fully, and the +2 covers part-shown rows. For example, a
    // 480-pixel viewport gives 36 + 2 = 38 rows from first, clipped to the list size.
    const std::size_t end = std::min(names.size(), static_cast<std::size_t>(std::max(0, first) + height / rowHeight + 2));
    const QFontMetrics metrics(listView->font());
    int widest = 0;
    // Names are measured through fileListName and displayText, as data() shows them, so the width
    // matches the drawn text.
    for (std::size_t row = static_cast<std::size_t>(std::max(0, first)); row < end; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(displayText(fileListName(names[row]))));
    return widest;
}

void FileListWindow::widenToRowsInView()
{
    // Uses the same 5-pixel margin as measureExtent.
    const int width = widestInView() + 5;
    // Only a wider result is applied, so scrolling back to short names keeps the wider extent.
    if (width > entries->rowWidth())
        entries->setRowWidth(width);
}

void FileListWindow::showCount(bool blankBeforeCount)
{
    setWindowTitle(QStringLiteral("File List.  Files:%1%2")
                       .arg(blankBeforeCount ? QStringLiteral(" ") : QString())
                       .arg(entries->list().count()));
}

void FileListWindow::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window; its check mark follows.
    mainWindow_->fileListClosed();
    event->accept();
}

bool FileListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == listView->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // Shown or made taller, the list shows rows it may not have measured.
        guarded(this, [this] { widenToRowsInView(); });
    } else if (watched == listView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is copied out of the event, because the lambda must not hold on to the event.
        guarded(this, [this, key] { handleListKey(key); });
    } else if (watched == listView->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Any double-click in the list acts, on the selected line, also below
        // the last line or in an empty list; it runs once the view has
        // handled the click.
        QMetaObject::invokeMethod(
            this, [this] { guarded(this, [this] { pickSelectedEntry(); }); }, Qt::QueuedConnection);
    }
    // The base filter returns false, so every event seen here still reaches the view; for example,
    // arrow keys keep moving the selection.
    return QWidget::eventFilter(watched, event);
}

}  // namespace pxw
