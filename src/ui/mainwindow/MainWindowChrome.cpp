// The main window's chrome: menus, tool bar, picture panel and status line,
// the client size arithmetic, the bars, the borderless mode and the status
// read-outs.
#include "ui/mainwindow/MainWindow.h"

#include "core/sources/Entry.h"
#include "core/view/StatusText.h"
#include "ui/filelist/EntryListModel.h"
#include "ui/help/ShortcutsDialog.h"
#include "ui/mainwindow/MainWindowMetrics.h"
#include "ui/platform/Actions.h"
#include "ui/platform/Application.h"
#include "ui/platform/Glyphs.h"
#include "ui/platform/Guard.h"
#include "ui/platform/WindowPlacement.h"

#include <QActionGroup>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace pxw {

using namespace metrics;

// Makes an action owned by the window and gives it a name so it can be found like the menus' own
// items. It sets one key, or none when shortcut is left empty, and puts it in menu. It returns the
// action so callers can store it or pass it straight to check().
QAction* MainWindow::menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    menu->addAction(a);
    // Also on the window itself, so the keys act while the menu bar is hidden.
    addAction(a);
    return a;
}

// Like menuItem, but the action goes in no menu and takes a whole list of keys. It acts only
// because it is added to the window.
QAction* MainWindow::windowAction(const char* name, const QString& caption, const QList<QKeySequence>& shortcuts)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(shortcuts);
    addAction(a);
    return a;
}

// Builds the menu bar's five menus in order (File, Tools, Slide show, Window, Help) and stores
// each action in its member. Everything after this reads those members, so the steps at the end
// must stay after every item is made: addCommonKeys adds to existing actions, createContextMenu
// reuses them, and connectActions wires both the menus and the context menu.
void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("bar"));

    // Makes the action checkable and sets its starting mark. It returns the action so it can wrap
    // a menuItem call directly.
    auto check = [](QAction* a, bool checked) {
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    // A separator named like the items and parented to the window. enabled is the state it is
    // created with.
    auto separator = [this](QMenu* m, const char* name, bool enabled) {
        QAction* s = m->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
        s->setEnabled(enabled);
        s->setParent(this);
    };

    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    fileMenu_->menuAction()->setStatusTip(QStringLiteral("Open, Export files..."));
    fileMenu_->menuAction()->setToolTip(QStringLiteral("Open, Export files..."));
    openAction_ = menuItem(fileMenu_, "openAction", QStringLiteral("&Open..."), Qt::Key_F3);
    exportAction_ = menuItem(fileMenu_, "exportAction", QStringLiteral("&Export to...    "), Qt::Key_F2);
    // The scale of every export and of the picture Ctrl+C copies.
    exportScaleMenu_ = fileMenu_->addMenu(QStringLiteral("Export &scale"));
    exportScaleMenu_->setObjectName(QStringLiteral("exportScaleMenu"));
    exportScaleGroup_ = new QActionGroup(this);
    exportScaleGroup_->setObjectName(QStringLiteral("exportScaleGroup"));
    exportScaleGroup_->setExclusive(true);
    // One radio item for each scale 1..8. exportScaleActions_[k - 1] holds scale k, so index 0 is
    // 1x. The item's data carries k for exportScale() to read. Only 1x starts checked, and the
    // exclusive group keeps exactly one checked afterwards.
    for (int k = 1; k <= 8; ++k) {
        QAction* a = exportScaleMenu_->addAction(QStringLiteral("&%1x").arg(k));
        a->setObjectName(QStringLiteral("exportScale%1Action").arg(k));
        a->setCheckable(true);
        a->setChecked(k == 1);
        a->setData(k);
        exportScaleGroup_->addAction(a);
        exportScaleActions_[k - 1] = a;
    }
    // Ctrl+C is a key of the window alone; the menus stay as they were.
    copyAction_ = windowAction("copyAction", QStringLiteral("Copy picture"), {QKeySequence(QKeySequence::Copy)});
    separator(fileMenu_, "fileSeparator", false);
    // Escape runs exitProgram, while the Ctrl+Q action below calls close() and so goes through
    // closeEvent.
    exitAction_ = menuItem(fileMenu_, "exitAction", QStringLiteral("E&xit"), Qt::Key_Escape);
    quitAction_ = windowAction("quitAction", QStringLiteral("Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    toolsMenu_ = bar->addMenu(QStringLiteral("&Tools"));
    toolsMenu_->setObjectName(QStringLiteral("toolsMenu"));
    colorsMenu_ = toolsMenu_->addMenu(QStringLiteral("&Colors"));
    colorsMenu_->setObjectName(QStringLiteral("colorsMenu"));
    // Starting marks only. Color, Brightness and ULA+ start checked; Flash and Inverse start
    // unchecked. showSwitches is what brings the first four in line with the viewer's switches.
    colorAction_ = check(menuItem(colorsMenu_, "colorAction", QStringLiteral("C&olor"), Qt::Key_C), true);
    brightnessAction_ =
        check(menuItem(colorsMenu_, "brightnessAction", QStringLiteral("&Brightness"), Qt::Key_B), true);
    flashAction_ = check(menuItem(colorsMenu_, "flashAction", QStringLiteral("&Flash"), Qt::Key_F), false);
    inverseAction_ = check(menuItem(colorsMenu_, "inverseAction", QStringLiteral("&Inverse"), Qt::Key_I), false);
    ulaPlusPaletteAction_ =
        check(menuItem(colorsMenu_, "ulaPlusPaletteAction", QStringLiteral("&ULA+ palette")), true);
    tunePaletteAction_ = menuItem(colorsMenu_, "tunePaletteAction", QStringLiteral("Tune &Palette..."));
    separator(toolsMenu_, "toolsSeparator", false);
    shortcutsAction_ = menuItem(toolsMenu_, "shortcutsAction", QStringLiteral("S&hortcuts..."));
    shortcutsAction_->setEnabled(false);

    slideShowMenu_ = bar->addMenu(QStringLiteral("&Slide show"));
    slideShowMenu_->setObjectName(QStringLiteral("slideShowMenu"));
    nextPictureAction_ =
        menuItem(slideShowMenu_, "nextPictureAction", QStringLiteral("&Next picture    "), Qt::Key_Space);
    previousPictureAction_ =
        menuItem(slideShowMenu_, "previousPictureAction", QStringLiteral("&Prv picture"), Qt::Key_Backspace);
    firstPictureAction_ = menuItem(slideShowMenu_, "firstPictureAction", QStringLiteral("&First picture"), Qt::Key_Home);
    lastPictureAction_ = menuItem(slideShowMenu_, "lastPictureAction", QStringLiteral("&Last picture"), Qt::Key_End);
    autoSlideShowAction_ = check(menuItem(slideShowMenu_, "autoSlideShowAction", QStringLiteral("Auto")), false);
    setupIntervalAction_ = menuItem(slideShowMenu_, "setupIntervalAction", QStringLiteral("Setup Interval..."));

    windowMenu_ = bar->addMenu(QStringLiteral("&Window"));
    windowMenu_->setObjectName(QStringLiteral("windowMenu"));
    zoomInAction_ = menuItem(windowMenu_, "zoomInAction", QStringLiteral("Zoom &in"), Qt::Key_Period);
    zoomOutAction_ = menuItem(windowMenu_, "zoomOutAction", QStringLiteral("Zoom &out"), Qt::Key_Comma);
    // The exclusive group makes 100 %, 200 % and Maximized one choice, starting at 100 %.
    // Borderless, the overlay and the bar items lie outside it and toggle on their own.
    windowScaleGroup_ = new QActionGroup(this);
    windowScaleGroup_->setObjectName(QStringLiteral("windowScaleGroup"));
    windowScaleGroup_->setExclusive(true);
    scale100Action_ = check(menuItem(windowMenu_, "scale100Action", QStringLiteral("&100%"), Qt::Key_1), true);
    scale200Action_ = check(menuItem(windowMenu_, "scale200Action", QStringLiteral("&200%"), Qt::Key_2), false);
    maximizedAction_ = check(menuItem(windowMenu_, "maximizedAction", QStringLiteral("&Maximized"), Qt::Key_3), false);
    for (QAction* a : {scale100Action_, scale200Action_, maximizedAction_})
        windowScaleGroup_->addAction(a);
    borderlessAction_ =
        check(menuItem(windowMenu_, "borderlessAction", QStringLiteral("&Without Caption"), Qt::Key_4), false);
    statusOverlayAction_ =
        check(menuItem(windowMenu_, "statusOverlayAction", QStringLiteral("&Show Status"), Qt::Key_F4), false);
    separator(windowMenu_, "barsSeparator", false);
    showToolBarAction_ = check(menuItem(windowMenu_, "showToolBarAction", QStringLiteral("Show &tool bar")), true);
    showStatusLineAction_ =
        check(menuItem(windowMenu_, "showStatusLineAction", QStringLiteral("Show &status bar")), true);
    centerWindowAction_ = check(menuItem(windowMenu_, "centerWindowAction", QStringLiteral("Center WIndow")), true);
    separator(windowMenu_, "fileListSeparator", true);
    // The File List and Contact sheet marks start off. fileListClosed and contactSheetClosed clear
    // them again when those windows close.
    showFileListAction_ =
        check(menuItem(windowMenu_, "showFileListAction", QStringLiteral("Show File List"), Qt::Key_F5), false);
    clearFileListAction_ = menuItem(windowMenu_, "clearFileListAction", QStringLiteral("Clear File List"), Qt::Key_F6);
    contactSheetAction_ =
        check(menuItem(windowMenu_, "contactSheetAction", QStringLiteral("Contact sheet"), Qt::Key_F7), false);
    fullScreenAction_ =
        check(menuItem(windowMenu_, "fullScreenAction", QStringLiteral("F&ull screen"), Qt::Key_F11), false);

    helpMenu_ = bar->addMenu(QStringLiteral("&Help"));
    helpMenu_->setObjectName(QStringLiteral("helpMenu"));
    helpAction_ = menuItem(helpMenu_, "helpAction", QStringLiteral("Help"), Qt::Key_F1);
    aboutAction_ = menuItem(helpMenu_, "aboutAction", QStringLiteral("&About   "), QKeySequence(Qt::ALT | Qt::Key_F1));
    keyboardShortcutsAction_ = menuItem(helpMenu_, "keyboardShortcutsAction", QStringLiteral("&Keyboard shortcuts"));
    // Must follow the creation of open, next, previous, zoom in and zoom out, whose key lists it
    // extends.
    addCommonKeys();

    createContextMenu();
    connectActions();
}

// Five items of the picture's own (zoom in, zoom out, 100 %, 200 %, full screen) are separate
// actions without keys, wired to the same handlers as their menu twins. The items after them are
// the menus' own actions, so they show the same keys and check marks.
void MainWindow::createContextMenu()
{
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("contextMenu"));
    auto popupItem = [this](const char* name, const QString& caption) {
        QAction* a = contextMenu_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    contextZoomInAction_ = popupItem("contextZoomInAction", QStringLiteral("Zoom in..."));
    contextZoomOutAction_ = popupItem("contextZoomOutAction", QStringLiteral("Zoom out..."));
    contextScale100Action_ = popupItem("contextScale100Action", QStringLiteral("100%"));
    contextScale200Action_ = popupItem("contextScale200Action", QStringLiteral("200%"));
    contextMaximizeAction_ = popupItem("contextMaximizeAction", QStringLiteral("Full screen..."));
    // Then what every viewer's picture menu offers, with the keys shown.
    const std::initializer_list<QAction*> common = {nullptr, openAction_, exportAction_, copyAction_, nullptr,
                                                    previousPictureAction_, nextPictureAction_, fullScreenAction_,
                                                    nullptr, quitAction_};
    for (QAction* a : common) {
        if (a != nullptr)
            contextMenu_->addAction(a);
        else
            contextMenu_->addSeparator();
    }
}

// Ties each action to its handler. Where a menu item and a context-menu item do the same thing, a
// loop connects both to one handler. quitAction_ calls close() rather than exitProgram(), so the
// window's close path runs.
void MainWindow::connectActions()
{
    onTriggered(openAction_, this, [this] { openFile(); });
    onTriggered(exportAction_, this, [this] { exportPicture(); });
    onTriggered(copyAction_, this, [this] { copyPicture(); });
    onTriggered(exitAction_, this, [this] { exitProgram(); });
    onTriggered(quitAction_, this, [this] { close(); });
    onTriggered(firstPictureAction_, this, [this] { showFirstPicture(); });
    onTriggered(lastPictureAction_, this, [this] { showLastPicture(); });
    onTriggered(fullScreenAction_, this, [this] { toggleFullScreen(); });
    onTriggered(keyboardShortcutsAction_, this, [this] { showKeyboardShortcuts(); });
    onTriggered(nextPictureAction_, this, [this] { showNextPicture(); });
    onTriggered(previousPictureAction_, this, [this] { showPreviousPicture(); });
    onTriggered(autoSlideShowAction_, this, [this] { toggleSlideShow(); });
    onTriggered(setupIntervalAction_, this, [this] { showIntervalDialog(); });
    for (QAction* a : {zoomInAction_, contextZoomInAction_})
        onTriggered(a, this, [this] { zoomIn(); });
    for (QAction* a : {zoomOutAction_, contextZoomOutAction_})
        onTriggered(a, this, [this] { zoomOut(); });
    for (QAction* a : {scale100Action_, contextScale100Action_})
        onTriggered(a, this, [this] { setScale100(); });
    for (QAction* a : {scale200Action_, contextScale200Action_})
        onTriggered(a, this, [this] { setScale200(); });
    for (QAction* a : {maximizedAction_, contextMaximizeAction_})
        onTriggered(a, this, [this] { maximize(); });
    onTriggered(borderlessAction_, this, [this] { toggleBorderless(); });
    onTriggered(statusOverlayAction_, this, [this] { toggleStatusOverlay(); });
    onTriggered(showToolBarAction_, this, [this] { toggleToolBar(); });
    onTriggered(showStatusLineAction_, this, [this] { toggleStatusLine(); });
    onTriggered(centerWindowAction_, this, [this] { toggleCentering(); });
    onTriggered(colorAction_, this, [this] { toggleColor(); });
    onTriggered(brightnessAction_, this, [this] { toggleBrightness(); });
    onTriggered(flashAction_, this, [this] { toggleFlash(); });
    onTriggered(inverseAction_, this, [this] { toggleInverse(); });
    onTriggered(ulaPlusPaletteAction_, this, [this] { toggleUlaPlusPalette(); });
    onTriggered(tunePaletteAction_, this, [this] { tunePalette(); });
    onTriggered(showFileListAction_, this, [this] { toggleFileList(); });
    onTriggered(clearFileListAction_, this, [this] { clearFileList(); });
    onTriggered(contactSheetAction_, this, [this] { toggleContactSheet(); });
    onTriggered(helpAction_, this, [this] { showHelp(); });
    onTriggered(aboutAction_, this, [this] { showAbout(); });
}

// Appends keys after each action's existing ones. The first key in a list is the one
// QAction::shortcut() returns and the menus show. For example, Next picture ends up with Space
// first, then Right and PageDown.
void MainWindow::addCommonKeys()
{
    // Each action keeps its own key first: the menus show that one.
    const auto add = [](QAction* a, std::initializer_list<QKeySequence> keys) {
        QList<QKeySequence> all = a->shortcuts();
        all.append(keys);
        a->setShortcuts(all);
    };
    add(openAction_, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    add(nextPictureAction_, {Qt::Key_Right, Qt::Key_PageDown});
    add(previousPictureAction_, {Qt::Key_Left, Qt::Key_PageUp});
    add(zoomInAction_, {Qt::Key_Plus, Qt::Key_Equal});
    add(zoomOutAction_, {Qt::Key_Minus});
}

// A square button of kButtonSize placed at x and 2 px down, with glyph cast to a Glyph for its
// icon. NoFocus keeps a click from taking keyboard focus. The tool tip reads "hint (keys)" from
// keysText(action), or just hint when that text is empty.
QToolButton* MainWindow::toolButton(QWidget* bar, const char* name, int x, const QString& hint, int glyph,
                                    const QAction* action)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 2, kButtonSize, kButtonSize);
    b->setIcon(toolGlyph(static_cast<Glyph>(glyph)));
    b->setIconSize(QSize(24, 24));
    const QString keys = keysText(action);
    b->setToolTip(keys.isEmpty() ? hint : hint + QStringLiteral(" (") + keys + u')');
    b->installEventFilter(this);  // tool tips follow showToolTips
    return b;
}

// Places six buttons at fixed x positions in three pairs 36 px apart (4/40, 92/128, 180/216).
// Dividers sit at 84 and 172, in the gaps between the pairs. The buttons call their handlers
// directly, not through the actions, each call wrapped in guarded.
void MainWindow::createToolBar(QWidget* parent)
{
    toolBar_ = new QFrame(parent);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    toolBar_->setFixedHeight(kToolBarHeight);
    openButton_ =
        toolButton(toolBar_, "openButton", 4, QStringLiteral("Open file..."), int(Glyph::Open), openAction_);
    exportButton_ =
        toolButton(toolBar_, "exportButton", 40, QStringLiteral("Export to..."), int(Glyph::Export), exportAction_);
    previousButton_ = toolButton(toolBar_, "previousButton", 92, QStringLiteral("Previous picture"),
                                 int(Glyph::Previous), previousPictureAction_);
    nextButton_ = toolButton(toolBar_, "nextButton", 128, QStringLiteral("Next picture"), int(Glyph::Next),
                             nextPictureAction_);
    zoomInButton_ =
        toolButton(toolBar_, "zoomInButton", 180, QStringLiteral("Zoom In"), int(Glyph::ZoomIn), zoomInAction_);
    zoomOutButton_ =
        toolButton(toolBar_, "zoomOutButton", 216, QStringLiteral("Zoom Out"), int(Glyph::ZoomOut), zoomOutAction_);
    // handler is a member-function pointer, captured by value and called on this when the button
    // is clicked.
    const auto click = [this](QToolButton* b, void (MainWindow::*handler)()) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); });
    };
    click(openButton_, &MainWindow::openFile);
    click(exportButton_, &MainWindow::exportPicture);
    click(previousButton_, &MainWindow::showPreviousPicture);
    click(nextButton_, &MainWindow::showNextPicture);
    click(zoomInButton_, &MainWindow::zoomIn);
    click(zoomOutButton_, &MainWindow::zoomOut);
    // Two 2 px sunken vertical lines, at the same height as the buttons.
    for (auto [name, x] : {std::pair{"fileDivider", 84}, std::pair{"stepDivider", 172}}) {
        auto* bevel = new QFrame(toolBar_);
        bevel->setObjectName(QString::fromLatin1(name));
        bevel->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        bevel->setGeometry(x, 2, 2, kButtonSize);
    }
}

// The panel is filled black so any area the picture does not cover shows black. Both the panel and
// the picture view send their events through eventFilter. The view starts at the panel's origin,
// sized to the viewer's current picture.
void MainWindow::createPanel(QWidget* parent)
{
    picturePanel_ = new QWidget(parent);
    picturePanel_->setObjectName(QStringLiteral("picturePanel"));
    QPalette black = picturePanel_->palette();
    black.setColor(QPalette::Window, Qt::black);
    picturePanel_->setPalette(black);
    picturePanel_->setAutoFillBackground(true);
    picturePanel_->installEventFilter(this);

    pictureView_ = new PictureView(picturePanel_);
    pictureView_->setObjectName(QStringLiteral("pictureView"));
    pictureView_->setGeometry(0, 0, viewer_.picture().width, viewer_.picture().height);
    pictureView_->installEventFilter(this);
    // With CustomContextMenu, a right click emits customContextMenuRequested instead of the
    // default handling, so the lambda below decides where the menu goes.
    pictureView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pictureView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu takes the pointer, so a drag its button started ends here.
        guarded(this, [this] { endPan(); });
        // The menu opens centred on the pointer.
        const QPoint at = pictureView_->mapToGlobal(pos);
        // pos is in the view's coordinates, so it is mapped to global ones before the menu is
        // moved left by half its hinted width. For example, with the pointer at global (500, 300)
        // and a hint width of 200, the menu opens at (400, 300).
        contextMenu_->popup(at - QPoint(contextMenu_->sizeHint().width() / 2, 0));
    });

    // A child of the panel beside the picture view, hidden until updateStatus finds reason to show
    // it.
    statusOverlay_ = new ShadowLabel(picturePanel_);
    statusOverlay_->setObjectName(QStringLiteral("statusOverlay"));
    statusOverlay_->setFont(windowFont());
    statusOverlay_->hide();
}

// Four labels at x = 4, 56, 108 and 180 on a fixed-height bar. updateStatus fills in their texts.
void MainWindow::createStatusLine(QWidget* parent)
{
    statusLine_ = new QFrame(parent);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusLine_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLine_->setFixedHeight(kStatusLineHeight);
    QPalette pal = statusLine_->palette();
    pal.setColor(QPalette::Window, kActiveBorder);
    pal.setColor(QPalette::WindowText, Qt::black);
    statusLine_->setPalette(pal);
    statusLine_->setAutoFillBackground(true);
    auto label = [this](const char* name, int x) {
        auto* l = new QLabel(statusLine_);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(windowFont());
        l->move(x, 6);
        return l;
    };
    widthLabel_ = label("widthLabel", 4);
    heightLabel_ = label("heightLabel", 56);
    zoomXLabel_ = label("zoomXLabel", 108);
    zoomYLabel_ = label("zoomYLabel", 180);
}

// The central widget holds the tool bar, picture panel and status line, so its size is the client
// size without the menu bar.
int MainWindow::clientWidth() const { return centralWidget()->width(); }

int MainWindow::clientHeight() const { return centralWidget()->height(); }

// The outer size is the client size plus the menu bar's height, or plus nothing while the bar is
// hidden. heightForWidth gives -1 for a bar with no height-for-width, so the size hint is used
// then. For example, a 512×400 client under a 22 px bar gives a 512×422 window. Until the
// borderless mode has been used, the size is fixed so the user cannot drag it. After that, the
// limits are cleared before a plain resize.
void MainWindow::setClientSize(int width, int height)
{
    int menuHeight = 0;
    if (!menuBar()->isHidden()) {
        menuHeight = menuBar()->heightForWidth(width);
        if (menuHeight < 0)
            menuHeight = menuBar()->sizeHint().height();
    }
    const QSize outer(width, height + menuHeight);
    if (resizableFrame_) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(outer);
    } else {
        setFixedSize(outer);
    }
    // Lay the children out now, so sizes read back at once, shown or not.
    layout()->activate();
    centralWidget()->layout()->activate();
    if (pictureFitted_)
        layFittedPicture();
}

// Fills the four read-outs from the drawn size and the picture's own size. adjustSize widens each
// label to its new text. The hint shows only while no screen is loaded and no picture was given.
// The overlay shows only without window chrome (borderless or full screen), with Show Status
// checked and a screen loaded; otherwise it is hidden.
void MainWindow::updateStatus()
{
    const QSize shown = shownPictureSize();
    const StatusTexts t = statusTexts(shown.width(), shown.height(), viewer_.pictureSize());
    widthLabel_->setText(QString::fromStdString(t.dx));
    heightLabel_->setText(QString::fromStdString(t.dy));
    zoomXLabel_->setText(QString::fromStdString(t.zoomX));
    zoomYLabel_->setText(QString::fromStdString(t.zoomY));
    for (QLabel* l : {widthLabel_, heightLabel_, zoomXLabel_, zoomYLabel_})
        l->adjustSize();
    const bool empty = !viewer_.screenLoaded() && !pictureGiven_;
    pictureView_->setHint(empty ? QStringLiteral("Open a screen with F3, or drop one here") : QString());
    const bool chromeless = borderlessAction_->isChecked() || fullScreenShown();
    if (chromeless && statusOverlayAction_->isChecked() && viewer_.screenLoaded()) {
        // A long name loses its middle, so that both its ends and the sizes show.
        const QFontMetrics metrics(font());
        const OverlayParts parts = overlayParts(viewer_.currentEntry(), shown.width(), shown.height());
        const QString before = QString::fromStdString(parts.before);
        const QString after = QString::fromStdString(parts.after);
        // The room left for the name is the panel's width minus the margin and the fixed parts. It
        // is clamped at 0 so elidedText never gets a negative width. For example, a 512 px panel
        // with 170 px taken by the margin and fixed parts leaves 342 px for the name.
        const int room = picturePanel_->width() - kOverlayMargin - metrics.horizontalAdvance(before + after);
        const QString text =
            before + metrics.elidedText(displayText(parts.name), Qt::ElideMiddle, std::max(room, 0)) + after;
        const int w = metrics.horizontalAdvance(text);
        statusOverlay_->setText(text);
        // Centred on the window's outer width and placed kOverlayRise above the panel's bottom.
        // raise() puts it above the picture view, its sibling.
        statusOverlay_->move((frameGeometry().width() - w) / 2, picturePanel_->height() - kOverlayRise);
        statusOverlay_->raise();
        statusOverlay_->show();
    } else {
        statusOverlay_->hide();
    }
}

// Does nothing until a name is known. The room is the window's width less kCaptionReserve, but
// never below kCaptionMinimum, so a narrow window still shows some of the name.
void MainWindow::showCaption()
{
    if (captionName_.isEmpty())
        return;
    // Title bars cut a long title at its end, where a name tells its
    // entries apart: the middle goes instead, to fit the window's width.
    const QFontMetrics metrics(QApplication::font());
    const int room = std::max(width() - kCaptionReserve, kCaptionMinimum);
    const QString caption =
        QStringLiteral("Pixwell - [") + metrics.elidedText(captionName_, Qt::ElideMiddle, room) + QLatin1Char(']');
    setWindowTitle(caption);
    setApplicationTitle(caption);
}

// The new state is the opposite of the current mark, and the mark is set to it.
void MainWindow::toggleToolBar()
{
    const bool visible = !showToolBarAction_->isChecked();
    showToolBarAction_->setChecked(visible);
    // Full screen shows no bars; the choice applies when it is left.
    if (fullScreenShown()) {
        beforeFullScreen_.toolBar = visible;
        return;
    }
    // The window changes by the bar's own height, so the picture keeps its size.
    const int h = clientHeight();
    toolBar_->setVisible(visible);
    setClientSize(clientWidth(), visible ? h + kToolBarHeight : h - kToolBarHeight);
}

// Works as toggleToolBar does, with the status line's height.
void MainWindow::toggleStatusLine()
{
    const bool visible = !showStatusLineAction_->isChecked();
    showStatusLineAction_->setChecked(visible);
    if (fullScreenShown()) {
        beforeFullScreen_.statusLine = visible;
        return;
    }
    const int h = clientHeight();
    statusLine_->setVisible(visible);
    setClientSize(clientWidth(), visible ? h + kStatusLineHeight : h - kStatusLineHeight);
}

// Only the mark changes here; updateStatus decides whether the overlay shows.
void MainWindow::toggleStatusOverlay()
{
    statusOverlayAction_->setChecked(!statusOverlayAction_->isChecked());
    updateStatus();
}

// The client size is read first, because changing the flags and hiding the menu bar change the
// outer size; it is set again at the end. Clearing centringPending_ stops recentreWhenFramed from
// moving a window whose frame has just changed. Setting resizableFrame_ makes setClientSize resize
// from now on instead of fixing the size.
void MainWindow::applyFrame(bool borderless)
{
    const QSize client(clientWidth(), clientHeight());
    // No title bar but a sizing frame; from the first switch on the window
    // can be resized by its frame. Where Qt draws the title bar (Wayland) it
    // leaves it out only for a window without any frame.
    const Qt::WindowFlags noTitle =
        Qt::Window | Qt::CustomizeWindowHint | (onWayland() ? Qt::FramelessWindowHint : Qt::WindowFlags());
    const Qt::WindowFlags flags = borderless ? noTitle : Qt::Window;
    if (QWindow* native = windowHandle()) {
        // Changed on the native window in place: setWindowFlags() would hide
        // and show it, and the window manager would place it anew (each
        // round trip a little further down and to the right).
        overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
    centringPending_ = false;
    resizableFrame_ = true;
    menuBar()->setHidden(borderless);
    setClientSize(client.width(), client.height());
}

// Entering the mode remembers which bars showed, then hides both and clears their marks.
// borderlessClientSize may give no size; when it gives one, the client takes it and the picture
// moves to the panel's origin. Leaving the mode restores the bars only after a command-line start,
// and std::exchange clears that flag so this happens once.
void MainWindow::toggleBorderless()
{
    leaveFullScreen();
    borderlessAction_->setChecked(!borderlessAction_->isChecked());
    const bool borderless = borderlessAction_->isChecked();
    if (borderless) {
        barsBeforeBorderless_ = {showToolBarAction_->isChecked(), showStatusLineAction_->isChecked()};
        statusLine_->hide();
        showStatusLineAction_->setChecked(false);
        toolBar_->hide();
        showToolBarAction_->setChecked(false);
    }
    applyFrame(borderless);
    if (const auto size = borderlessClientSize(viewer_.zoomFactor(), viewer_.pictureSize(), pictureDeviceRatio())) {
        setClientSize(size->width, size->height);
        pictureView_->move(0, 0);
    }
    // Left after a command-line start, the window looks as it did before
    // it: the bars that were shown come back, and the picture keeps its size.
    if (!borderless && std::exchange(borderlessForCommandLine_, false)) {
        const Bars bars = barsBeforeBorderless_;
        // For example, with both bars shown before, the client grows by kToolBarHeight +
        // kStatusLineHeight, so the panel keeps the height it had.
        const int added = (bars.toolBar ? kToolBarHeight : 0) + (bars.statusLine ? kStatusLineHeight : 0);
        toolBar_->setVisible(bars.toolBar);
        showToolBarAction_->setChecked(bars.toolBar);
        statusLine_->setVisible(bars.statusLine);
        showStatusLineAction_->setChecked(bars.statusLine);
        setClientSize(clientWidth(), clientHeight() + added);
    }
    // Last, because whether the overlay shows depends on the borderless mark just set.
    updateStatus();
}

}  // namespace pxw
