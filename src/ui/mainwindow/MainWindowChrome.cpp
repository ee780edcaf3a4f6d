// The main window's chrome: menus, tool bar, picture panel and status line,
// the client size arithmetic, the bars, the borderless mode and the status
// read-outs.
#include "ui/mainwindow/MainWindow.h"

#include "core/sources/Entry.h"
#include "core/view/StatusText.h"
#include "ui/filelist/EntryListModel.h"
#include "ui/mainwindow/MainWindowMetrics.h"
#include "ui/platform/Actions.h"
#include "ui/platform/Application.h"
#include "ui/platform/Glyphs.h"
#include "ui/platform/Guard.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWindow>

namespace pxw {

using namespace metrics;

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

void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("bar"));

    auto check = [](QAction* a, bool checked) {
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    auto separator = [this](QMenu* m, const char* name, bool enabled) {
        QAction* s = m->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
        s->setEnabled(enabled);
        s->setParent(this);
    };

    fileMenu = bar->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fileMenu->menuAction()->setStatusTip(QStringLiteral("Open, Export files..."));
    fileMenu->menuAction()->setToolTip(QStringLiteral("Open, Export files..."));
    openAction = menuItem(fileMenu, "openAction", QStringLiteral("&Open..."), Qt::Key_F3);
    exportAction = menuItem(fileMenu, "exportAction", QStringLiteral("&Export to...    "), Qt::Key_F2);
    // The scale of every export and of the picture Ctrl+C copies.
    exportScaleMenu = fileMenu->addMenu(QStringLiteral("Export &scale"));
    exportScaleMenu->setObjectName(QStringLiteral("exportScaleMenu"));
    exportScaleGroup = new QActionGroup(this);
    exportScaleGroup->setExclusive(true);
    for (int k = 1; k <= 8; ++k) {
        QAction* a = exportScaleMenu->addAction(QStringLiteral("&%1x").arg(k));
        a->setObjectName(QStringLiteral("exportScale%1Action").arg(k));
        a->setCheckable(true);
        a->setChecked(k == 1);
        a->setData(k);
        exportScaleGroup->addAction(a);
        exportScaleActions[k - 1] = a;
    }
    // Ctrl+C is a key of the window alone; the menus stay as they were.
    copyAction = new QAction(QStringLiteral("Copy picture"), this);
    copyAction->setObjectName(QStringLiteral("copyAction"));
    copyAction->setShortcut(QKeySequence::Copy);
    addAction(copyAction);
    separator(fileMenu, "fileSeparator", false);
    exitAction = menuItem(fileMenu, "exitAction", QStringLiteral("E&xit"), Qt::Key_Escape);

    toolsMenu = bar->addMenu(QStringLiteral("&Tools"));
    toolsMenu->setObjectName(QStringLiteral("toolsMenu"));
    colorsMenu = toolsMenu->addMenu(QStringLiteral("&Colors"));
    colorsMenu->setObjectName(QStringLiteral("colorsMenu"));
    colorAction = check(menuItem(colorsMenu, "colorAction", QStringLiteral("C&olor"), Qt::Key_C), true);
    brightnessAction = check(menuItem(colorsMenu, "brightnessAction", QStringLiteral("&Brightness"), Qt::Key_B), true);
    flashAction = check(menuItem(colorsMenu, "flashAction", QStringLiteral("&Flash"), Qt::Key_F), false);
    inverseAction = check(menuItem(colorsMenu, "inverseAction", QStringLiteral("&Inverse"), Qt::Key_I), false);
    tunePaletteAction = menuItem(colorsMenu, "tunePaletteAction", QStringLiteral("Tune &Palette..."));
    separator(toolsMenu, "toolsSeparator", false);
    registerFileTypesAction = menuItem(toolsMenu, "registerFileTypesAction", QStringLiteral("&Register file types..."));
    shortcutsAction = menuItem(toolsMenu, "shortcutsAction", QStringLiteral("S&hortcuts..."));
    shortcutsAction->setEnabled(false);

    slideShowMenu = bar->addMenu(QStringLiteral("&Slide show"));
    slideShowMenu->setObjectName(QStringLiteral("slideShowMenu"));
    nextPictureAction =
        menuItem(slideShowMenu, "nextPictureAction", QStringLiteral("&Next picture    "), Qt::Key_Space);
    previousPictureAction =
        menuItem(slideShowMenu, "previousPictureAction", QStringLiteral("&Prv picture"), Qt::Key_Backspace);
    autoSlideShowAction = check(menuItem(slideShowMenu, "autoSlideShowAction", QStringLiteral("Auto")), false);
    setupIntervalAction = menuItem(slideShowMenu, "setupIntervalAction", QStringLiteral("Setup Interval..."));

    windowMenu = bar->addMenu(QStringLiteral("&Window"));
    windowMenu->setObjectName(QStringLiteral("windowMenu"));
    zoomInAction = menuItem(windowMenu, "zoomInAction", QStringLiteral("Zoom &in"), Qt::Key_Period);
    zoomOutAction = menuItem(windowMenu, "zoomOutAction", QStringLiteral("Zoom &out"), Qt::Key_Comma);
    windowScaleGroup = new QActionGroup(this);
    windowScaleGroup->setExclusive(true);
    scale100Action = check(menuItem(windowMenu, "scale100Action", QStringLiteral("&100%"), Qt::Key_1), true);
    scale200Action = check(menuItem(windowMenu, "scale200Action", QStringLiteral("&200%"), Qt::Key_2), false);
    maximizedAction = check(menuItem(windowMenu, "maximizedAction", QStringLiteral("&Maximized"), Qt::Key_3), false);
    for (QAction* a : {scale100Action, scale200Action, maximizedAction})
        windowScaleGroup->addAction(a);
    borderlessAction =
        check(menuItem(windowMenu, "borderlessAction", QStringLiteral("&Without Caption"), Qt::Key_4), false);
    statusOverlayAction =
        check(menuItem(windowMenu, "statusOverlayAction", QStringLiteral("&Show Status"), Qt::Key_F4), false);
    separator(windowMenu, "barsSeparator", false);
    showToolBarAction = check(menuItem(windowMenu, "showToolBarAction", QStringLiteral("Show &tool bar")), true);
    showStatusLineAction =
        check(menuItem(windowMenu, "showStatusLineAction", QStringLiteral("Show &status bar")), true);
    centerWindowAction = check(menuItem(windowMenu, "centerWindowAction", QStringLiteral("Center WIndow")), true);
    separator(windowMenu, "fileListSeparator", true);
    showFileListAction =
        check(menuItem(windowMenu, "showFileListAction", QStringLiteral("Show File List"), Qt::Key_F5), false);
    clearFileListAction = menuItem(windowMenu, "clearFileListAction", QStringLiteral("Clear File List"), Qt::Key_F6);
    contactSheetAction =
        check(menuItem(windowMenu, "contactSheetAction", QStringLiteral("Contact sheet"), Qt::Key_F7), false);

    helpMenu = bar->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpAction = menuItem(helpMenu, "helpAction", QStringLiteral("Help"), Qt::Key_F1);
    aboutAction = menuItem(helpMenu, "aboutAction", QStringLiteral("&About   "), QKeySequence(Qt::ALT | Qt::Key_F1));

    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    auto popupItem = [this](const char* name, const QString& caption) {
        QAction* a = contextMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    contextZoomInAction = popupItem("contextZoomInAction", QStringLiteral("Zoom in..."));
    contextZoomOutAction = popupItem("contextZoomOutAction", QStringLiteral("Zoom out..."));
    contextScale100Action = popupItem("contextScale100Action", QStringLiteral("100%"));
    contextScale200Action = popupItem("contextScale200Action", QStringLiteral("200%"));
    contextMaximizeAction = popupItem("contextMaximizeAction", QStringLiteral("Full screen..."));

    onTriggered(openAction, this, [this] { openFile(); });
    onTriggered(exportAction, this, [this] { exportPicture(); });
    onTriggered(copyAction, this, [this] { copyPicture(); });
    onTriggered(exitAction, this, [this] { exitProgram(); });
    onTriggered(nextPictureAction, this, [this] { showNextPicture(); });
    onTriggered(previousPictureAction, this, [this] { showPreviousPicture(); });
    onTriggered(autoSlideShowAction, this, [this] { toggleSlideShow(); });
    onTriggered(setupIntervalAction, this, [this] { showIntervalDialog(); });
    for (QAction* a : {zoomInAction, contextZoomInAction})
        onTriggered(a, this, [this] { zoomIn(); });
    for (QAction* a : {zoomOutAction, contextZoomOutAction})
        onTriggered(a, this, [this] { zoomOut(); });
    for (QAction* a : {scale100Action, contextScale100Action})
        onTriggered(a, this, [this] { setScale100(); });
    for (QAction* a : {scale200Action, contextScale200Action})
        onTriggered(a, this, [this] { setScale200(); });
    for (QAction* a : {maximizedAction, contextMaximizeAction})
        onTriggered(a, this, [this] { maximize(); });
    onTriggered(borderlessAction, this, [this] { toggleBorderless(); });
    onTriggered(statusOverlayAction, this, [this] { toggleStatusOverlay(); });
    onTriggered(showToolBarAction, this, [this] { toggleToolBar(); });
    onTriggered(showStatusLineAction, this, [this] { toggleStatusLine(); });
    onTriggered(centerWindowAction, this, [this] { toggleCentering(); });
    onTriggered(colorAction, this, [this] { toggleColor(); });
    onTriggered(brightnessAction, this, [this] { toggleBrightness(); });
    onTriggered(flashAction, this, [this] { toggleFlash(); });
    onTriggered(inverseAction, this, [this] { toggleInverse(); });
    onTriggered(tunePaletteAction, this, [this] { tunePalette(); });
    onTriggered(registerFileTypesAction, this, [this] { registerFileTypes(); });
    onTriggered(showFileListAction, this, [this] { toggleFileList(); });
    onTriggered(clearFileListAction, this, [this] { clearFileList(); });
    onTriggered(contactSheetAction, this, [this] { toggleContactSheet(); });
    onTriggered(helpAction, this, [this] { showHelp(); });
    onTriggered(aboutAction, this, [this] { showAbout(); });
}

QToolButton* MainWindow::toolButton(QWidget* bar, const char* name, int x, const QString& hint, int glyph)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 2, kButtonSize, kButtonSize);
    b->setIcon(toolGlyph(static_cast<Glyph>(glyph)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    b->installEventFilter(this);  // tool tips follow showToolTips
    return b;
}

void MainWindow::createToolBar(QWidget* parent)
{
    toolBar = new QFrame(parent);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    toolBar->setFixedHeight(kToolBarHeight);
    openButton = toolButton(toolBar, "openButton", 4, QStringLiteral("Open file..."), int(Glyph::Open));
    exportButton = toolButton(toolBar, "exportButton", 40, QStringLiteral("Export to..."), int(Glyph::Export));
    previousButton =
        toolButton(toolBar, "previousButton", 92, QStringLiteral("Previous picture"), int(Glyph::Previous));
    nextButton = toolButton(toolBar, "nextButton", 128, QStringLiteral("Next picture"), int(Glyph::Next));
    zoomInButton = toolButton(toolBar, "zoomInButton", 180, QStringLiteral("Zoom In"), int(Glyph::ZoomIn));
    zoomOutButton = toolButton(toolBar, "zoomOutButton", 216, QStringLiteral("Zoom Out"), int(Glyph::ZoomOut));
    const auto click = [this](QToolButton* b, void (MainWindow::*handler)()) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); });
    };
    click(openButton, &MainWindow::openFile);
    click(exportButton, &MainWindow::exportPicture);
    click(previousButton, &MainWindow::showPreviousPicture);
    click(nextButton, &MainWindow::showNextPicture);
    click(zoomInButton, &MainWindow::zoomIn);
    click(zoomOutButton, &MainWindow::zoomOut);
    for (auto [name, x] : {std::pair{"fileDivider", 84}, std::pair{"stepDivider", 172}}) {
        auto* bevel = new QFrame(toolBar);
        bevel->setObjectName(QString::fromLatin1(name));
        bevel->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        bevel->setGeometry(x, 2, 2, kButtonSize);
    }
}

void MainWindow::createPanel(QWidget* parent)
{
    picturePanel = new QWidget(parent);
    picturePanel->setObjectName(QStringLiteral("picturePanel"));
    QPalette black = picturePanel->palette();
    black.setColor(QPalette::Window, Qt::black);
    picturePanel->setPalette(black);
    picturePanel->setAutoFillBackground(true);
    picturePanel->installEventFilter(this);

    pictureView = new PictureView(picturePanel);
    pictureView->setObjectName(QStringLiteral("pictureView"));
    pictureView->setGeometry(0, 0, shownPicture.width, shownPicture.height);
    pictureView->installEventFilter(this);
    pictureView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pictureView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu takes the pointer, so a drag its button started ends here.
        guarded(this, [this] { endPan(); });
        // The menu opens centred on the pointer.
        const QPoint at = pictureView->mapToGlobal(pos);
        contextMenu->popup(at - QPoint(contextMenu->sizeHint().width() / 2, 0));
    });

    statusOverlay = new ShadowLabel(picturePanel);
    statusOverlay->setObjectName(QStringLiteral("statusOverlay"));
    statusOverlay->setFont(windowFont());
    statusOverlay->hide();
}

void MainWindow::createStatusLine(QWidget* parent)
{
    statusLine = new QFrame(parent);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLine->setFixedHeight(kStatusLineHeight);
    QPalette pal = statusLine->palette();
    pal.setColor(QPalette::Window, kActiveBorder);
    pal.setColor(QPalette::WindowText, Qt::black);
    statusLine->setPalette(pal);
    statusLine->setAutoFillBackground(true);
    auto label = [this](const char* name, int x) {
        auto* l = new QLabel(statusLine);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(windowFont());
        l->move(x, 6);
        return l;
    };
    widthLabel = label("widthLabel", 4);
    heightLabel = label("heightLabel", 56);
    zoomXLabel = label("zoomXLabel", 108);
    zoomYLabel = label("zoomYLabel", 180);
}

int MainWindow::clientWidth() const { return centralWidget()->width(); }

int MainWindow::clientHeight() const { return centralWidget()->height(); }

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
        pictureView->setGeometry(picturePanel->rect());
}

void MainWindow::updateStatus()
{
    const StatusTexts t = statusTexts(pictureView->width(), pictureView->height(), pictureSize());
    widthLabel->setText(QString::fromStdString(t.dx));
    heightLabel->setText(QString::fromStdString(t.dy));
    zoomXLabel->setText(QString::fromStdString(t.zoomX));
    zoomYLabel->setText(QString::fromStdString(t.zoomY));
    for (QLabel* l : {widthLabel, heightLabel, zoomXLabel, zoomYLabel})
        l->adjustSize();
    if (borderlessAction->isChecked() && statusOverlayAction->isChecked() && screenLoaded) {
        const QString text = displayText(overlayText(currentEntry, pictureView->width(), pictureView->height()));
        const int w = QFontMetrics(font()).horizontalAdvance(text);
        statusOverlay->setText(text);
        statusOverlay->move((frameGeometry().width() - w) / 2, picturePanel->height() - kOverlayRise);
        statusOverlay->raise();
        statusOverlay->show();
    } else {
        statusOverlay->hide();
    }
}

void MainWindow::toggleToolBar()
{
    const int h = clientHeight();
    const bool visible = toolBar->isHidden();
    toolBar->setVisible(visible);
    setClientSize(clientWidth(), visible ? h + kToolBarStep : h - kToolBarStep);
    showToolBarAction->setChecked(visible);
}

void MainWindow::toggleStatusLine()
{
    const int h = clientHeight();
    const bool visible = statusLine->isHidden();
    statusLine->setVisible(visible);
    setClientSize(clientWidth(), visible ? h + kStatusLineStep : h - kStatusLineStep);
    showStatusLineAction->setChecked(visible);
}

void MainWindow::toggleStatusOverlay()
{
    statusOverlayAction->setChecked(!statusOverlayAction->isChecked());
    updateStatus();
}

void MainWindow::applyFrame(bool borderless)
{
    const QSize client(clientWidth(), clientHeight());
    // No title bar but a sizing frame; from the first switch on the window
    // can be resized by its frame.
    const Qt::WindowFlags flags = borderless ? (Qt::Window | Qt::CustomizeWindowHint) : Qt::Window;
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

void MainWindow::toggleBorderless()
{
    borderlessAction->setChecked(!borderlessAction->isChecked());
    const bool borderless = borderlessAction->isChecked();
    if (borderless) {
        statusLine->hide();
        showStatusLineAction->setChecked(false);
        toolBar->hide();
        showToolBarAction->setChecked(false);
    }
    applyFrame(borderless);
    if (const auto size = borderlessClientSize(zoomFactor, pictureSize())) {
        setClientSize(size->width, size->height);
        pictureView->move(0, 0);
    }
    updateStatus();
}

}  // namespace pxw
