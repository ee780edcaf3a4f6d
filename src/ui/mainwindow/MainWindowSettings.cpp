// The main window's side of the settings file: the state it writes and the
// setters reading it calls, line by line.
#include "ui/mainwindow/MainWindow.h"

#include "core/settings/SettingsLocation.h"
#include "ui/platform/Guard.h"
#include "ui/platform/ShadowLabel.h"
#include "ui/sheet/ContactSheetWindow.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

namespace pxw {

void MainWindow::readSettings() { loadSettings(settingsPath_, *this); }

void MainWindow::writeSettings()
{
    const auto write = [this] {
        createSettingsFolder(settingsPath_);
        writeSettingsFile(settingsPath_, settingsState());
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
    s.center = centerWindowAction->isChecked();
    s.windowLeft = pos().x();
    s.windowTop = pos().y();
    s.showToolBar = showToolBarAction->isChecked();
    s.showStatusLine = showStatusLineAction->isChecked();
    s.showFileList = showFileListAction->isChecked();
    s.showStatus = statusOverlayAction->isChecked();
    s.zoomFactor = zoomFactor;
    s.windowScale = scale100Action->isChecked() ? 1 : scale200Action->isChecked() ? 2 : 3;
    s.borderless = borderlessAction->isChecked();
    s.colors = colorsMenuChecked_;
    s.brightness = brightnessAction->isChecked();
    s.flash = flashAction->isChecked();
    s.inverse = inverseAction->isChecked();
    s.autoSlideShow = autoSlideShowAction->isChecked();
    s.interval = slideShowTimer->interval();
    s.palette = palette;
    s.exportScale = exportScale();
    s.contactSheet = windows_.contactSheetWindow ? windows_.contactSheetWindow->settings() : contactSheetSettings;
    s.contactSheet.open = contactSheetAction->isChecked();
    return s;
}

void MainWindow::setCenter(bool on) { centerWindowAction->setChecked(on); }

void MainWindow::setWindowLeft(int left) { move(left, pos().y()); }

void MainWindow::setWindowTop(int top) { move(pos().x(), top); }

void MainWindow::setShowToolBar(bool on)
{
    showToolBarAction->setChecked(on);
    toolBar->setVisible(on);
}

void MainWindow::setShowStatusLine(bool on)
{
    showStatusLineAction->setChecked(on);
    statusLine->setVisible(on);
}

void MainWindow::setShowFileList(bool on) { showFileListAction->setChecked(on); }

void MainWindow::setShowStatus(bool on)
{
    statusOverlayAction->setChecked(on);
    statusOverlay->setVisible(on);
}

void MainWindow::setZoomFactor(double zoom) { zoomFactor = zoom; }

void MainWindow::setBorderlessChecked(bool on) { borderlessAction->setChecked(on); }

void MainWindow::setColors(bool on) { colorsMenuChecked_ = on; }

void MainWindow::setBrightness(bool on) { brightnessAction->setChecked(on); }

void MainWindow::setFlash(bool on) { flashAction->setChecked(on); }

void MainWindow::setInverse(bool on) { inverseAction->setChecked(on); }

void MainWindow::setAutoSlideShow(bool on) { autoSlideShowAction->setChecked(on); }

void MainWindow::setInterval(std::uint32_t ms) { slideShowTimer->setInterval(ms); }

void MainWindow::setContactSheet(const ContactSheetSettings& settings)
{
    contactSheetSettings = settings;
    contactSheetAction->setChecked(settings.open);
}

void MainWindow::setPaletteEntry(int index, std::uint32_t value) { setPaletteColorValue(palette, index, value); }

}  // namespace pxw
