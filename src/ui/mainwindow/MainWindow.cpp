// The main window's life: construction, the start-up and shut-down
// sequences, the display switches and opening the other windows.
#include "ui/mainwindow/MainWindow.h"

#include "ui/filelist/FileListWindow.h"
#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/mainwindow/MainWindowMetrics.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/sheet/ContactSheetWindow.h"
#include "ui/platform/Application.h"
#include "ui/platform/Dialogs.h"
#include "ui/platform/Glyphs.h"
#include "ui/platform/Guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

namespace pxw {

using namespace metrics;

MainWindow::MainWindow(std::string firstArgument, std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), firstArgument_(std::move(firstArgument)), settingsPath_(std::move(settingsPath))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Pixwell"));
    setToolTip(QStringLiteral("Pixwell"));
    setFont(windowFont());
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    createToolBar(client);
    createPanel(client);
    createStatusLine(client);
    column->addWidget(toolBar);
    column->addWidget(picturePanel, 1);
    column->addWidget(statusLine);
    setCentralWidget(client);
    createMenus();

    flashTimer = new Timer(500, this);
    flashTimer->setObjectName(QStringLiteral("flashTimer"));
    deferredLoadTimer = new Timer(50, this);
    deferredLoadTimer->setObjectName(QStringLiteral("deferredLoadTimer"));
    slideShowTimer = new Timer(5000, this);
    slideShowTimer->setObjectName(QStringLiteral("slideShowTimer"));
    connect(flashTimer, &Timer::timeout, this, [this] { guarded(this, [this] { flashTick(); }); });
    connect(deferredLoadTimer, &Timer::timeout, this, [this] { guarded(this, [this] { runDeferredLoads(); }); });
    connect(slideShowTimer, &Timer::timeout, this, [this] { guarded(this, [this] { slideShowTick(); }); });

    guarded(this, [this] { startUp(); });
}

MainWindow::~MainWindow()
{
    guarded(this, [this] { shutDown(); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

void MainWindow::startUp()
{
    setWindowIcon(applicationIcon());
    QApplication::setWindowIcon(windowIcon());
    setClientSize(shownPicture.width, kToolBarHeight + shownPicture.height + kStatusLineHeight);
    flashPhase = 0;
    screenLoaded = false;
    renderPicture();
    resetPalette();
    pendingReload = false;
    panning = false;
    {
        readingSettingsAtStart_ = true;
        struct EndOfReading {
            bool& flag;
            ~EndOfReading() { flag = false; }
        } endOfReading{readingSettingsAtStart_};
        readSettings();
    }
    if (maximizedAction->isChecked())
        maximize();
    if (!firstArgument_.empty()) {
        borderlessAction->setChecked(false);
        toggleBorderless();
        pendingCommandLineLoad = true;
        currentEntry = firstArgument_;
    } else {
        pendingCommandLineLoad = false;
    }
    if (centerWindowAction->isChecked()) {
        centreOnScreen();
        // The frame a window manager adds is known only once it has framed
        // the shown window (recentreWhenFramed).
        centringPending_ = knownFrame().isNull();
    }
    updateStatus();
}

void MainWindow::shutDown() { writeSettings(); }

void MainWindow::resetPalette() { palette = defaultPalette(); }

void MainWindow::toggleColor()
{
    colorAction->setChecked(!colorAction->isChecked());
    renderPicture();
}

void MainWindow::toggleBrightness()
{
    brightnessAction->setChecked(!brightnessAction->isChecked());
    renderPicture();
}

void MainWindow::toggleInverse()
{
    inverseAction->setChecked(!inverseAction->isChecked());
    renderPicture();
}

void MainWindow::toggleFlash() { flashAction->setChecked(!flashAction->isChecked()); }

void MainWindow::flashTick()
{
    if (flashAction->isChecked() && colorAction->isChecked()) {
        flashPhase ^= 1;
        renderPicture();
    }
}

void MainWindow::toggleFileList()
{
    showFileListAction->setChecked(!showFileListAction->isChecked());
    windows_.fileListWindow->setVisible(showFileListAction->isChecked());
}

void MainWindow::clearFileList()
{
    windows_.fileListWindow->entries->change([](EntryList& l) { l.clear(); });
    windows_.fileListWindow->showCount();
}

void MainWindow::toggleContactSheet()
{
    contactSheetAction->setChecked(!contactSheetAction->isChecked());
    windows_.contactSheetWindow->setVisible(contactSheetAction->isChecked());
}

void MainWindow::exitProgram() { close(); }

void MainWindow::showAbout() { dialogs().showModal(windows_.aboutDialog); }

void MainWindow::showHelp() { dialogs().showModal(windows_.helpWindow); }

void MainWindow::tunePalette()
{
    dialogs().showModal(windows_.paletteDialog);
    renderPicture();
    updateStatus();
}

void MainWindow::registerFileTypes() {}

}  // namespace pxw
