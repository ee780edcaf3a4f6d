#include "ui/filelist/FileListWindow.h"

#include "ui/platform/Application.h"
#include "ui/platform/Guard.h"
#include "ui/mainwindow/MainWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>

namespace pxw {

TForm2::TForm2(TForm1* form1, QWidget* parent) : QWidget(parent, Qt::Window), form1_(form1)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("File List.  Files: 0"));
    setFont(windowFont());
    resize(303, 493);

    entries = new EntryListModel(this);
    FileList = new QListView(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setModel(entries);
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    FileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileList->setUniformItemSizes(true);  // rows are measured once, not one by one
    FileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FileList->installEventFilter(this);
    FileList->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FileList);

    guarded(this, [this] { FormCreate(); });
}

void TForm2::FormCreate() { setVisible(form1_->ShowFileList->isChecked()); }

int TForm2::selectedIndex() const
{
    const QModelIndexList rows = FileList->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TForm2::FileListDblClick()
{
    form1_->PendingReload = true;
    const int index = selectedIndex();
    form1_->CurrentEntry = entries->list().get(index);
    form1_->CurrentIndex = index;
}

void TForm2::FileListKeyDown(int key)
{
    if (key != Qt::Key_Delete || entries->list().count() == 0)
        return;
    entries->removeEntry(selectedIndex());
    showCount(false);
}

void TForm2::measureExtent()
{
    const QFontMetrics metrics(FileList->font());
    int widest = 0;
    for (const std::string& e : entries->list().entries())
        widest = std::max(widest, metrics.horizontalAdvance(displayText(e)));
    entries->setRowWidth(widest + 5);
}

void TForm2::showCount(bool blankBeforeCount)
{
    setWindowTitle(QStringLiteral("File List.  Files:%1%2")
                       .arg(blankBeforeCount ? QStringLiteral(" ") : QString())
                       .arg(entries->list().count()));
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window; its check mark follows.
    form1_->ShowFileList->setChecked(false);
    event->accept();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FileList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        guarded(this, [this, key] { FileListKeyDown(key); });
    } else if (watched == FileList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Any double-click in the list acts, on the selected line, also below
        // the last line or in an empty list; it runs once the view has
        // handled the click.
        QMetaObject::invokeMethod(this, [this] { guarded(this, [this] { FileListDblClick(); }); },
                                  Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pxw
