#include "core/settings/SettingsFile.h"

#include "core/platform/FileRead.h"
#include "core/platform/FileWrite.h"
#include "core/platform/IntegerText.h"
#include "core/platform/PlatformError.h"
#include "core/sheet/SheetLayout.h"
#include "core/view/Zoom.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace pxw {
namespace {

// The file is a few hundred bytes; anything beyond this cannot hold lines
// that are ever read, so the cap only guards against reading a huge file.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;

// Hands out the lines of the file as a text-mode reader sees them: CR ends a
// line and swallows a following LF, a lone LF stays in the line, Ctrl+Z ends
// the file, and past the end every line is empty.
class LineReader {
public:
    explicit LineReader(const std::vector<std::uint8_t>& bytes)
        : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size())
    {
        if (const std::size_t mark = text_.find(kEndOfFileMark); mark != std::string_view::npos)
            text_ = text_.substr(0, mark);
    }

    std::string_view next()
    {
        if (pos_ >= text_.size())
            return {};
        const std::size_t end = text_.find(kCarriageReturn, pos_);
        if (end == std::string_view::npos) {
            const std::string_view line = text_.substr(pos_);
            pos_ = text_.size();
            return line;
        }
        const std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (pos_ < text_.size() && text_[pos_] == kLineFeed)
            ++pos_;
        return line;
    }

    // True once every line has been handed out.
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool fileIsMissing(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

void addLine(std::string& out, std::string_view line)
{
    out += line;
    out += "\r\n";
}

void addSetting(std::string& out, std::string_view key, long long value)
{
    out += key;
    out += '=';
    out += std::to_string(value);
    out += "\r\n";
}

// The keys of the lines added after line 35, in the order they are written.
constexpr std::string_view kExportScaleKey = "Export Scale";
constexpr std::string_view kContactSheetKey = "Contact Sheet";
constexpr std::string_view kContactSheetLeftKey = "Contact Sheet Left";
constexpr std::string_view kContactSheetTopKey = "Contact Sheet Top";
constexpr std::string_view kContactSheetWidthKey = "Contact Sheet Width";
constexpr std::string_view kContactSheetHeightKey = "Contact Sheet Height";
constexpr std::string_view kContactSheetScaleKey = "Contact Sheet Scale";
constexpr std::string_view kUlaPlusPaletteKey = "ULA+ Palette";
constexpr std::string_view kExportFolderKey = "Export Folder";

// The value text of an added line when it is key's ("Key=value"), else nothing.
std::optional<std::string_view> addedLineValue(std::string_view line, std::string_view key)
{
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

// The contact sheet's lines, gathered so that the window gets its place,
// size and scale at once.
struct ContactSheetLines {
    ContactSheetSettings sheet;
    bool found = false;
};

// Applies one line after line 35 when its key is known; others are left
// alone, so a file from a later version still loads. The contact sheet's
// lines go into sheet, which loadSettings hands over after the last line.
void applyAddedLine(std::string_view line, SettingsTarget& target, ContactSheetLines& sheet)
{
    if (const auto v = addedLineValue(line, kExportScaleKey)) {
        target.setExportScale(std::clamp<std::int32_t>(strToInt(*v), 1, 8));
        return;
    }
    if (const auto v = addedLineValue(line, kUlaPlusPaletteKey)) {
        target.setUlaPlusPalette(strToInt(*v) == 1);
        return;
    }
    if (const auto v = addedLineValue(line, kExportFolderKey)) {
        if (!v->empty())
            target.setExportFolder(std::string(*v));
        return;
    }
    const struct {
        std::string_view key;
        void (*apply)(ContactSheetSettings&, std::int32_t);
    } sheetLines[] = {
        {kContactSheetKey, [](ContactSheetSettings& c, std::int32_t n) { c.open = n == 1; }},
        {kContactSheetLeftKey, [](ContactSheetSettings& c, std::int32_t n) { c.left = n; }},
        {kContactSheetTopKey, [](ContactSheetSettings& c, std::int32_t n) { c.top = n; }},
        {kContactSheetWidthKey, [](ContactSheetSettings& c, std::int32_t n) { c.width = std::max(0, n); }},
        {kContactSheetHeightKey, [](ContactSheetSettings& c, std::int32_t n) { c.height = std::max(0, n); }},
        {kContactSheetScaleKey, [](ContactSheetSettings& c, std::int32_t n) { c.scale = validSheetScale(n); }},
    };
    for (const auto& entry : sheetLines) {
        if (const auto v = addedLineValue(line, entry.key)) {
            entry.apply(sheet.sheet, strToInt(*v));
            sheet.found = true;
            return;
        }
    }
}

// Collects what loadSettings applies into a state.
class StateReader : public SettingsTarget {
public:
    SettingsState state;
    bool foreign = false;

    void setCenter(bool on) override { state.center = on; }
    void setWindowLeft(int left) override { state.windowLeft = left; }
    void setWindowTop(int top) override { state.windowTop = top; }
    void setShowToolBar(bool on) override { state.showToolBar = on; }
    void setShowStatusLine(bool on) override { state.showStatusLine = on; }
    void setShowFileList(bool on) override { state.showFileList = on; }
    void setShowStatus(bool on) override { state.showStatus = on; }
    void setZoomFactor(double zoom) override { state.zoomFactor = zoom; }
    void setScale100() override { state.windowScale = 1; }
    void setScale200() override { state.windowScale = 2; }
    void maximize() override { state.windowScale = 3; }
    void setBorderlessChecked(bool on) override { state.borderless = on; }
    void toggleBorderless() override { state.borderless = !state.borderless; }
    void setColors(bool on) override { state.colors = on; }
    void setBrightness(bool on) override { state.brightness = on; }
    void setFlash(bool on) override { state.flash = on; }
    void setInverse(bool on) override { state.inverse = on; }
    void setAutoSlideShow(bool on) override { state.autoSlideShow = on; }
    void setInterval(std::uint32_t ms) override { state.interval = ms; }
    void setPaletteEntry(int index, std::uint32_t value) override { setPaletteColorValue(state.palette, index, value); }
    void setExportScale(int scale) override { state.exportScale = scale; }
    void setContactSheet(const ContactSheetSettings& sheet) override { state.contactSheet = sheet; }
    void setUlaPlusPalette(bool on) override { state.ulaPlusPalette = on; }
    void setExportFolder(const std::string& folder) override { state.exportFolder = folder; }
    void writeSettings() override { foreign = true; }
};

} // namespace

std::int32_t settingValue(std::string_view line)
{
    // The search starts at the second character, so a line beginning with
    // "=" only counts a later one.
    const std::size_t eq = line.find('=', 1);
    if (eq == std::string_view::npos)
        return -1;
    return strToInt(line.substr(eq + 1));
}

std::string settingsText(const SettingsState& state)
{
    std::string out;
    addLine(out, kSettingsFirstLine);
    addLine(out, "");
    addSetting(out, "Center Window", state.center ? 1 : 0);
    addSetting(out, "Window Left", state.windowLeft);
    addSetting(out, "Window Top", state.windowTop);
    addSetting(out, "Show Tools Bar", state.showToolBar ? 1 : 0);
    addSetting(out, "Show Status Line", state.showStatusLine ? 1 : 0);
    addSetting(out, "Show File List", state.showFileList ? 1 : 0);
    addSetting(out, "Show Status In Without Caption Mode", state.showStatus ? 1 : 0);
    addSetting(out, "Zoom Value", roundHalfEven(state.zoomFactor * 100));
    addSetting(out, "Window Scale", state.windowScale);
    addSetting(out, "Caption", state.borderless ? 0 : 1);
    addSetting(out, "Colors", state.colors ? 1 : 0);
    addSetting(out, "Brightness", state.brightness ? 1 : 0);
    addSetting(out, "Flash", state.flash ? 1 : 0);
    addSetting(out, "Inverse", state.inverse ? 1 : 0);
    addSetting(out, "Auto SlideShow", state.autoSlideShow ? 1 : 0);
    // The reader takes a negative value as its bit pattern and refuses one
    // beyond 32 signed bits, so an interval above 2147483647 (from a negative
    // value read earlier) is written as that pattern: 4294967295 as -1.
    addSetting(out, "Interval", static_cast<std::int32_t>(state.interval));
    addLine(out, "Palette:");
    for (int k = 0; k < kPaletteEntries; ++k)
        addLine(out, std::to_string(paletteColorValue(state.palette, k)));
    // Lines added after the fixed 35, one per option.
    addSetting(out, kExportScaleKey, state.exportScale);
    const ContactSheetSettings& sheet = state.contactSheet;
    addSetting(out, kContactSheetKey, sheet.open ? 1 : 0);
    addSetting(out, kContactSheetLeftKey, sheet.left);
    addSetting(out, kContactSheetTopKey, sheet.top);
    addSetting(out, kContactSheetWidthKey, std::max(0, sheet.width));
    addSetting(out, kContactSheetHeightKey, std::max(0, sheet.height));
    addSetting(out, kContactSheetScaleKey, validSheetScale(sheet.scale));
    addSetting(out, kUlaPlusPaletteKey, state.ulaPlusPalette ? 1 : 0);
    // A CR would end the line and a Ctrl+Z the file as they are read back:
    // such a folder is not kept.
    const bool keepable = state.exportFolder.find_first_of("\r\x1A") == std::string::npos;
    addLine(out, std::string(kExportFolderKey) + "=" + (keepable ? state.exportFolder : std::string()));
    return out;
}

void writeSettingsFile(const std::string& path, const SettingsState& state)
{
    const std::string text = settingsText(state);
    writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void loadSettings(const std::string& path, SettingsTarget& target)
{
    if (fileIsMissing(path)) {
        target.writeSettings();
        return;
    }
    // Reading everything first closes the file before any line is applied,
    // whatever happens while applying.
    const std::vector<std::uint8_t> bytes = readFilePrefix(path, kMaxSettingsBytes);
    LineReader lines(bytes);

    if (lines.next() != kSettingsFirstLine) {
        target.writeSettings();
        return;
    }
    lines.next();

    // Each line is applied before the next is read, so a bad value stops
    // the load with the earlier settings already in effect.
    const auto value = [&lines] { return settingValue(lines.next()); };
    target.setCenter(value() == 1);
    target.setWindowLeft(value());
    target.setWindowTop(value());
    target.setShowToolBar(value() == 1);
    target.setShowStatusLine(value() == 1);
    target.setShowFileList(value() == 1);
    target.setShowStatus(value() == 1);
    target.setZoomFactor(value() / 100.0);
    switch (value()) {
    case 1: target.setScale100(); break;
    case 2: target.setScale200(); break;
    case 3: target.maximize(); break;
    default: break;
    }
    // Leaving the borderless mode is done by unchecking alone; entering it
    // needs the click that also rearranges the window.
    const bool borderless = value() == 0;
    target.setBorderlessChecked(false);
    if (borderless)
        target.toggleBorderless();
    target.setColors(value() == 1);
    target.setBrightness(value() == 1);
    target.setFlash(value() == 1);
    target.setInverse(value() == 1);
    target.setAutoSlideShow(value() == 1);
    // Zero would stop the slide show timer from ever firing, so it falls
    // back to the default; a negative value is taken as its bit pattern.
    const std::int32_t interval = value();
    target.setInterval(interval != 0 ? static_cast<std::uint32_t>(interval) : 5000u);

    lines.next(); // "Palette:"
    for (int k = 0; k < kPaletteEntries; ++k) {
        const std::int32_t color = strToInt(lines.next());
        target.setPaletteEntry(k, static_cast<std::uint32_t>(color) & 0xFFFFFFu);
    }

    ContactSheetLines sheet;
    while (!lines.atEnd())
        applyAddedLine(lines.next(), target, sheet);
    if (sheet.found)
        target.setContactSheet(sheet.sheet);
}

SettingsState readSettingsState(const std::string& path)
{
    if (fileIsMissing(path))
        throw PlatformError::fileNotFound();
    StateReader reader;
    loadSettings(path, reader);
    if (reader.foreign)
        throw PlatformError("Not a Pixwell settings file: " + path);
    return reader.state;
}

} // namespace pxw
