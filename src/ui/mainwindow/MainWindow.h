// The main window: the picture with its tool bar and status line, the menus
// and the three timers, presenting the viewer state the whole program shares.
#pragma once

#include "core/settings/SettingsFile.h"
#include "core/sources/FolderNames.h"
#include "core/sources/ListingProgress.h"
#include "core/view/ViewerState.h"
#include "core/view/Zoom.h"
#include "ui/platform/PictureView.h"
#include "ui/platform/ShadowLabel.h"
#include "ui/platform/Timer.h"

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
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

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up sequence. firstArgument is the
    // program's first command-line argument ("" when there is none);
    // settingsPath is where the settings file lives.
    MainWindow(std::string firstArgument, std::string settingsPath, QWidget* parent = nullptr);
    // Runs the shut-down sequence: the settings file is written.
    ~MainWindow() override;

    void setOtherWindows(const OtherWindows& windows) { windows_ = windows; }

    // What the window shows and how: entry, picture, colours, switches, zoom.
    const ViewerState& viewer() const { return viewer_; }

    // The area below the menu bar: tool bar, picture panel and status line.
    int clientWidth() const;
    int clientHeight() const;
    void setClientSize(int width, int height);
    // Whether the picture fills the picture panel (a window scale) rather
    // than lying in it at the zoom factor.
    bool pictureFitted() const { return pictureFitted_; }

    // How a plain file that openPath shows is named: as its folder's list
    // spells it (a pick in the open dialog, a drop), or as it was given (the
    // command line).
    enum class ShownName { AsListed, AsGiven };
    // Opens path as the open dialog's choice is opened: a container lists
    // its entries and its first screen is shown, a screen file its folder.
    // The listing runs off the window's thread (listOffThread) and this
    // returns once it has ended and its result is shown; a cancelled one
    // keeps what it listed. Refused while another listing runs.
    void openPath(const std::string& path, ShownName name = ShownName::AsListed);
    // Adds every path to the file list (a container's entries, a screen file
    // itself) without changing the picture shown, listing as openPath does.
    void addToFileList(const std::vector<std::string>& paths);
    // Whether a listing is running off the window's thread.
    bool listing() const { return listing_ != nullptr; }
    // Shows picture in place of the current entry's, with the switches as
    // they are.
    void showPicture(Picture picture);

    // For the file list window: the entry at index of the list is shown at
    // the next tick of the deferred-load timer, as a double-click asks.
    void pickEntry(int index);
    // For the file list window: the entry at index was removed from the
    // list; the current entry keeps its place (see ViewerState::entryRemoved).
    void fileListEntryRemoved(int index);
    // For the palette dialog: one entry of the palette, or all back to the
    // default; the picture is drawn again when the dialog closes.
    void setPaletteColor(int index, std::uint32_t value);
    void resetPalette();
    // Whether the "Show File List" and "Contact sheet" items are checked;
    // closing those windows unchecks them.
    bool fileListOpen() const;
    void fileListClosed();
    bool contactSheetOpen() const;
    void contactSheetClosed();
    // What the contact sheet window leaves behind when it is destroyed, for
    // the settings file.
    void keepContactSheetSettings(const ContactSheetSettings& settings);
    // The timer of the slide show, whose interval the interval dialog sets.
    Timer* slideShowTimer() const { return slideShowTimer_; }

    // The on-disk names of the folder listed last (see readEntryPicture).
    const FolderNames& folderNames() const { return folderNames_; }
    // What the settings file is written from.
    SettingsState settingsState() const;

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
    // Applies the settings file's lines to the window as reading it asks.
    class SettingsReader;
    friend class SettingsReader;

    // Start-up and shut-down sequences (MainWindow.cpp).
    void startUp();
    void shutDown();

    // Display switches and the other windows (MainWindow.cpp).
    void toggleColor();
    void toggleBrightness();
    void toggleFlash();
    void toggleInverse();
    void toggleUlaPlusPalette();
    void flashTick();
    // Brings the check marks and the enabled state of Color, Brightness,
    // Flash and Inverse in line with the viewer's switches.
    void showSwitches();
    void tunePalette();
    void toggleFileList();
    void clearFileList();
    void toggleContactSheet();
    void showHelp();
    void showAbout();
    void exitProgram();

    // Window chrome and status display (MainWindowChrome.cpp).
    void createMenus();
    // The picture's right-click menu.
    void createContextMenu();
    // Each action to its command.
    void connectActions();
    // The keys every image viewer shares, added beside the menu keys.
    void addCommonKeys();
    void createToolBar(QWidget* parent);
    void createPanel(QWidget* parent);
    void createStatusLine(QWidget* parent);
    QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    // An action of the window alone (no menu entry), found by name like the menus' own.
    QAction* windowAction(const char* name, const QString& caption, const QList<QKeySequence>& shortcuts);
    // A tool bar button; its tool tip names the keys of action, which does the same.
    QToolButton* toolButton(QWidget* bar, const char* name, int x, const QString& hint, int glyph,
                            const QAction* action);
    void updateStatus();
    void toggleToolBar();
    void toggleStatusLine();
    void toggleStatusOverlay();
    void toggleBorderless();
    // Applies the frame of the borderless mode or the normal one.
    void applyFrame(bool borderless);
    // The window caption for the current entry's name, its middle elided
    // to fit the window's width.
    void showCaption();
    // Full screen: the picture centred on black at a whole scale; the menus
    // and bars come back as they were when it is left.
    void toggleFullScreen();
    bool fullScreenShown() const { return fullScreenAction_->isChecked(); }
    // The window scales and the borderless mode leave full screen first.
    void leaveFullScreen();
    void showKeyboardShortcuts();

    // The picture: drawing, zoom, window scales, centring, panning (MainWindowView.cpp).
    void renderPicture();
    void zoomIn();
    void zoomOut();
    void applyZoom();
    void setScale100();
    void setScale200();
    void maximize();
    void toggleCentering();
    void startPan(int x, int y);
    void continuePan(int x, int y);
    void endPan();
    // Puts pictureView_ into the fitted layout: it fills picturePanel_ and follows its size.
    void fitPicture();
    // Lays the fitted picture over the whole panel: at the whole device scale
    // of the 100 % or 200 % scale while the panel has that scale's size,
    // stretched to the panel otherwise (maximized, or resized by the user).
    void layFittedPicture();
    // The display's device pixels a logical pixel, where the picture is shown.
    double pictureDeviceRatio() const;
    // The picture's size as drawn, in logical pixels (rounded), for the
    // status line and overlay.
    QSize shownPictureSize() const;
    // The 100 % and 200 % scales.
    void applyWindowScale(QAction* item, double zoom);
    // Moves the window to the middle of its screen, by its outer size once
    // the window manager has framed it.
    void centreOnScreen();
    // Moves a window that has grown past an edge of its screen back onto
    // it, up and to the left as far as needed.
    void keepOnScreen();
    // Moves the window to the place the settings file gave, when the window
    // system applies places and its top edge is on a screen there.
    void moveToSavedPosition();
    // Takes the zoom of the maximized window from its fitted picture.
    void takeMaximizedZoom();
    // After a picture of another size than before came: the 100 % or 200 %
    // scale sizes the window for it again, the maximized window takes its
    // zoom anew, and a zoom the user chose keeps its factor, centred anew.
    void followPictureSize(Size before);
    // The window's frame as the window manager drew it; none before it has
    // framed the window, or without a window manager.
    QMargins knownFrame() const;
    // Centres the window again once its frame is known, if start-up centred
    // it and it has stayed there.
    void recentreWhenFramed();

    // Opening, loading and stepping through the list (MainWindowNavigation.cpp).
    void openFile();
    // Opens one dropped file as openPath does, or adds several to the list.
    void openDroppedFiles(const std::vector<std::string>& paths);
    void loadCurrentEntry();
    // Runs work (a listing of what path names) on a thread of its own while
    // the window keeps answering; a progress dialog shows the count after
    // half a second, and its Cancel button or Esc stops the listing at its
    // next item. Once work has ended, finish(whole) takes its result on the
    // window's thread (whole false when it was cancelled), its listing
    // warnings gone to this thread's collector first; returns after that.
    // What work throws is thrown here instead of running finish. A modal
    // window opened meanwhile (Help) runs an event loop of its own above the
    // listing's, which cannot end before it: the listing then ends, and
    // finish runs, from inside that loop, errors shown in the error box.
    void listOffThread(const std::string& path, const std::function<void()>& work,
                       const std::function<void(bool whole)>& finish);
    // Asks the listing running, if any, to stop; false when none runs.
    bool cancelListing();
    void runDeferredLoads();
    void showNextPicture();
    void showPreviousPicture();
    void showFirstPicture();
    void showLastPicture();
    // Shows the entry at index of the file list (nothing for an empty list).
    void showEntryAt(int index);
    void slideShowTick();
    void toggleSlideShow();
    void showIntervalDialog();
    // Runs a scan on the file list, then brings the list window's extent
    // and caption up to date.
    template <class Scan>
    auto scanIntoFileList(Scan&& scan);
    // Moves the current index one entry forward (+1) or back (-1), wrapping
    // at the ends, and shows that entry.
    void stepThroughList(int step);

    // Export and the clipboard (MainWindowExport.cpp).
    void exportPicture();
    void copyPicture();
    // The checked "Export scale" item: 1..8.
    int exportScale() const;
    void setExportScale(int scale);

    // The settings file (MainWindowSettings.cpp).
    void readSettings();
    void writeSettings();

    ViewerState viewer_;

    // Menus and their actions; a check mark shows the option it names.
    QMenu* fileMenu_;
    QAction* openAction_;
    QAction* exportAction_;
    QMenu* exportScaleMenu_;
    QActionGroup* exportScaleGroup_;
    QAction* exportScaleActions_[8];  // 1x .. 8x, radio items
    QAction* copyAction_;             // Ctrl+C: the picture to the clipboard
    QAction* exitAction_;
    QAction* quitAction_;  // Ctrl+Q: ends the program also in full screen
    QMenu* toolsMenu_;
    QMenu* colorsMenu_;
    QAction* colorAction_;
    QAction* brightnessAction_;
    QAction* flashAction_;
    QAction* inverseAction_;
    QAction* ulaPlusPaletteAction_;
    QAction* tunePaletteAction_;
    QAction* shortcutsAction_;
    QMenu* slideShowMenu_;
    QAction* nextPictureAction_;
    QAction* previousPictureAction_;
    QAction* firstPictureAction_;
    QAction* lastPictureAction_;
    QAction* autoSlideShowAction_;
    QAction* setupIntervalAction_;
    QMenu* windowMenu_;
    QAction* zoomInAction_;
    QAction* zoomOutAction_;
    QAction* scale100Action_ = nullptr;
    QAction* scale200Action_ = nullptr;
    QAction* maximizedAction_;
    QActionGroup* windowScaleGroup_;
    QAction* borderlessAction_;
    QAction* statusOverlayAction_;
    QAction* showToolBarAction_;
    QAction* showStatusLineAction_;
    QAction* centerWindowAction_;
    QAction* showFileListAction_;
    QAction* clearFileListAction_;
    QAction* contactSheetAction_;
    QAction* fullScreenAction_;
    QMenu* helpMenu_;
    QAction* helpAction_;
    QAction* keyboardShortcutsAction_;
    QAction* aboutAction_;

    // The picture's right-click menu.
    QMenu* contextMenu_;
    QAction* contextZoomInAction_;
    QAction* contextZoomOutAction_;
    QAction* contextScale100Action_;
    QAction* contextScale200Action_;
    QAction* contextMaximizeAction_;

    QFrame* toolBar_;
    QToolButton* openButton_;
    QToolButton* exportButton_;
    QToolButton* previousButton_;
    QToolButton* nextButton_;
    QToolButton* zoomInButton_;
    QToolButton* zoomOutButton_;
    QWidget* picturePanel_;
    PictureView* pictureView_;
    ShadowLabel* statusOverlay_;  // the file name and size over the picture in the borderless mode
    QFrame* statusLine_;
    QLabel* widthLabel_;
    QLabel* heightLabel_;
    QLabel* zoomXLabel_;
    QLabel* zoomYLabel_;

    Timer* flashTimer_;         // flips the flash phase
    Timer* deferredLoadTimer_;  // loads the command-line file and the entry a list double-click picked
    Timer* slideShowTimer_;     // steps to the next picture while the slide show is on

    std::string firstArgument_;
    std::string settingsPath_;
    // While start-up reads the settings: a failed write of a first-run file
    // is reported there and start-up goes on to the command-line file.
    bool readingSettingsAtStart_ = false;
    int exportFilterIndex_ = 1;  // the save dialog keeps the filter last chosen
    OtherWindows windows_;
    bool pictureFitted_ = true;
    bool resizableFrame_ = false;  // set once the borderless mode has been used
    // The bars shown before the borderless mode began.
    struct Bars {
        bool toolBar = true;
        bool statusLine = true;
    };
    Bars barsBeforeBorderless_;
    // The borderless mode a file on the command line began: it is not the
    // user's choice, so the settings file keeps what it had, and leaving it
    // brings the bars back.
    bool borderlessForCommandLine_ = false;
    // What full screen hides and brings back when it is left.
    struct BeforeFullScreen {
        bool menuBar = true;
        bool toolBar = true;
        bool statusLine = true;
        QPoint position;       // the client area's place
        QPoint framePosition;  // the window's, frame included
    };
    BeforeFullScreen beforeFullScreen_;
    // A picture was given to show (showPicture): the empty window's hint goes.
    bool pictureGiven_ = false;
    // The name the caption shows, before eliding.
    QString captionName_;
    // The on-disk names of the folder listed last, so that loading a listed
    // (normalised) name needs no folder read.
    FolderNames folderNames_;
    // The listing running off the window's thread, while one runs.
    ListingProgress* listing_ = nullptr;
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
    // The place the settings file gave; written back when the window's own
    // cannot be known (Wayland) or lies off every screen. Start-up centres
    // the window when that place is unusable.
    QPoint savedPosition_;
    bool savedPositionUnusable_ = false;
    Pan pan_;
    int wheelAccumulator_ = 0;
    int zoomWheelAccumulator_ = 0;  // Ctrl+wheel
};

}  // namespace pxw
