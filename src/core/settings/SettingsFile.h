// The settings file "pxw.ini": 35 CRLF lines in a fixed order, identified by
// position alone.
//
//   1  "INI File For Pixwell"            19  "Palette:"
//   2  empty                             20..35  palette entries 0..15 as
//   3  "Center Window="                          blue*65536 + green*256 + red
//   4  "Window Left="     5 "Window Top="
//   6  "Show Tools Bar="  7 "Show Status Line="  8 "Show File List="
//   9  "Show Status In Without Caption Mode="
//  10  "Zoom Value=" (zoom * 100, halves to even)
//  11  "Window Scale=" (1 100 %, 2 200 %, 3 maximized)
//  12  "Caption=" (0 borderless)          13 "Colors="
//  14  "Brightness="  15 "Flash="  16 "Inverse="  17 "Auto SlideShow="
//  18  "Interval=" (milliseconds, unsigned)
//
// Options added later are lines after line 35, "Key=value", recognised by
// their key wherever they stand there (a file without them keeps their
// defaults, so older 35-line files still load); they are written in this
// order:
//  36  "Export Scale=" (1..8, the export's nearest-neighbour scale)
//  37  "Contact Sheet=" (1 open)  38 "Contact Sheet Left="
//  39  "Contact Sheet Top="  40 "Contact Sheet Width="  41 "Contact Sheet Height="
//  42  "Contact Sheet Scale=" (4 1/4 x, 2 1/2 x, 1 1 x)
//  43  "ULA+ Palette=" (1 on: a ULA+ screen shows in its own 64 colours)
//  44  "Export Folder=" (the folder of the last export, as its bytes; empty
//      before the first, or for a folder whose name holds CR or Ctrl+Z)
#pragma once

#include "core/screen/Palette.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pxw {

inline constexpr std::string_view kSettingsFirstLine = "INI File For Pixwell";
inline constexpr int kSettingsLines = 35;  // the fixed lines; added ones follow

// The value of a key line: the integer after the first "=" found from the
// line's second character on; -1 when there is none. Throws PlatformError
// "'%s' is not a valid integer value" for a value text that is no integer
// (an empty one included).
std::int32_t settingValue(std::string_view line);

// The contact sheet window: whether it is open, its place and size, and its
// thumbnail scale divisor.
struct ContactSheetSettings {
    bool open = false;
    int left = 0;
    int top = 0;
    int width = 0;   // 0: the window's own default size
    int height = 0;
    int scale = 2;
    bool operator==(const ContactSheetSettings&) const = default;
};

// Everything the file stores, as the main window holds it.
struct SettingsState {
    bool center = true;
    int windowLeft = 0;
    int windowTop = 0;
    bool showToolBar = true;
    bool showStatusLine = true;
    bool showFileList = false;
    bool showStatus = false;
    double zoomFactor = 1.0;
    int windowScale = 1;  // 1 100 %, 2 200 %, 3 maximized
    bool borderless = false;
    bool colors = false;  // the check mark of the "&Colors" submenu entry
    bool brightness = true;
    bool flash = false;
    bool inverse = false;
    bool autoSlideShow = false;
    std::uint32_t interval = 5000;
    Palette palette = defaultPalette();
    int exportScale = 1;                // added line "Export Scale="
    ContactSheetSettings contactSheet;  // added lines "Contact Sheet..."
    bool ulaPlusPalette = true;         // added line "ULA+ Palette="
    std::string exportFolder;           // added line "Export Folder="
    bool operator==(const SettingsState&) const = default;
};

// The file's 35 fixed lines for state, then the added ones, each ended by
// CR LF; loadSettings reads
// them back to the same state (an interval above 2147483647 is written as
// its negative 32-bit pattern, which reads back as the same interval).
std::string settingsText(const SettingsState& state);

// Writes the settings to path through a temporary file in the same folder
// renamed over it, so a failed write leaves the old file as it was; an
// existing file keeps its permission bits, and one the user may not write is
// not replaced. Throws PlatformError with the I/O texts ("File access
// denied", "Disk full", "I/O error %d").
void writeSettingsFile(const std::string& path, const SettingsState& state);

// What reading the file does to the program: each line is applied at once,
// in file order, so later lines act on what earlier ones set (the window
// scale of line 11 runs with the bars of lines 6 and 7).
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;
    virtual void setCenter(bool on) = 0;
    virtual void setWindowLeft(int left) = 0;
    virtual void setWindowTop(int top) = 0;
    virtual void setShowToolBar(bool on) = 0;     // the item and the bar, client size unchanged
    virtual void setShowStatusLine(bool on) = 0;  // likewise
    virtual void setShowFileList(bool on) = 0;
    virtual void setShowStatus(bool on) = 0;  // the item and the overlay's visibility
    virtual void setZoomFactor(double zoom) = 0;
    virtual void setScale100() = 0;                  // line 11 value 1
    virtual void setScale200() = 0;                  // value 2
    virtual void maximize() = 0;                     // value 3
    virtual void setBorderlessChecked(bool on) = 0;  // the check mark only
    virtual void toggleBorderless() = 0;             // after unchecking, for value 0
    virtual void setColors(bool on) = 0;
    virtual void setBrightness(bool on) = 0;
    virtual void setFlash(bool on) = 0;
    virtual void setInverse(bool on) = 0;
    virtual void setAutoSlideShow(bool on) = 0;
    virtual void setInterval(std::uint32_t ms) = 0;
    virtual void setPaletteEntry(int index, std::uint32_t value) = 0;
    // Added lines (after line 35), called only for a line the file has.
    virtual void setExportScale(int scale) = 0;  // clamped to 1..8
    // Once after the added lines, when the file has any "Contact Sheet..."
    // line: those found, with defaults for the missing ones.
    virtual void setContactSheet(const ContactSheetSettings& sheet) = 0;
    virtual void setUlaPlusPalette(bool on) = 0;
    // Only for a line with a folder; an empty value calls nothing.
    virtual void setExportFolder(const std::string& folder) = 0;
    // Writes the file from the current state (writeSettings).
    virtual void writeSettings() = 0;
};

// Reads the settings file at path and applies it to target line by line.
// A missing file or one whose first line is not exactly the expected one is
// replaced through target.writeSettings() and nothing is applied. Reading
// stops at the first value that is no integer, with the PlatformError
// thrown and the earlier lines applied. The file is closed in every case.
void loadSettings(const std::string& path, SettingsTarget& target);

// The state a settings file holds, for a program that only reads it: what
// loadSettings applies, starting from the defaults. Throws PlatformError
// "File not found" for a missing file, "Not a Pixwell settings file: %s"
// for one whose first line is not the expected one, and as loadSettings.
SettingsState readSettingsState(const std::string& path);

}  // namespace pxw
