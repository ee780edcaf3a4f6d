/*
 * Wraps a ContactSheetView in a top-level window whose Sheet menu saves the sheet and picks one of
 * three thumbnail scales, the same menu also popping up on a right-click. Size, place and scale
 * are read from the main window's viewer settings when the window is built, and handed back
 * through settings() when it is destroyed, so the main window must outlive it. Whether the window
 * is open belongs to the main window: the constructor shows it only when the main window says so,
 * and closing only reports the close. Saving composes one PNG from the file list's entries with
 * the viewer's palette and display options, in the view's columns and scale.
 */
#include "ui/sheet/ContactSheetWindow.h"

#include "core/export/Export.h"
#include "core/sheet/SheetImage.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/platform/Actions.h"
#include "ui/platform/Application.h"
#include "ui/platform/Dialogs.h"
#include "ui/platform/WindowPlacement.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>

namespace pxw {

namespace {

// Room for four columns and three rows of half-size thumbnails.
constexpr int kDefaultWidth = 580;
constexpr int kDefaultHeight = 420;

}  // namespace

// Qt::Window keeps it a separate top-level window even though it has a parent. The menu actions
// must exist before setScale runs below, since setScale checks one of them.
ContactSheetWindow::ContactSheetWindow(MainWindow* mainWindow, FileListWindow* fileListWindow, QWidget* parent)
    : QMainWindow(parent, Qt::Window), mainWindow_(mainWindow), fileListWindow_(fileListWindow)
{
    setObjectName(QStringLiteral("ContactSheetWindow"));
    setWindowTitle(QStringLiteral("Contact sheet"));
    setFont(windowFont());
    // The view gets the same two windows and is owned by this window through Qt's parent.
    view = new ContactSheetView(mainWindow, fileListWindow, this);
    setCentralWidget(view);

    sheetMenu = menuBar()->addMenu(QStringLiteral("&Sheet"));
    sheetMenu->setObjectName(QStringLiteral("sheetMenu"));
    saveSheetAction = sheetMenu->addAction(QStringLiteral("Save contact sheet..."));
    saveSheetAction->setObjectName(QStringLiteral("saveSheetAction"));
    saveSheetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    sheetMenu->addSeparator();
    // Exclusive, so checking one scale item unchecks the others; setScale relies on this to move
    // the mark.
    scaleGroup = new QActionGroup(this);
    scaleGroup->setExclusive(true);
    // Adds one checkable scale item to the menu and to the group, with Ctrl plus the given key as
    // its shortcut.
    const auto scaleItem = [this](const char* name, const QString& caption, int key) {
        QAction* a = sheetMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(Qt::CTRL | key));
        scaleGroup->addAction(a);
        return a;
    };
    // Ctrl+1, Ctrl+2 and Ctrl+3 choose divisors 4, 2 and 1, so the digit grows with the thumbnail
    // size.
    quarterScaleAction = scaleItem("quarterScaleAction", QStringLiteral("1/4 x"), Qt::Key_1);
    halfScaleAction = scaleItem("halfScaleAction", QStringLiteral("1/2 x"), Qt::Key_2);
    fullScaleAction = scaleItem("fullScaleAction", QStringLiteral("1 x"), Qt::Key_3);
    onTriggered(saveSheetAction, this, [this] { saveSheet(); });
    onTriggered(quarterScaleAction, this, [this] { setScale(4); });
    onTriggered(halfScaleAction, this, [this] { setScale(2); });
    onTriggered(fullScaleAction, this, [this] { setScale(1); });

    const ContactSheetSettings& s = mainWindow_->viewer().contactSheetSettings();
    // A width or height of zero or less means none was saved, and 580 x 420 is used instead; the
    // saved place is tried only when a width was saved.
    resize(s.width > 0 ? s.width : kDefaultWidth, s.height > 0 ? s.height : kDefaultHeight);
    // A place the window system cannot apply, or one off every screen, is not used.
    if (s.width > 0 && !onWayland() && topEdgeOnScreen(QRect(s.left, s.top, s.width, s.height)))
        move(s.left, s.top);
    // The view takes the saved divisor first, and the check mark then follows whatever scale the
    // view kept.
    setScale(s.scale);
    // Starts the highlight on the viewer's current entry; later moves arrive through followEntry.
    view->setCurrentIndex(mainWindow_->viewer().currentIndex());
    setVisible(mainWindow_->contactSheetOpen());
}

// Runs at destruction, so the settings handed over are the window's last size, place and scale.
ContactSheetWindow::~ContactSheetWindow() { mainWindow_->keepContactSheetSettings(settings()); }

ContactSheetSettings ContactSheetWindow::settings() const
{
    ContactSheetSettings s;
    s.open = mainWindow_->contactSheetOpen();
    // The place read from the settings stays when this one cannot be known.
    const ContactSheetSettings& saved = mainWindow_->viewer().contactSheetSettings();
    // frameGeometry includes the window frame, so the check covers the title bar; under Wayland
    // pos() is never used here.
    const bool known = !onWayland() && topEdgeOnScreen(frameGeometry());
    s.left = known ? pos().x() : saved.left;
    s.top = known ? pos().y() : saved.top;
    s.width = width();
    s.height = height();
    // The view's scale, not the menu mark, is what gets saved.
    s.scale = view->scale();
    return s;
}

void ContactSheetWindow::setScale(int divisor)
{
    view->setScale(divisor);
    // Any scale other than 4 or 1 marks the half item: a view scale of 2 checks "1/2 x".
    QAction* item = view->scale() == 4 ? quarterScaleAction : view->scale() == 1 ? fullScaleAction : halfScaleAction;
    item->setChecked(true);
}

void ContactSheetWindow::refresh() { view->refresh(); }

void ContactSheetWindow::followEntry(int index)
{
    // The view is left alone when it already highlights index.
    if (index != view->currentIndex())
        view->setCurrentIndex(index);
}

std::vector<std::uint8_t> ContactSheetWindow::sheetPng() const
{
    // Entries come in the file list's order, so the saved picture lays them out as the list shows
    // them, in the view's current columns and divisor.
    return pxw::sheetPng(fileListWindow_->entries->list().entries(), mainWindow_->viewer().palette(),
                         mainWindow_->viewer().displayOptions(), view->columns(), view->scale(),
                         &mainWindow_->folderNames());
}

void ContactSheetWindow::saveSheet()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save contact sheet...");
    request.filter = QStringLiteral("PNG picture (*.png)|*.png|All files (*)|*");
    request.fileName = QStringLiteral("sheet.png");
    // An empty result means no file was chosen, and nothing is written.
    const auto chosen = dialogs().saveFile(this, request);
    if (!chosen)
        return;
    // toStdString gives the path as UTF-8; the whole PNG is passed at once.
    writeExportFile(chosen->path.toStdString(), sheetPng());
}

void ContactSheetWindow::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window; its check mark follows.
    mainWindow_->contactSheetClosed();
    event->accept();
}

// A right-click anywhere in the window opens the same Sheet menu at the pointer.
void ContactSheetWindow::contextMenuEvent(QContextMenuEvent* event) { sheetMenu->exec(event->globalPos()); }

}  // namespace pxw
