// The main window: the picture with its tool bar and status line, the menus,
// the three timers, and the screen state the whole program shares.
#pragma once

#include "core/export/PictureExport.h"
#include "core/formats/StandardScreen.h"
#include "core/screen/Palette.h"
#include "core/settings/SettingsFile.h"
#include "core/sources/FolderNames.h"
#include "core/view/Zoom.h"
#include "ui/platform/PictureView.h"
#include "ui/platform/ShadowLabel.h"
#include "ui/platform/Timer.h"

#include <QImage>
#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace pxw {

class FileListWindow;
class ContactSheetWindow;
class AboutDialog;
class PaletteDialog;
class HelpWindow;
class IntervalDialog;
class JpegQualityDialog;

// The program's other windows, which the main window opens. They are created
// after the main window, so it must not use them while it is being created.
struct OtherWindows {
    FileListWindow* fileListWindow = nullptr;
    AboutDialog* aboutDialog = nullptr;
    PaletteDialog* paletteDialog = nullptr;
    HelpWindow* helpWindow = nullptr;
    IntervalDialog* intervalDialog = nullptr;
    JpegQualityDialog* jpegQualityDialog = nullptr;
    ContactSheetWindow* contactSheetWindow = nullptr;
};

class MainWindow : public QMainWindow, public SettingsTarget {
    Q_OBJECT
public:
    // Builds the window and runs its start-up sequence. firstArgument is the
    // program's first command-line argument ("" when there is none);
    // settingsPath is where the settings file lives.
    MainWindow(std::string firstArgument, std::string settingsPath, QWidget* parent = nullptr);
    // Runs the shut-down sequence: the settings file is written.
    ~MainWindow() override;

    void setOtherWindows(const OtherWindows& windows) { windows_ = windows; }

    // The area below the menu bar: tool bar, picture panel and status line.
    int clientWidth() const;
    int clientHeight() const;
    void setClientSize(int width, int height);

    // Shared state owned by the main window.
    Picture shownPicture = blankScreen();  // the picture of currentEntry, or a blank screen
    Palette palette{};
    std::uint8_t flashPhase = 0;
    std::string currentEntry;  // bytes, as paths and catalogue names are
    int currentIndex = 0;
    double zoomFactor = 1.0;
    bool panning = false;
    bool showToolTips = true;  // tool tips of the tool bar buttons
    bool screenLoaded = false;
    bool pendingCommandLineLoad = false;
    bool pendingReload = false;
    // The contact sheet window's settings as read, and as it left them when
    // it was destroyed.
    ContactSheetSettings contactSheetSettings;

    // Menus and their actions; a check mark is the option it names.
    QMenu* fileMenu;
    QAction* openAction;
    QAction* exportAction;
    QMenu* exportScaleMenu;
    QActionGroup* exportScaleGroup;
    QAction* exportScaleActions[8];  // 1x .. 8x, radio items
    QAction* copyAction;             // Ctrl+C: the picture to the clipboard
    QAction* exitAction;
    QMenu* toolsMenu;
    QMenu* colorsMenu;
    QAction* colorAction;
    QAction* brightnessAction;
    QAction* flashAction;
    QAction* inverseAction;
    QAction* tunePaletteAction;
    QAction* registerFileTypesAction;
    QAction* shortcutsAction;
    QMenu* slideShowMenu;
    QAction* nextPictureAction;
    QAction* previousPictureAction;
    QAction* autoSlideShowAction;
    QAction* setupIntervalAction;
    QMenu* windowMenu;
    QAction* zoomInAction;
    QAction* zoomOutAction;
    QAction* scale100Action;
    QAction* scale200Action;
    QAction* maximizedAction;
    QActionGroup* windowScaleGroup;
    QAction* borderlessAction;
    QAction* statusOverlayAction;
    QAction* showToolBarAction;
    QAction* showStatusLineAction;
    QAction* centerWindowAction;
    QAction* showFileListAction;
    QAction* clearFileListAction;
    QAction* contactSheetAction;
    QMenu* helpMenu;
    QAction* helpAction;
    QAction* aboutAction;

    // The picture's right-click menu.
    QMenu* contextMenu;
    QAction* contextZoomInAction;
    QAction* contextZoomOutAction;
    QAction* contextScale100Action;
    QAction* contextScale200Action;
    QAction* contextMaximizeAction;

    QFrame* toolBar;
    QToolButton* openButton;
    QToolButton* exportButton;
    QToolButton* previousButton;
    QToolButton* nextButton;
    QToolButton* zoomInButton;
    QToolButton* zoomOutButton;
    QWidget* picturePanel;
    PictureView* pictureView;
    ShadowLabel* statusOverlay;  // the file name and size over the picture in the borderless mode
    QFrame* statusLine;
    QLabel* widthLabel;
    QLabel* heightLabel;
    QLabel* zoomXLabel;
    QLabel* zoomYLabel;

    Timer* flashTimer;         // flips the flash phase
    Timer* deferredLoadTimer;  // loads the command-line file and the entry a list double-click picked
    Timer* slideShowTimer;     // steps to the next picture while the slide show is on

    // Start-up and shut-down sequences (MainWindow.cpp).
    void startUp();
    void shutDown();

    // Display switches and the other windows (MainWindow.cpp).
    void toggleColor();
    void toggleBrightness();
    void toggleFlash();
    void toggleInverse();
    void flashTick();
    void resetPalette();
    void tunePalette();
    void toggleFileList();
    void clearFileList();
    void toggleContactSheet();
    void showHelp();
    void showAbout();
    void registerFileTypes();
    void exitProgram();

    // Window chrome and status display (MainWindowChrome.cpp).
    void updateStatus();
    void toggleToolBar();
    void toggleStatusLine();
    void toggleStatusOverlay();
    void toggleBorderless() override;

    // The picture: drawing, zoom, window scales, centring, panning (MainWindowView.cpp).
    void renderPicture();
    DisplayOptions displayOptions() const;
    // The size of the picture shown, in its own pixels.
    Size pictureSize() const { return {shownPicture.width, shownPicture.height}; }
    void zoomIn();
    void zoomOut();
    void applyZoom();
    void setScale100() override;
    void setScale200() override;
    void maximize() override;
    void toggleCentering();
    void startPan(int x, int y);
    void continuePan(int x, int y);
    void endPan();
    bool pictureFitted() const { return pictureFitted_; }

    // Opening, loading and stepping through the list (MainWindowNavigation.cpp).
    void openFile();
    // How a plain file that openPath shows is named: as its folder's list
    // spells it (a pick in the open dialog, a drop), or as it was given (the
    // command line).
    enum class ShownName { AsListed, AsGiven };
    // Opens path as the open dialog's choice is opened: a container lists
    // its entries and its first screen is shown, a screen file its folder.
    void openPath(const std::string& path, ShownName name = ShownName::AsListed);
    // Adds every path to the file list (a container's entries, a screen file
    // itself) without changing the picture shown.
    void addToFileList(const std::vector<std::string>& paths);
    // Opens one dropped file as openPath does, or adds several to the list.
    void openDroppedFiles(const std::vector<std::string>& paths);
    void loadCurrentEntry();
    void listFolder(const std::string& path);
    std::string listTrdCatalogue(const std::string& path);
    std::string listSclCatalogue(const std::string& path);
    std::string listContainer(const std::string& path);
    std::string listSource(const std::string& path);
    void runDeferredLoads();
    void showNextPicture();
    void showPreviousPicture();
    void slideShowTick();
    void toggleSlideShow();
    void showIntervalDialog();

    // Export and the clipboard (MainWindowExport.cpp).
    void exportPicture();
    void copyPicture();
    // The checked "Export scale" item: 1..8.
    int exportScale() const;
    void setExportScale(int scale) override;
    // The screen as shown now, for the export path.
    ExportSource exportSource() const;

    // The settings file (MainWindowSettings.cpp).
    void readSettings();
    void writeSettings() override;
    SettingsState settingsState() const;
    void setCenter(bool on) override;
    void setWindowLeft(int left) override;
    void setWindowTop(int top) override;
    void setShowToolBar(bool on) override;
    void setShowStatusLine(bool on) override;
    void setShowFileList(bool on) override;
    void setShowStatus(bool on) override;
    void setZoomFactor(double zoom) override;
    void setBorderlessChecked(bool on) override;
    void setColors(bool on) override;
    void setBrightness(bool on) override;
    void setFlash(bool on) override;
    void setInverse(bool on) override;
    void setAutoSlideShow(bool on) override;
    void setInterval(std::uint32_t ms) override;
    void setPaletteEntry(int index, std::uint32_t value) override;
    void setContactSheet(const ContactSheetSettings& settings) override;

    // The on-disk names of the folder listed last (see readEntryScreen).
    const FolderNames& folderNames() const { return folderNames_; }

signals:
    // The window has closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createMenus();
    void createToolBar(QWidget* parent);
    void createPanel(QWidget* parent);
    void createStatusLine(QWidget* parent);
    QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    QToolButton* toolButton(QWidget* bar, const char* name, int x, const QString& hint, int glyph);
    // Applies the frame of the borderless mode or the normal one.
    void applyFrame(bool borderless);

    // Puts pictureView into the fitted layout: it fills picturePanel and follows its size.
    void fitPicture();
    // The 100 % and 200 % scales.
    void applyWindowScale(QAction* item, double zoom);
    // Moves the window to the middle of its screen, by its outer size once
    // the window manager has framed it.
    void centreOnScreen();
    // Takes the zoom of the maximized window from its fitted picture.
    void takeMaximizedZoom();
    // The window's frame as the window manager drew it; none before it has
    // framed the window, or without a window manager.
    QMargins knownFrame() const;
    // Centres the window again once its frame is known, if start-up centred
    // it and it has stayed there.
    void recentreWhenFramed();

    // Runs a scan on the file list, then brings the list window's extent
    // and caption up to date.
    template <class Scan>
    auto scanIntoFileList(Scan&& scan);
    // Moves currentIndex one entry forward (+1) or back (-1), wrapping at
    // the ends, and shows that entry.
    void stepThroughList(int step);

    std::string firstArgument_;
    std::string settingsPath_;
    // While start-up reads the settings: a failed write of a first-run file
    // is reported there and start-up goes on to the command-line file.
    bool readingSettingsAtStart_ = false;
    int exportFilterIndex_ = 1;  // the save dialog keeps the filter last chosen
    OtherWindows windows_;
    // The "Colors=" line's value: a check mark of the "&Colors" submenu entry
    // that only the settings file sets and reads. The entry itself is not
    // checkable, so no empty check box is drawn beside it.
    bool colorsMenuChecked_ = false;
    bool pictureFitted_ = true;
    bool resizableFrame_ = false;  // set once the borderless mode has been used
    // The on-disk names of the folder listed last, so that loading a listed
    // (normalised) name needs no folder read.
    FolderNames folderNames_;
    // Maximizing is asked of the window manager and happens later: the zoom
    // is taken when a resize away from sizeBeforeMaximizing_ arrives.
    bool awaitingMaximizedSize_ = false;
    QSize sizeBeforeMaximizing_;
    // Where the window's client area was before it was maximized; the
    // 100 % and 200 % scales bring it back there.
    std::optional<QPoint> positionBeforeMaximizing_;
    // Start-up centred the window at centredAt_ by its size alone, as its
    // frame was not known yet.
    bool centringPending_ = false;
    QPoint centredAt_;
    Pan pan_;
    int wheelAccumulator_ = 0;
};

}  // namespace pxw
