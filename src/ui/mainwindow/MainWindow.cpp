// The main window's life: construction, the start-up and shut-down
// sequences, the display switches and opening the other windows.
#include "ui/mainwindow/MainWindow.h"

#include "ui/filelist/FileListWindow.h"
#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/help/ShortcutsDialog.h"
#include "ui/mainwindow/MainWindowMetrics.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/sheet/ContactSheetWindow.h"
#include "ui/platform/Application.h"
#include "ui/platform/Dialogs.h"
#include "ui/platform/Glyphs.h"
#include "ui/platform/Guard.h"
#include "ui/platform/TerminationSignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

namespace pxw {

using namespace metrics;

// Stacks the tool bar, picture panel and status line in one margin-free column, where only the
// panel (stretch 1) takes extra height. Then it creates the three timers, and runs startUp last so
// that every action and widget exists when the settings are applied.
MainWindow::MainWindow(std::string firstArgument, std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), firstArgument_(std::move(firstArgument)), settingsPath_(std::move(settingsPath))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Pixwell"));
    setToolTip(QStringLiteral("Pixwell"));
    setFont(windowFont());
    setAcceptDrops(true);

    // The menus first: the tool bar's tool tips name their actions' keys.
    createMenus();
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    createToolBar(client);
    createPanel(client);
    createStatusLine(client);
    column->addWidget(toolBar_);
    column->addWidget(picturePanel_, 1);
    column->addWidget(statusLine_);
    setCentralWidget(client);

    flashTimer_ = new Timer(500, this);
    flashTimer_->setObjectName(QStringLiteral("flashTimer"));
    deferredLoadTimer_ = new Timer(50, this);
    deferredLoadTimer_->setObjectName(QStringLiteral("deferredLoadTimer"));
    slideShowTimer_ = new Timer(5000, this);
    slideShowTimer_->setObjectName(QStringLiteral("slideShowTimer"));
    // Each tick runs inside guarded with this window, as startUp and shutDown do.
    connect(flashTimer_, &Timer::timeout, this, [this] { guarded(this, [this] { flashTick(); }); });
    connect(deferredLoadTimer_, &Timer::timeout, this, [this] { guarded(this, [this] { runDeferredLoads(); }); });
    connect(slideShowTimer_, &Timer::timeout, this, [this] { guarded(this, [this] { slideShowTick(); }); });

    guarded(this, [this] { startUp(); });
}

// The signal path calls shutDown directly and catches only std::exception, appending its what()
// text to the message.
MainWindow::~MainWindow()
{
    if (endedBySignal()) {
        // No one may be there to answer a box (a logout, a service stop):
        // the reason goes to standard error instead.
        try {
            shutDown();
        } catch (const std::exception& e) {
            reportAtSignalEnd("cannot write the settings file " + std::string(e.what()));
        }
        return;
    }
    guarded(this, [this] { shutDown(); });
}

// The close is always accepted, and closed is emitted after the listing is told to cancel.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // A listing running stops at its next item; the program ends once it has.
    cancelListing();
    event->accept();
    emit closed();
}

void MainWindow::startUp()
{
    setWindowIcon(applicationIcon());
    QApplication::setWindowIcon(windowIcon());
    // The client height is the picture's height plus the tool bar and status line heights. For
    // example, a 192-pixel picture with 30- and 20-pixel bars gives a height of 242.
    setClientSize(viewer_.picture().width, kToolBarHeight + viewer_.picture().height + kStatusLineHeight);
    renderPicture();
    viewer_.resetPalette();
    {
        readingSettingsAtStart_ = true;
        // The guard's destructor clears readingSettingsAtStart_ even if readSettings throws, so
        // the flag is true only while the settings are being read at start.
        struct EndOfReading {
            bool& flag;
            ~EndOfReading() { flag = false; }
        } endOfReading{readingSettingsAtStart_};
        readSettings();
    }
    // Maximizing waits until the settings have set the action's check.
    if (maximizedAction_->isChecked())
        maximize();
    if (!firstArgument_.empty()) {
        // Borderless whatever the settings said; chosen there, it stays the
        // user's choice with the bars it hid.
        const bool chosen = borderlessAction_->isChecked();
        // The bars remembered from the settings are saved here. When borderless was already
        // chosen, whatever toggleBorderless leaves in barsBeforeBorderless_ is replaced by them.
        const Bars before = barsBeforeBorderless_;
        // Unchecking first means toggleBorderless always starts from the checked-off state,
        // whatever the settings held.
        borderlessAction_->setChecked(false);
        toggleBorderless();
        if (chosen)
            barsBeforeBorderless_ = before;
        // The flag is true only when the command line, not the settings, made the window
        // borderless.
        borderlessForCommandLine_ = !chosen;
    }
    // This is called even when there is no argument, with an empty name.
    viewer_.setCommandLineFile(firstArgument_);
    if (centerWindowAction_->isChecked() || savedPositionUnusable_) {
        centreOnScreen();
        // The frame a window manager adds is known only once it has framed
        // the shown window (recentreWhenFramed).
        centringPending_ = knownFrame().isNull();
    }
    updateStatus();
}

// Both destructor paths reach this, so writing the settings is the only shut-down step.
void MainWindow::shutDown() { writeSettings(); }

void MainWindow::setPaletteColor(int index, std::uint32_t value) { viewer_.setPaletteColor(index, value); }

void MainWindow::resetPalette() { viewer_.resetPalette(); }

// Mirrors the viewer's current options into the menu checks. Colour, brightness and flash are
// enabled only while the viewer says the colours are switchable, while inverse and the own palette
// always stay enabled.
void MainWindow::showSwitches()
{
    const DisplayOptions options = viewer_.displayOptions();
    colorAction_->setChecked(options.color);
    brightnessAction_->setChecked(options.brightness);
    inverseAction_->setChecked(options.inverse);
    ulaPlusPaletteAction_->setChecked(options.ownPalette);
    flashAction_->setChecked(viewer_.flash());
    const bool switchable = viewer_.coloursSwitchable();
    colorAction_->setEnabled(switchable);
    brightnessAction_->setEnabled(switchable);
    flashAction_->setEnabled(switchable);
}

void MainWindow::toggleColor()
{
    viewer_.setColor(!viewer_.displayOptions().color);
    // The checks are refreshed after each change because the switches' state comes from the
    // viewer.
    showSwitches();
    renderPicture();
}

void MainWindow::toggleBrightness()
{
    viewer_.setBrightness(!viewer_.displayOptions().brightness);
    showSwitches();
    renderPicture();
}

void MainWindow::toggleInverse()
{
    viewer_.setInverse(!viewer_.displayOptions().inverse);
    showSwitches();
    renderPicture();
}

void MainWindow::toggleUlaPlusPalette()
{
    viewer_.setOwnPalette(!viewer_.displayOptions().ownPalette);
    showSwitches();
    renderPicture();
}

void MainWindow::toggleFlash()
{
    // Nothing is drawn here; the picture changes on later flashTick calls.
    viewer_.setFlash(!viewer_.flash());
    showSwitches();
}

void MainWindow::flashTick()
{
    // The picture is redrawn only when the viewer reports that this tick changed it.
    if (viewer_.flashTick())
        renderPicture();
}

void MainWindow::toggleFileList()
{
    // The action's check is flipped first, and the window's visibility follows it.
    showFileListAction_->setChecked(!showFileListAction_->isChecked());
    windows_.fileListWindow->setVisible(showFileListAction_->isChecked());
}

void MainWindow::clearFileList()
{
    // The entries are emptied through change, and the shown count is then refreshed.
    windows_.fileListWindow->entries->change([](EntryList& l) { l.clear(); });
    windows_.fileListWindow->showCount();
}

bool MainWindow::fileListOpen() const { return showFileListAction_->isChecked(); }

// This only unchecks the action, keeping it in step with a file list closed by other means.
void MainWindow::fileListClosed() { showFileListAction_->setChecked(false); }

void MainWindow::toggleContactSheet()
{
    contactSheetAction_->setChecked(!contactSheetAction_->isChecked());
    windows_.contactSheetWindow->setVisible(contactSheetAction_->isChecked());
}

bool MainWindow::contactSheetOpen() const { return contactSheetAction_->isChecked(); }

void MainWindow::contactSheetClosed() { contactSheetAction_->setChecked(false); }

void MainWindow::keepContactSheetSettings(const ContactSheetSettings& settings)
{
    viewer_.setContactSheetSettings(settings);
}

void MainWindow::exitProgram()
{
    // Esc stops a listing first, then leaves full screen; pressed again it
    // ends the program.
    if (cancelListing())
        return;
    if (fullScreenShown())
        toggleFullScreen();
    else
        close();
}

void MainWindow::showAbout() { dialogs().showModal(windows_.aboutDialog); }

void MainWindow::showHelp() { dialogs().showModal(windows_.helpWindow); }

void MainWindow::showKeyboardShortcuts()
{
    // The dialog is built anew on each call from the current actions, so it shows the present
    // keys, and it lives only until this method returns.
    ShortcutsDialog dialog(actions(), this);
    dialogs().showModal(&dialog);
}

void MainWindow::tunePalette()
{
    dialogs().showModal(windows_.paletteDialog);
    // After the palette dialog, the picture and status line are redrawn.
    renderPicture();
    updateStatus();
}

}  // namespace pxw
