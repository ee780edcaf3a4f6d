// The file list window: the sorted list of screens; a double-click shows an
// entry, Delete removes one.
#pragma once

#include "ui/filelist/EntryListModel.h"

#include <QWidget>

class QListView;

namespace pxw {

class MainWindow;

class FileListWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its start-up steps; mainWindow is the main
    // window, which exists already.
    explicit FileListWindow(MainWindow* mainWindow, QWidget* parent = nullptr);

    QListView* listView;
    EntryListModel* entries;

    void initialize();
    void pickSelectedEntry();
    // Shows the entry at index in the main window, as a double-click on its
    // line does (once the main window's deferred load runs).
    void pickEntry(int index);
    void handleListKey(int key);

    // Sets the horizontal extent to the width of the widest entry in view
    // + 5 pixels, as selecting an entry after a scan asks; the rows that come
    // into view later (scrolled to, the window shown or made taller) widen it
    // as they come. Only the names shown are measured, so a list of 100 000
    // entries costs no more to measure than a list of 40.
    void measureExtent();

    // The caption "File List.  Files: N"; without the blank before N after a
    // deletion.
    void showCount(bool blankBeforeCount = true);

    // The index of the selected line, or -1 when none is selected.
    int selectedIndex() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widest name of the rows in view, the last part-shown one included;
    // before the window is first shown, of those it shows at its height.
    int widestInView() const;
    // Widens the extent to the rows in view; it never narrows meanwhile.
    void widenToRowsInView();

    MainWindow* mainWindow_;
};

}  // namespace pxw
