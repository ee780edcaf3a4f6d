// The main window's side of the settings file: the state it writes, and the
// reader that applies the file to the window line by line.
#include "ui/mainwindow/MainWindow.h"

#include "core/platform/PlatformError.h"
#include "core/settings/SettingsLocation.h"
#include "ui/platform/Guard.h"
#include "ui/platform/ShadowLabel.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

namespace pxw {

// Each line goes to the viewer state or to the widgets that show it. The
// window scale and borderless lines run the window's own commands, as they
// rearrange it with the bars the earlier lines set.
class MainWindow::SettingsReader : public SettingsTarget {
public:
    explicit SettingsReader(MainWindow& window) : w_(window) {}

    void setCenter(bool on) override { w_.centerWindowAction_->setChecked(on); }
    void setWindowLeft(int left) override { w_.savedPosition_.setX(left); }
    void setWindowTop(int top) override
    {
        w_.savedPosition_.setY(top);
        w_.moveToSavedPosition();
    }
    void setShowToolBar(bool on) override
    {
        w_.showToolBarAction_->setChecked(on);
        w_.toolBar_->setVisible(on);
    }
    void setShowStatusLine(bool on) override
    {
        w_.showStatusLineAction_->setChecked(on);
        w_.statusLine_->setVisible(on);
    }
    void setShowFileList(bool on) override { w_.showFileListAction_->setChecked(on); }
    void setShowStatus(bool on) override
    {
        w_.statusOverlayAction_->setChecked(on);
        w_.statusOverlay_->setVisible(on);
    }
    void setZoomFactor(double zoom) override { w_.viewer_.setZoomFactor(zoom); }
    void setScale100() override { w_.setScale100(); }
    void setScale200() override { w_.setScale200(); }
    void maximize() override { w_.maximize(); }
    void setBorderlessChecked(bool on) override { w_.borderlessAction_->setChecked(on); }
    void toggleBorderless() override { w_.toggleBorderless(); }
    void setColors(bool on) override { w_.viewer_.setColorsMark(on); }
    void setBrightness(bool on) override
    {
        w_.viewer_.setBrightness(on);
        w_.showSwitches();
    }
    void setFlash(bool on) override
    {
        w_.viewer_.setFlash(on);
        w_.showSwitches();
    }
    void setInverse(bool on) override
    {
        w_.viewer_.setInverse(on);
        w_.showSwitches();
    }
    void setAutoSlideShow(bool on) override { w_.autoSlideShowAction_->setChecked(on); }
    void setInterval(std::uint32_t ms) override { w_.slideShowTimer_->setInterval(ms); }
    void setPaletteEntry(int index, std::uint32_t value) override { w_.viewer_.setPaletteColor(index, value); }
    void setExportScale(int scale) override { w_.setExportScale(scale); }
    void setUlaPlusPalette(bool on) override
    {
        w_.viewer_.setOwnPalette(on);
        w_.showSwitches();
    }
    void setExportFolder(const std::string& folder) override { w_.viewer_.setExportFolder(folder); }
    void setContactSheet(const ContactSheetSettings& settings) override
    {
        w_.viewer_.setContactSheetSettings(settings);
        w_.contactSheetAction_->setChecked(settings.open);
    }
    void writeSettings() override { w_.writeSettings(); }

private:
    MainWindow& w_;
};

void MainWindow::moveToSavedPosition()
{
    savedPositionUnusable_ = onWayland() || !topEdgeOnScreen(QRect(savedPosition_, frameGeometry().size()));
    if (!savedPositionUnusable_)
        move(savedPosition_);
}

void MainWindow::readSettings()
{
    SettingsReader reader(*this);
    loadSettings(settingsPath_, reader);
}

void MainWindow::writeSettings()
{
    // A failure names the settings file, whose place the user may not know.
    const auto write = [this] {
        try {
            createSettingsFolder(settingsPath_);
            writeSettingsFile(settingsPath_, settingsState());
        } catch (const std::exception& e) {
            throw PlatformError::ofFile(settingsPath_, e.what());
        }
    };
    // The first-run file could not be written (a folder the user may not
    // write): say so once, and let start-up still show the user's file.
    if (readingSettingsAtStart_)
        guarded(this, write);
    else
        write();
}

SettingsState MainWindow::settingsState() const
{
    SettingsState s;
    s.center = centerWindowAction_->isChecked();
    // Full screen is left out: the window is written where it was before it.
    const QPoint at = fullScreenShown()                                        ? beforeFullScreen_.framePosition
                      : onWayland() || !topEdgeOnScreen(frameGeometry()) ? savedPosition_
                                                                           : pos();
    s.windowLeft = at.x();
    s.windowTop = at.y();
    s.showToolBar = showToolBarAction_->isChecked();
    s.showStatusLine = showStatusLineAction_->isChecked();
    s.showFileList = showFileListAction_->isChecked();
    s.showStatus = statusOverlayAction_->isChecked();
    s.zoomFactor = viewer_.zoomFactor();
    s.windowScale = scale100Action_->isChecked() ? 1 : scale200Action_->isChecked() ? 2 : 3;
    s.borderless = borderlessAction_->isChecked();
    // A file opened from the command line shows borderless, but the next
    // plain start must look like the one before it.
    if (s.borderless && borderlessForCommandLine_) {
        s.borderless = false;
        s.showToolBar = barsBeforeBorderless_.toolBar;
        s.showStatusLine = barsBeforeBorderless_.statusLine;
    }
    s.colors = viewer_.colorsMark();
    s.brightness = viewer_.displayOptions().brightness;
    s.flash = viewer_.flash();
    s.inverse = viewer_.displayOptions().inverse;
    s.ulaPlusPalette = viewer_.displayOptions().ownPalette;
    s.autoSlideShow = autoSlideShowAction_->isChecked();
    s.interval = slideShowTimer_->interval();
    s.palette = viewer_.palette();
    s.exportScale = exportScale();
    s.exportFolder = viewer_.exportFolder();
    s.contactSheet =
        windows_.contactSheetWindow ? windows_.contactSheetWindow->settings() : viewer_.contactSheetSettings();
    s.contactSheet.open = contactSheetAction_->isChecked();
    return s;
}

}  // namespace pxw
