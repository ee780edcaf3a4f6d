// The settings file of any bytes, read as start-up reads it (loadSettings
// with a target that records the calls and the state they set). A load
// either replaces a foreign file and applies nothing, stops at a value that
// is no integer, or applies every line; a state it applied must write back
// (settingsText) to a file that reads as the same calls and the same state.
#include "FuzzFolder.h"
#include "FuzzInput.h"

#include "core/platform/PlatformError.h"
#include "core/settings/SettingsFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Keeps what each call sets, as the main window keeps it in its menus, bars
// and timer; the window's own follow-ups (a scale also setting the zoom) are
// not the reader's and are left out.
class RecordingTarget : public pxw::SettingsTarget {
public:
    pxw::SettingsState state;  // starts as the window does
    Calls calls;
    bool replaced = false;

    void setCenter(bool on) override { add("center", state.center = on); }
    void setWindowLeft(int left) override { add("left", state.windowLeft = left); }
    void setWindowTop(int top) override { add("top", state.windowTop = top); }
    void setShowToolBar(bool on) override { add("toolBar", state.showToolBar = on); }
    void setShowStatusLine(bool on) override { add("statusLine", state.showStatusLine = on); }
    void setShowFileList(bool on) override { add("fileList", state.showFileList = on); }
    void setShowStatus(bool on) override { add("status", state.showStatus = on); }
    void setZoomFactor(double zoom) override
    {
        state.zoomFactor = zoom;
        calls.push_back("zoom " + std::to_string(zoom));
    }
    void setScale100() override { add("scale", state.windowScale = 1); }
    void setScale200() override { add("scale", state.windowScale = 2); }
    void maximize() override { add("scale", state.windowScale = 3); }
    void setBorderlessChecked(bool on) override { add("borderless", state.borderless = on); }
    void toggleBorderless() override { add("toggle", state.borderless = !state.borderless); }
    void setColors(bool on) override { add("colors", state.colors = on); }
    void setBrightness(bool on) override { add("brightness", state.brightness = on); }
    void setFlash(bool on) override { add("flash", state.flash = on); }
    void setInverse(bool on) override { add("inverse", state.inverse = on); }
    void setAutoSlideShow(bool on) override { add("auto", state.autoSlideShow = on); }
    void setInterval(std::uint32_t ms) override { add("interval", state.interval = ms); }
    void setPaletteEntry(int index, std::uint32_t value) override
    {
        if (index < 0 || index >= pxw::kPaletteEntries || value > 0xFFFFFFu)
            std::abort();
        pxw::setPaletteColorValue(state.palette, index, value);
        calls.push_back("palette " + std::to_string(index) + " " + std::to_string(value));
    }
    void setExportScale(int scale) override
    {
        if (scale < 1 || scale > 8)
            std::abort();
        add("exportScale", state.exportScale = scale);
    }
    void setContactSheet(const pxw::ContactSheetSettings& sheet) override
    {
        if (sheet.width < 0 || sheet.height < 0 || (sheet.scale != 1 && sheet.scale != 2 && sheet.scale != 4))
            std::abort();
        state.contactSheet = sheet;
        calls.push_back("contactSheet");
    }
    void setUlaPlusPalette(bool on) override { add("ulaPlusPalette", state.ulaPlusPalette = on); }
    void setExportFolder(const std::string& folder) override
    {
        // A line holds no CR, and the file ends at a Ctrl+Z: what is read
        // can always be written back.
        if (folder.empty() || folder.find_first_of("\r\x1A") != std::string::npos)
            std::abort();
        state.exportFolder = folder;
        calls.push_back("exportFolder " + folder);
    }
    void writeSettings() override
    {
        replaced = true;
        calls.push_back("save");
    }

private:
    void add(const char* name, long long value) { calls.push_back(name + (" " + std::to_string(value))); }
};

struct Load {
    RecordingTarget target;
    std::string error;  // empty when the load went through
};

Load load(const std::string& path)
{
    Load out;
    try {
        pxw::loadSettings(path, out.target);
    } catch (const pxw::PlatformError& e) {
        out.error = e.what();
    }
    return out;
}

bool isInvalidIntegerMessage(const std::string& message)
{
    static const std::string kEnd = "' is not a valid integer value";
    return message.size() > kEnd.size() && message.front() == '\'' && message.ends_with(kEnd);
}

// The calls without the window scale's: a scale line of another value than
// 1, 2 or 3 makes no call, and the state then writes back the scale the
// window kept.
Calls withoutScale(Calls calls)
{
    std::erase_if(calls, [](const std::string& c) { return c.starts_with("scale "); });
    return calls;
}

// The calls of the fixed lines: a file may lack the added lines (or repeat
// them), while the state written back has each once; the states compare them.
Calls fixedLineCalls(Calls calls)
{
    std::erase_if(calls,
                  [](const std::string& c) {
                      return c.starts_with("exportScale ") || c.starts_with("ulaPlusPalette ") ||
                             c.starts_with("exportFolder ") || c == "contactSheet";
                  });
    return calls;
}

FuzzFolder& folder()
{
    static FuzzFolder f("settings");
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An input that does not start with the first line's "I" gets the whole
    // first line put before it, so that most inputs reach the values.
    FuzzInput in(data, size);
    std::string text;
    if (size == 0 || data[0] != 'I')
        text = std::string(pxw::kSettingsFirstLine) + "\r\n";
    const auto bytes = in.rest();
    text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    FuzzFolder& files = folder();
    files.clear();
    const std::string path = files.write("pxw.ini", {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    const Load first = load(path);
    if (first.target.replaced) {
        // A foreign file is replaced before anything is applied.
        if (first.target.calls != Calls{"save"} || !first.error.empty())
            std::abort();
        return 0;
    }
    if (!first.error.empty()) {
        if (!isInvalidIntegerMessage(first.error))
            std::abort();
        return 0;
    }

    const std::string written = pxw::settingsText(first.target.state);
    const std::string again = files.write("again.ini", {reinterpret_cast<const std::uint8_t*>(written.data()),
                                                        written.size()});
    const Load second = load(again);
    if (!second.error.empty() || second.target.replaced || second.target.state != first.target.state ||
        withoutScale(fixedLineCalls(second.target.calls)) != withoutScale(fixedLineCalls(first.target.calls)) ||
        second.target.calls.size() != withoutScale(second.target.calls).size() + 1)
        std::abort();
    // The written file is a fixed point: it writes back to itself.
    if (pxw::settingsText(second.target.state) != written)
        std::abort();
    return 0;
}
