/*
 * Holds the main window's viewing state apart from its widgets: the current entry and list index,
 * kept consistent through steps, jumps and removals; the pending-load flags the take calls
 * consume; and the shown picture with its colour switches, flash phase, zoom and pan. Each
 * bool-returning method gives false when it changed nothing.
 */
#include "core/view/ViewerState.h"

#include "core/formats/StandardScreen.h"
#include "core/sources/EntryNames.h"
#include "core/sources/Scans.h"

namespace pxw {

ViewerState::ViewerState() : picture_(blankScreen()) {}

bool ViewerState::step(const EntryList& list, int step)
{
    const int count = list.count();
    if (count == 0)
        return false;
    // A removed current entry stands between its two neighbours: forward
    // is the one now at its index, back the one before.
    int from = currentRemoved_ && step > 0 ? currentIndex_ - 1 : currentIndex_;
    // -1 stays valid, so a removed entry 0 steps forward to 0. An index past a shrunken list, say
    // 7 of 5 entries, restarts before the first entry or after the last.
    if (from < -1 || from >= count)
        from = step > 0 ? -1 : count;
    currentIndex_ = steppedIndex(from, step, count);
    currentRemoved_ = false;
    currentEntry_ = list.get(currentIndex_);
    return true;
}

bool ViewerState::goTo(const EntryList& list, int index)
{
    if (list.count() == 0)
        return false;
    // Read before any field changes, so a throwing get leaves the state as it was.
    currentEntry_ = list.get(index);
    currentIndex_ = index;
    currentRemoved_ = false;
    return true;
}

void ViewerState::entryRemoved(int index)
{
    if (index < 0)
        return;
    // A current index of 5 becomes 4 when entry 2 is removed; a removal after it changes nothing.
    if (index < currentIndex_)
        --currentIndex_;
    else if (index == currentIndex_)
        currentRemoved_ = true;
}

void ViewerState::setCommandLineFile(const std::string& path)
{
    // An empty path clears the flag and keeps the current entry.
    commandLineLoadPending_ = !path.empty();
    if (commandLineLoadPending_)
        currentEntry_ = path;
}

void ViewerState::pickEntry(const EntryList& list, int index)
{
    // Set first: a pick outside the list still reads the shown entry again.
    reloadPending_ = true;
    currentEntry_ = list.get(index);
    setCurrentIndex(index);
}

void ViewerState::beginLoad()
{
    screenLoaded_ = true;
    picture_ = blankScreen();
}

void ViewerState::showLoadedPicture(Picture picture)
{
    picture_ = std::move(picture);
    // Fixed colours lock the switches even though Color and Brightness come on.
    coloursSwitchable_ = picture_.hasColour && !picture_.fixedColours;
    options_.color = picture_.hasColour;
    options_.brightness = picture_.hasColour;
}

void ViewerState::setPaletteColor(int index, std::uint32_t value) { setPaletteColorValue(palette_, index, value); }

bool ViewerState::flashTick()
{
    if (!flash_ || !options_.color)
        return false;
    flashPhase_ ^= 1;
    return true;
}

std::string ViewerState::exportStartFolder() const
{
    if (!exportFolder_.empty())
        return exportFolder_;
    return std::string(folderPart(entryLabel(currentEntry_).hint));
}

ExportSource ViewerState::exportSource() const
{
    ExportSource source;
    source.picture = picture_;
    source.palette = palette_;
    source.options = options_;
    source.flashPhase = flashPhase_;
    source.flash = flash_;
    return source;
}

bool ViewerState::zoomIn()
{
    if (panning_)
        return false;
    zoomFactor_ = zoomedIn(zoomFactor_);
    return true;
}

bool ViewerState::zoomOut()
{
    if (panning_)
        return false;
    zoomFactor_ = zoomedOut(zoomFactor_);
    return true;
}

bool ViewerState::startPan()
{
    if (panning_)
        return false;
    panning_ = true;
    // endPan turns tool tips back on, whatever setShowToolTips set before.
    showToolTips_ = false;
    return true;
}

bool ViewerState::endPan()
{
    if (!panning_)
        return false;
    panning_ = false;
    showToolTips_ = true;
    return true;
}

}  // namespace pxw
