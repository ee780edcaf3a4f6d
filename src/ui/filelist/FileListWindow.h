// The file list window: the sorted list of screens; a double-click shows an
// entry, Delete removes one.
#pragma once

#include "ui/filelist/EntryListModel.h"

#include <QWidget>

class QListView;

namespace pxw {

class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs its creation sequence; form1 is the main
    // window, which exists already.
    explicit TForm2(TForm1* form1, QWidget* parent = nullptr);

    QListView* FileList;
    EntryListModel* entries;

    void FormCreate();
    void FileListDblClick();
    void FileListKeyDown(int key);

    // Sets the horizontal extent to the width of the widest entry + 5 pixels,
    // as selecting an entry after a scan asks.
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
    TForm1* form1_;
};

}  // namespace pxw
