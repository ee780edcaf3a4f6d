#include "core/settings/SettingsFile.h"

#include "core/platform/FileRead.h"
#include "core/platform/FileWrite.h"
#include "core/platform/IntegerText.h"
#include "core/platform/PlatformError.h"
#include "core/sheet/SheetLayout.h"
#include "core/view/Zoom.h"

#include <algorithm>
#include <cerrno>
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

    bool hasMore() const { return pos_ < text_.size(); }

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

// The key text of a line: what comes before its first "=" (the search from
// the second character, as settingValue does).
std::string_view settingKey(std::string_view line)
{
    const std::size_t eq = line.find('=', 1);
    return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

// Reads the lines after line 35 by their key text; unknown lines are left
// alone, so files of later versions load too.
ContactSheetSettings readAddedLines(LineReader& lines)
{
    ContactSheetSettings sheet;
    while (lines.hasMore()) {
        const std::string_view line = lines.next();
        const std::string_view key = settingKey(line);
        if (key == "Contact Sheet")
            sheet.open = settingValue(line) == 1;
        else if (key == "Contact Sheet Left")
            sheet.left = settingValue(line);
        else if (key == "Contact Sheet Top")
            sheet.top = settingValue(line);
        else if (key == "Contact Sheet Width")
            sheet.width = std::max(0, settingValue(line));
        else if (key == "Contact Sheet Height")
            sheet.height = std::max(0, settingValue(line));
        else if (key == "Contact Sheet Scale")
            sheet.scale = validSheetScale(settingValue(line));
    }
    return sheet;
}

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
    const ContactSheetSettings& sheet = state.contactSheet;
    addSetting(out, "Contact Sheet", sheet.open ? 1 : 0);
    addSetting(out, "Contact Sheet Left", sheet.left);
    addSetting(out, "Contact Sheet Top", sheet.top);
    addSetting(out, "Contact Sheet Width", sheet.width);
    addSetting(out, "Contact Sheet Height", sheet.height);
    addSetting(out, "Contact Sheet Scale", validSheetScale(sheet.scale));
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
    target.setContactSheet(readAddedLines(lines));
}

} // namespace pxw
