// What the main window shows and how, apart from its widgets: the current
// entry and picture, the colours and display switches, the zoom, and the
// loads waiting for the deferred-load timer.
#pragma once

#include "core/export/PictureExport.h"
#include "core/picture/Picture.h"
#include "core/screen/Palette.h"
#include "core/settings/SettingsFile.h"
#include "core/sources/EntryList.h"
#include "core/view/Zoom.h"

#include <cstdint>
#include <string>
#include <utility>

namespace pxw {

class ViewerState {
public:
    // A blank screen, the default palette, Color and Brightness on, 100 %.
    ViewerState();

    // The entry shown (bytes, as paths and catalogue names are) and its
    // index in the file list.
    const std::string& currentEntry() const { return currentEntry_; }
    int currentIndex() const { return currentIndex_; }
    void setCurrentEntry(std::string entry) { currentEntry_ = std::move(entry); }
    void setCurrentIndex(int index)
    {
        currentIndex_ = index;
        currentRemoved_ = false;
    }
    // Moves the current index step entries (+1 or -1) through list, wrapping
    // at the ends, and makes that entry current; false, with nothing
    // changed, for an empty list. An index the list no longer reaches (it
    // was cleared or cut short meanwhile) steps to its first entry forward
    // and to its last back.
    bool step(const EntryList& list, int step);
    // Makes the entry at index (inside list) current; false, with nothing
    // changed, for an empty list.
    bool goTo(const EntryList& list, int index);
    // The entry at index was removed from the file list. The current index
    // follows its entry when one before it went; when the current entry
    // itself went, the next step forward shows the entry that took its
    // place and a step back the one before it.
    void entryRemoved(int index);

    // The file named on the command line ("" for none) becomes the current
    // entry, for the first deferred load to open.
    void setCommandLineFile(const std::string& path);
    // The entry at index of list, as a double-click picks it, for the next
    // deferred load. The reload is due even when index is outside the list,
    // which throws as list.get does and leaves the current entry as it was.
    void pickEntry(const EntryList& list, int index);
    bool commandLineLoadPending() const { return commandLineLoadPending_; }
    bool reloadPending() const { return reloadPending_; }
    // True when the load was due; it is no longer due afterwards.
    bool takeCommandLineLoad() { return std::exchange(commandLineLoadPending_, false); }
    bool takeReload() { return std::exchange(reloadPending_, false); }

    // The picture of the current entry, or a blank screen.
    const Picture& picture() const { return picture_; }
    Size pictureSize() const { return {picture_.width, picture_.height}; }
    // True once a load has begun: from then on the overlay names the entry.
    bool screenLoaded() const { return screenLoaded_; }
    // A load of the current entry begins: a blank screen shows until its
    // picture is read.
    void beginLoad();
    // Shows the picture read for the current entry. A picture with colour
    // turns Color and Brightness on; one without turns them off, and they
    // and Flash cannot be switched until a picture with colour comes; nor
    // can they while a picture of fixed colours shows (with both on).
    void showLoadedPicture(Picture picture);
    // Shows picture as it is; the switches stay as they are.
    void showPicture(Picture picture) { picture_ = std::move(picture); }
    // False while the picture shown has no colours to switch.
    bool coloursSwitchable() const { return coloursSwitchable_; }

    const Palette& palette() const { return palette_; }
    // Sets palette entry index (0..15) to value, blue * 65536 + green * 256 + red.
    void setPaletteColor(int index, std::uint32_t value);
    void resetPalette() { palette_ = defaultPalette(); }

    // Color, Brightness and Inverse; and Flash, which only drives the phase.
    DisplayOptions displayOptions() const { return options_; }
    void setColor(bool on) { options_.color = on; }
    void setBrightness(bool on) { options_.brightness = on; }
    void setInverse(bool on) { options_.inverse = on; }
    // "ULA+ palette": a ULA+ screen in its own 64 colours, else as its standard screen.
    void setOwnPalette(bool on) { options_.ownPalette = on; }
    bool flash() const { return flash_; }
    void setFlash(bool on) { flash_ = on; }
    std::uint8_t flashPhase() const { return flashPhase_; }
    // One tick of the flash timer: the phase flips while Flash and Color
    // are both on. True when it flipped, so the picture must be drawn again.
    bool flashTick();

    // The picture as shown now, for the export and the clipboard.
    ExportSource exportSource() const;

    double zoomFactor() const { return zoomFactor_; }
    void setZoomFactor(double zoom) { zoomFactor_ = zoom; }
    // One zoom step; none while the picture is dragged. True when the step
    // was taken (the zoomed layout follows, even at the end of the ladder).
    bool zoomIn();
    bool zoomOut();

    // A drag of the picture; the tool bar's tool tips keep quiet meanwhile.
    // True when the drag began or ended, false when it already had.
    bool panning() const { return panning_; }
    bool startPan();
    bool endPan();
    bool showToolTips() const { return showToolTips_; }
    void setShowToolTips(bool on) { showToolTips_ = on; }

    // The "Colors=" line's value: a check mark of the "&Colors" submenu entry
    // that only the settings file sets and reads.
    bool colorsMark() const { return colorsMark_; }
    void setColorsMark(bool on) { colorsMark_ = on; }

    // The folder of the last export ("" before the first), kept in the
    // settings file; and the folder the export dialog starts in: that one,
    // else the folder of the current entry's file (for an entry inside a
    // disk image or archive, the container's folder); "" for none.
    const std::string& exportFolder() const { return exportFolder_; }
    void setExportFolder(std::string folder) { exportFolder_ = std::move(folder); }
    std::string exportStartFolder() const;

    // The contact sheet window's settings as read, and as it left them when
    // it was destroyed.
    const ContactSheetSettings& contactSheetSettings() const { return contactSheetSettings_; }
    void setContactSheetSettings(const ContactSheetSettings& settings) { contactSheetSettings_ = settings; }

private:
    std::string currentEntry_;
    int currentIndex_ = 0;
    // The current entry was removed; currentIndex_ is where it stood.
    bool currentRemoved_ = false;
    bool commandLineLoadPending_ = false;
    bool reloadPending_ = false;
    Picture picture_;
    bool screenLoaded_ = false;
    bool coloursSwitchable_ = true;
    Palette palette_ = defaultPalette();
    DisplayOptions options_;
    bool flash_ = false;
    std::uint8_t flashPhase_ = 0;
    double zoomFactor_ = 1.0;
    bool panning_ = false;
    bool showToolTips_ = true;
    bool colorsMark_ = false;
    std::string exportFolder_;
    ContactSheetSettings contactSheetSettings_;
};

}  // namespace pxw
