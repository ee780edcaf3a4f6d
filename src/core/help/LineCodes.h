// The scrolling text panel's arithmetic: colour strings, the codes at the
// start of a line, the panel's rectangles, the length of a pass and the
// lines one pass draws; plus the Help window's text and its speed keys.
// Plain functions, so the panel and the Help window only apply their results.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// A colour value as the windows store it: $00BBGGRR (red in the low byte) for
// a plain colour; a negative value names a colour of the desktop's scheme by
// the index in its low byte.
using ColorValue = std::int32_t;

inline constexpr ColorValue kSystemColorFlag = std::numeric_limits<ColorValue>::min();

// The entries of the desktop's colour scheme that have names here.
enum class SchemeColor : std::uint8_t {
    Window = 5,
    WindowText = 8,
    ActiveBorder = 10,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
};

// The system colour of scheme entry index.
constexpr ColorValue systemColor(SchemeColor index) { return kSystemColorFlag | static_cast<ColorValue>(index); }

// Whether c names a colour of the desktop's scheme rather than red, green and blue.
constexpr bool isSystemColor(ColorValue c) { return c < 0; }

// The scheme index of a system colour (its low byte, whatever the other bits hold).
constexpr int systemColorIndex(ColorValue c) { return c & 0xFF; }

inline constexpr ColorValue kColorBlack = 0x000000;
inline constexpr ColorValue kColorMaroon = 0x000080;
inline constexpr ColorValue kColorGreen = 0x008000;
inline constexpr ColorValue kColorOlive = 0x008080;
inline constexpr ColorValue kColorNavy = 0x800000;
inline constexpr ColorValue kColorPurple = 0x800080;
inline constexpr ColorValue kColorTeal = 0x808000;
inline constexpr ColorValue kColorGray = 0x808080;
inline constexpr ColorValue kColorSilver = 0xC0C0C0;
inline constexpr ColorValue kColorRed = 0x0000FF;
inline constexpr ColorValue kColorLime = 0x00FF00;
inline constexpr ColorValue kColorYellow = 0x00FFFF;
inline constexpr ColorValue kColorBlue = 0xFF0000;
inline constexpr ColorValue kColorFuchsia = 0xFF00FF;
inline constexpr ColorValue kColorAqua = 0xFFFF00;
inline constexpr ColorValue kColorWhite = 0xFFFFFF;
inline constexpr ColorValue kSystemWindow = systemColor(SchemeColor::Window);
inline constexpr ColorValue kSystemWindowText = systemColor(SchemeColor::WindowText);
inline constexpr ColorValue kSystemActiveBorder = systemColor(SchemeColor::ActiveBorder);
inline constexpr ColorValue kSystemHighlight = systemColor(SchemeColor::Highlight);
inline constexpr ColorValue kSystemHighlightText = systemColor(SchemeColor::HighlightText);
inline constexpr ColorValue kSystemButtonFace = systemColor(SchemeColor::ButtonFace);
inline constexpr ColorValue kSystemButtonShadow = systemColor(SchemeColor::ButtonShadow);
inline constexpr ColorValue kSystemGrayText = systemColor(SchemeColor::GrayText);
inline constexpr ColorValue kSystemButtonText = systemColor(SchemeColor::ButtonText);
inline constexpr ColorValue kSystemButtonHighlight = systemColor(SchemeColor::ButtonHighlight);

// The plain colour value of red, green and blue.
constexpr ColorValue rgbColor(int red, int green, int blue) { return red | green << 8 | blue << 16; }

// The value of a colour string: a colour name such as "clWhite" or
// "clBtnFace" (any case), "$" and up to 8 hexadecimal digits, or a decimal
// integer; blanks around it are ignored, so a short name or number can be
// padded to the 9 characters of a colour code. Nothing when the text is none
// of these.
std::optional<ColorValue> colorFromString(std::string_view text);

// Where a line stands in its rectangle.
enum class TextAlignment : std::uint8_t { Left, Right, Center };
// On which side of the text the glyph stands.
enum class GlyphLayout : std::uint8_t { Left, Right, Top, Bottom };
// Upwards from the bottom edge, or leftwards from the right edge as one column.
enum class ScrollDirection : std::uint8_t { Vertical, Horizontal };
// The relief of a bevel or of the text.
enum class BevelCut : std::uint8_t { None, Lowered, Raised, Space };

// Characters of a colour string after "\c".
inline constexpr std::size_t kColorStringChars = 9;
// Characters of a line's text that are drawn; the rest is cut off.
inline constexpr std::size_t kMaxLineChars = 255;

// What the codes of the lines worked out so far leave for the next line: the
// colour holds until the next "\c"; the alignment is the panel's own and
// outlives the pass.
struct LineStyle {
    ColorValue color = kColorBlack;
    TextAlignment alignment = TextAlignment::Center;
    bool operator==(const LineStyle&) const = default;
};

// Works out one line (UTF-8): applies the codes at its start to style and
// returns the text after them, at most 255 characters. Codes count only in
// the unbroken run at the start of a line that begins with a backslash; a
// single last character is always text. A run ends, and the text begins at
// its backslash, at a backslash followed by anything but c, l, m or r, and at
// a "\c" with fewer than 9 characters after it, so such a line shows what the
// author wrote and working it out always ends. A 9-character colour string
// that is no colour leaves the colour as it was.
std::string_view workOutLine(std::string_view line, LineStyle& style);

// Whether nothing is left of line after trimming blanks and control characters.
bool isBlankLine(std::string_view line);

// The index of the first line that is not blank; the line count when all are.
int firstTextLineOf(std::span<const std::string> lines);

// The index of the last line that is not blank; -1 when all are.
int lastTextLineOf(std::span<const std::string> lines);

// A rectangle that includes its left and top edges and excludes its right
// and bottom ones.
struct PanelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return left >= right || top >= bottom; }
    PanelRect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const PanelRect&) const = default;
};

// A point in pixels.
struct PanelPoint {
    int x = 0, y = 0;
    bool operator==(const PanelPoint&) const = default;
};

// The width of the panel's edge: the border, plus the bevel width once for
// each bevel that is drawn.
int borderExtent(int borderWidth, BevelCut bevelOuter, BevelCut bevelInner, int bevelWidth);

// The line height for a font of charHeight with externalLeading, one pixel
// more for a text with relief; at least 1. Not limited to 8 bits: a font of
// 256 pixels or more gets lines that tall instead of lines drawn over each other.
int lineHeightFor(int charHeight, int externalLeading, BevelCut textStyle);

// What the panel's rectangles depend on.
struct LayoutInput {
    PanelRect client;           // the panel's client rectangle
    int borderExtent = 0;       // see borderExtent
    GlyphLayout glyphLayout = GlyphLayout::Left;
    int glyphWidth = 0;         // 0 for no glyph
    int glyphHeight = 0;
    ScrollDirection direction = ScrollDirection::Vertical;
    int firstTextLine = 0;      // see firstTextLineOf
    int lastTextLine = -1;      // see lastTextLineOf
    int lineHeight = 1;
};

// Where the panel's parts go, in panel coordinates.
struct PanelRects {
    PanelRect innerRect;  // the client rectangle less border and bevels
    PanelRect textArea;   // where the text moves; empty (0, 0, 0, 0) when nothing fits
    PanelPoint glyphPos;  // top-left corner of the glyph
    bool operator==(const PanelRects&) const = default;
};

// Places the text area and the glyph: the text keeps 3 pixels from the
// inner edge, and a glyph stands E + 3 pixels beside it or E + 6 above or
// below it (E the border extent); a horizontal column is centred vertically.
// Halves truncate toward zero.
PanelRects layoutRects(const LayoutInput& in);

// The offset at which the whole text has passed: vertically the area's
// height plus the height of the lines from firstTextLine on; horizontally
// the area's width plus widestLine (the widest of those lines in pixels).
// Kept within the signed 32-bit range.
int scrollEndFor(ScrollDirection direction, PanelRect textArea, int lineCount, int firstTextLine, int lineHeight,
                 int widestLine);

// The rectangle of the first drawn line, in the coordinates of a text area
// of areaWidth x areaHeight: vertically a full-width line entering at the
// bottom edge; horizontally a column as wide as the widest line entering at
// the right edge.
PanelRect firstLineRect(ScrollDirection direction, int areaWidth, int areaHeight, int scrollOffset, int scrollEnd,
                        int lineHeight);

// What one tick did to the offset.
enum class ScrollStep { Moved, Restarted, Stopped };

// One tick: one pixel on while the pass lasts, then back to 0 when cycled,
// otherwise the scrolling stops (the offset is left for the stop to reset).
ScrollStep advanceScroll(int& scrollOffset, int scrollEnd, bool cycled);

// One line of a pass as it is drawn.
struct PassLine {
    std::size_t index = 0;  // in the line list
    std::string_view text;  // without codes, at most 255 characters
    ColorValue color = kColorBlack;
    TextAlignment alignment = TextAlignment::Center;
    PanelRect rect;  // where the text goes, top-aligned, in text area coordinates
};

// Works out the lines of one pass from firstTextLine on and returns those
// that reach into a text area of areaHeight, each with its colour, alignment
// and rectangle (firstRect for the first line, every next one lineHeight
// lower). style enters with the font's colour and the panel's alignment and
// leaves with the codes applied, up to the first line below the area (worked
// out, not drawn); lines after that are not looked at.
std::vector<PassLine> passLines(std::span<const std::string> lines, int firstTextLine, PanelRect firstRect,
                                int areaHeight, int lineHeight, LineStyle& style);

// The Help window's speed keys.
enum class HelpKey { Slower, Faster, StopOrResume };

// The scroll interval (milliseconds per pixel) after key: Slower and Faster
// step it by 1 within 1..100 while the text moves, StopOrResume sets it to 0
// remembering it in savedInterval, or puts savedInterval back.
std::uint32_t helpKeyInterval(HelpKey key, std::uint32_t interval, std::uint32_t& savedInterval);

inline constexpr std::size_t kHelpLineCount = 60;

// The Help window's text, with its line codes.
const std::array<std::string_view, kHelpLineCount>& helpText();

}  // namespace pxw
