/*
 * Pure arithmetic for the scrolling text panel and the Help window. It parses colour strings and
 * the codes at a line's start, computes the panel's rectangles, the pass length and the per-tick
 * offset, and picks the lines of one pass with their styles. The values chain through parameters:
 * firstTextLineOf and lastTextLineOf feed LayoutInput, and the text area from layoutRects feeds
 * scrollEndFor and firstLineRect. That rectangle then starts passLines, which threads one
 * LineStyle through workOutLine line after line.
 */
#include "core/help/LineCodes.h"

#include "core/platform/IntegerText.h"
#include "core/platform/PlatformError.h"

#include <algorithm>

namespace pxw {
namespace {

struct NamedColor {
    std::string_view name;
    ColorValue value;
};

// Searched in order, case-insensitively; clLtGray and clDkGray are aliases of clSilver and clGray,
// and the last four entries build their scheme values with systemColor directly.
constexpr NamedColor kColorNames[] = {
    {"clBlack", kColorBlack},
    {"clMaroon", kColorMaroon},
    {"clGreen", kColorGreen},
    {"clOlive", kColorOlive},
    {"clNavy", kColorNavy},
    {"clPurple", kColorPurple},
    {"clTeal", kColorTeal},
    {"clGray", kColorGray},
    {"clSilver", kColorSilver},
    {"clRed", kColorRed},
    {"clLime", kColorLime},
    {"clYellow", kColorYellow},
    {"clBlue", kColorBlue},
    {"clFuchsia", kColorFuchsia},
    {"clAqua", kColorAqua},
    {"clLtGray", kColorSilver},
    {"clDkGray", kColorGray},
    {"clWhite", kColorWhite},
    {"clWindow", kSystemWindow},
    {"clWindowText", kSystemWindowText},
    {"clActiveBorder", kSystemActiveBorder},
    {"clHighlight", kSystemHighlight},
    {"clHighlightText", kSystemHighlightText},
    {"clBtnFace", kSystemButtonFace},
    {"clBtnShadow", kSystemButtonShadow},
    {"clGrayText", kSystemGrayText},
    {"clBtnText", kSystemButtonText},
    {"clBtnHighlight", kSystemButtonHighlight},
    {"cl3DDkShadow", systemColor(SchemeColor::DarkShadow3D)},
    {"cl3DLight", systemColor(SchemeColor::Light3D)},
    {"clInfoText", systemColor(SchemeColor::InfoText)},
    {"clInfoBk", systemColor(SchemeColor::InfoBk)},
};

// Only A-Z are folded, so the bytes of UTF-8 sequences compare exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameTextAscii(std::string_view a, std::string_view b)
{
    // The size test comes first, which keeps std::equal from reading past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte position n characters (UTF-8 sequences) after start, or npos when
// the text ends before that many characters.
std::size_t advanceChars(std::string_view s, std::size_t start, std::size_t n)
{
    std::size_t i = start;
    for (std::size_t k = 0; k < n; ++k) {
        if (i >= s.size())
            return std::string_view::npos;
        // Steps over one lead byte and then any continuation bytes after it, so a multi-byte
        // character counts once.
        ++i;
        while (i < s.size() && isUtf8Continuation(s[i]))
            ++i;
    }
    // Reaching the end exactly after n characters is not npos: "abc" with n 3 gives 3, and with n
    // 4 gives npos.
    return i;
}

// The first n characters of s (all of it when shorter).
std::string_view firstChars(std::string_view s, std::size_t n)
{
    const std::size_t end = advanceChars(s, 0, n);
    return end == std::string_view::npos ? s : s.substr(0, end);
}

// The comparison is unsigned, so bytes of 0x80 and above (UTF-8) are not blank, while tabs and
// other control characters are.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::optional<ColorValue> colorFromString(std::string_view text)
{
    // Only spaces are trimmed; an empty or all-space string gives nothing.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // For "  clRed  ", first is 2 and the last non-space is 6, so the length is 5 and the text is
    // "clRed".
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Names are tried before numbers.
    for (const NamedColor& c : kColorNames) {
        if (sameTextAscii(c.name, text))
            return c.value;
    }
    try {
        // Anything that is not a name is left to strToInt.
        return strToInt(text);
    } catch (const PlatformError&) {
        // A colour code is drawn on every tick; an error box per tick would
        // bury the window, so a colour string that is none stays unused.
        return std::nullopt;
    }
}

std::string_view workOutLine(std::string_view line, LineStyle& style)
{
    std::size_t p = 0;
    // A line that does not open with a backslash is all text.
    if (!line.empty() && line[0] == '\\') {
        // Every round either moves p on by at least two or leaves, so the
        // loop ends whatever the line holds.
        for (;;) {
            // The run ends once fewer than two characters remain or the next one is not a
            // backslash.
            if (p + 1 >= line.size() || line[p] != '\\')
                break;
            const char code = line[p + 1];
            if (code == 'c') {
                const std::size_t start = p + 2;
                // For "\c$00ffffff\mPixwell v1.43": start is 2 and end is 11, so "$00ffffff" is
                // read; then p is 11, "\m" centres the line, and p ends at 13.
                const std::size_t end = advanceChars(line, start, kColorStringChars);
                // With too few characters, p still points at this backslash, so "\c" and what
                // follows are shown as text.
                if (end == std::string_view::npos)
                    break;
                if (const auto color = colorFromString(line.substr(start, end - start)))
                    style.color = *color;
                // The 9 characters are consumed whether or not they name a colour.
                p = end;
            } else if (code == 'l') {
                style.alignment = TextAlignment::Left;
                p += 2;
            } else if (code == 'm') {
                style.alignment = TextAlignment::Center;
                p += 2;
            } else if (code == 'r') {
                style.alignment = TextAlignment::Right;
                p += 2;
            } else {
                // An unknown code starts the text at its own backslash.
                break;
            }
            // One character left is text, even a backslash.
            if (p + 1 >= line.size())
                break;
        }
    }
    // p reaches the line's end when a colour code is the last thing on the line.
    const std::string_view text = p < line.size() ? line.substr(p) : std::string_view();
    // Cut to 255 UTF-8 characters, never inside a sequence.
    return firstChars(text, kMaxLineChars);
}

// An empty line counts as blank.
bool isBlankLine(std::string_view line) { return std::all_of(line.begin(), line.end(), isTrimmed); }

int firstTextLineOf(std::span<const std::string> lines)
{
    const auto it = std::find_if_not(lines.begin(), lines.end(), [](const std::string& s) { return isBlankLine(s); });
    return static_cast<int>(it - lines.begin());
}

int lastTextLineOf(std::span<const std::string> lines)
{
    // Counts down from the size with i > 0, so the unsigned index never wraps.
    for (std::size_t i = lines.size(); i > 0; --i) {
        if (!isBlankLine(lines[i - 1]))
            return static_cast<int>(i - 1);
    }
    return -1;
}

int borderExtent(int borderWidth, BevelCut bevelOuter, BevelCut bevelInner, int bevelWidth)
{
    // A border of 2 with both bevels drawn at width 1 gives 4; a bevel of BevelCut::None adds
    // nothing.
    int e = borderWidth;
    if (bevelOuter != BevelCut::None)
        e += bevelWidth;
    if (bevelInner != BevelCut::None)
        e += bevelWidth;
    return e;
}

int lineHeightFor(int charHeight, int externalLeading, BevelCut textStyle)
{
    // A negative leading counts as 0, and the outer max keeps the height at least 1 even for a
    // zero or negative charHeight.
    const int relief = textStyle != BevelCut::None ? 1 : 0;
    return std::max(1, charHeight + std::max(0, externalLeading) + relief);
}

PanelRects layoutRects(const LayoutInput& in)
{
    const int e = in.borderExtent;
    // The text keeps 3 pixels inside the border extent.
    const int m = e + 3;
    const PanelRect& c = in.client;
    PanelRects out;
    out.innerRect = {c.left + e, c.top + e, c.right - e, c.bottom - e};
    PanelRect& t = out.textArea;
    t = {c.left + m, c.top + m, c.right - m, c.bottom - m};
    PanelPoint& g = out.glyphPos;
    const int w = in.glyphWidth;
    const int h = in.glyphHeight;
    switch (in.glyphLayout) {
    case GlyphLayout::Left:
    case GlyphLayout::Right:
        // Centred on the text area, but never above its top when the glyph is taller than the
        // area.
        g.y = std::max((t.top + t.bottom - h) / 2, t.top);
        if (in.glyphLayout == GlyphLayout::Left) {
            g.x = t.left;
            if (w > 0) {
                g.x += 3;
                // With client left 0 and e 2, t.left is 5; a 16-pixel glyph then goes at x 8, and
                // the text starts at 8 + 16 + 2 + 3 = 29.
                t.left = g.x + w + e + 3;
            }
        } else {
            // A right glyph ends at the text area's right edge and moves 3 pixels left, but never
            // past t.left; the text ends e + 3 before it.
            g.x = t.right - w;
            if (w > 0) {
                g.x = std::max(g.x - 3, t.left);
                t.right = g.x - e - 3;
            }
        }
        break;
    case GlyphLayout::Top:
    case GlyphLayout::Bottom:
        // Centred on the text area's width, never to the left of it.
        g.x = std::max((t.left + t.right - w) / 2, t.left);
        if (in.glyphLayout == GlyphLayout::Top) {
            g.y = t.top;
            if (h > 0) {
                g.y += 3;
                // Above or below the text, the gap is e + 6 rather than e + 3.
                t.top = g.y + h + e + 6;
            }
        } else {
            g.y = t.bottom - h;
            if (h > 0) {
                g.y = std::max(g.y - 3, t.top);
                t.bottom = g.y - e - 6;
            }
        }
        break;
    }
    if (in.direction == ScrollDirection::Horizontal) {
        // Computed in long long so that a huge row count times lineHeight cannot overflow. A
        // height of 100 with 3 rows of 20 gives d 40, trimming 20 from the top and 20 from the
        // bottom.
        const long long rows = static_cast<long long>(in.lastTextLine) + 1 - in.firstTextLine;
        const long long d = t.height() - rows * in.lineHeight;
        if (d > 0) {
            // With an odd d the halves truncate: a height of 101 gives d 41 and leaves a 61-pixel
            // area for 60 pixels of lines.
            t.top += static_cast<int>(d / 2);
            t.bottom -= static_cast<int>(d / 2);
        }
    }
    // A glyph and the margins can push the edges past each other.
    if (t.isEmpty())
        t = {};
    return out;
}

int scrollEndFor(ScrollDirection direction, PanelRect textArea, int lineCount, int firstTextLine, int lineHeight,
                 int widestLine)
{
    // Summed in long long and then clamped, so the result fits an int even when the sum would not.
    long long end = 0;
    if (direction == ScrollDirection::Horizontal)
        end = static_cast<long long>(widestLine) + textArea.width();
    else
        end = textArea.height() + static_cast<long long>(lineCount - firstTextLine) * lineHeight;
    return static_cast<int>(std::clamp<long long>(end, 0, std::numeric_limits<int>::max()));
}

PanelRect firstLineRect(ScrollDirection direction, int areaWidth, int areaHeight, int scrollOffset, int scrollEnd,
                        int lineHeight)
{
    PanelRect r;
    if (direction == ScrollDirection::Horizontal) {
        // Horizontally the column is scrollEnd - areaWidth wide and, at offset 0, begins at x =
        // areaWidth, just outside the right edge; its top of 0 gets its height from lineHeight
        // below.
        r = {areaWidth - scrollOffset, 0, scrollEnd - scrollOffset, 0};
    } else {
        // Vertically, a height of 100 and an offset of 30 put the line's top at 70.
        r = {0, areaHeight - scrollOffset, areaWidth, 0};
    }
    r.bottom = r.top + lineHeight;
    return r;
}

ScrollStep advanceScroll(int& scrollOffset, int scrollEnd, bool cycled)
{
    // The offset runs from 0 up to scrollEnd inclusive, one pixel per call.
    if (scrollOffset < scrollEnd) {
        ++scrollOffset;
        return ScrollStep::Moved;
    }
    if (cycled) {
        scrollOffset = 0;
        return ScrollStep::Restarted;
    }
    // When not cycled, the offset stays at scrollEnd and every further call reports Stopped.
    return ScrollStep::Stopped;
}

std::vector<PassLine> passLines(std::span<const std::string> lines, int firstTextLine, PanelRect firstRect,
                                int areaHeight, int lineHeight, LineStyle& style)
{
    std::vector<PassLine> out;
    PanelRect r = firstRect;
    for (std::size_t i = static_cast<std::size_t>(std::max(firstTextLine, 0)); i < lines.size(); ++i) {
        // Worked out before the height test, so the first line below the area still applies its
        // codes to style.
        const std::string_view text = workOutLine(lines[i], style);
        if (r.top >= areaHeight)
            break;
        // Lines wholly above the area are not returned, yet their codes have already changed
        // style.
        if (r.bottom > 0)
            out.push_back({i, text, style.color, style.alignment, r});
        // Each next line sits one lineHeight lower.
        r = r.translated(0, lineHeight);
    }
    return out;
}

std::uint32_t helpKeyInterval(HelpKey key, std::uint32_t interval, std::uint32_t& savedInterval)
{
    constexpr std::uint32_t kSlowest = 100;
    constexpr std::uint32_t kFastest = 1;
    switch (key) {
    case HelpKey::Slower:
        // A stopped interval of 0 stays 0 under Slower, and Faster leaves it at 0 too, since 0 is
        // not above 1.
        return interval < kSlowest && interval != 0 ? interval + 1 : interval;
    case HelpKey::Faster:
        return interval > kFastest ? interval - 1 : interval;
    case HelpKey::StopOrResume:
        // An interval of 20 is saved and 0 is returned, and the next press returns 20; if the text
        // was never stopped, resuming returns whatever savedInterval the caller passed in.
        if (interval != 0) {
            savedInterval = interval;
            return 0;
        }
        return savedInterval;
    }
    // Reached only for a value outside the three keys.
    return interval;
}

const std::array<std::string_view, kHelpLineCount>& helpText()
{
    // Each entry is raw line text with the codes workOutLine reads; the array is static, so the
    // returned reference stays valid.
    static constexpr std::array<std::string_view, kHelpLineCount> lines = {
        "\\c$00ffffff\\mPixwell v1.43",
        "",
        "\\c$00ff00ffKeys:",
        "\\m------------------------------------------------",
        "\\l\\c$00c0c000Space, Mouse Wheel Down - Next Screen in ",
        "   Directory (TRD, SCL),",
        "BackSpace, Mouse Wheel Up - Previous Screen,",
        "F1 - Help,",
        "Alt+F1 - About Box,",
        "F3 - Open Screen (Automaticly adding All Folder),",
        "F2 - Export to... (Bmp, Jpg),",
        "F4 - Show/Hide Info In Without Caption Mode,",
        "F5 - Show/Hide File List,",
        "F6 - Clear File List,",
        "> (.) - Zoom In,",
        "< (,) - Zoom Out,",
        "1 - 100 % Scale,",
        "2 - 200 % Scale,",
        "3 - Maximize Window,",
        "4 - Without Caption Mode,",
        "B - Switch Brightness,",
        "C - Switch Color,",
        "F - Switch Flash,",
        "I - Inverse On/Off.",
        "\\m\\c$00ffff00------------------------------------------------",
        "\\lWhile Screen Size higher than Window Size, it's",
        "can be panaramed (Try It :->).",
        "\\m------------------------------------------------",
        "",
        "\\m\\c$0000c000New in v1.43 (28.08.2002)",
        "\\l\\c$000000c0 -Cool Help!",
        "",
        "\\m\\c$0000c000New in v1.4 (27.07.2002)",
        "\\l\\c$000000c0 -Fixed bug with picture info line.",
        " -Added Automatic SlideShow.",
        " -Added Jpeg Compression Quality.",
        "",
        "\\m\\c$0000c000New in v1.3 (14.07.2001):",
        "\\l\\c$000000c0 -Added Searching Screens in TRD and SCL Files.",
        " -Fixed Bug With *.$c Files.",
        " -Fixed Bug With Panaraming.",
        " -Modified Tune Palette.",
        " -Added Help (This Screen).",
        " -Added INI File For storing Options.",
        " -Some Other Bug Fixed.",
        "",
        "\\m\\c$0000c000New in v1.2 (09.07.2001):",
        "\\l\\c$000000c0 -Added SlideShow.",
        "",
        "\\m\\c$000000ffOther Versions are not Distributed.",
        "",
        "",
        "\\m\\c$00ffff00------------------------------------------------",
        "\\m\\c$00d0f0a0Pixwell by the Pixwell team",
        "\\m\\c$00ffff00------------------------------------------------",
        "",
        "\\c$00ff0000E-mail:",
        "\\c$00ffd000pixwell@example.org",
        "",
        "\\c$00ffd0d0PS: Speccy Rulezzz 4Eva!",
    };
    return lines;
}

}  // namespace pxw
