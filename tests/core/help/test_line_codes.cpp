// Line codes, colour strings, the panel's rectangles, the pass arithmetic and
// the Help window's speed keys.
#include "core/help/LineCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace pxw {
namespace {

// The starting colour used as the panel's font colour; tests put it back into the style before
// each new pass.
constexpr ColorValue kFont = rgbColor(0, 191, 191);

TEST(LineCodes, ColorStrings)
{
    struct Case {
        const char* text;
        std::optional<ColorValue> expected;
    };
    // A colour string is $ and eight hex digits read as $00BBGGRR, so the lowest byte is red, and
    // a decimal number is read the same way; a cl name must match whole, ignoring case and
    // surrounding blanks. A bad digit, a bare $, letters after a number, a name cut short or blank
    // input give no colour.
    const Case cases[] = {
        {"$00ffffff", kColorWhite},
        {"$000000ff", rgbColor(255, 0, 0)},
        {"$00c0c000", rgbColor(0, 192, 192)},
        {"$00FF0000", rgbColor(0, 0, 255)},
        {"clWhite", kColorWhite},
        {"CLBLACK", kColorBlack},
        {"clRed    ", kColorRed},
        {"  clLime ", kColorLime},
        {"clBtnFace", kSystemButtonFace},
        {"clBtnHighlight", kSystemButtonHighlight},
        {"255", rgbColor(255, 0, 0)},
        {"65280", rgbColor(0, 255, 0)},
        {"$80000012", kSystemButtonText},
        {"notacolor", std::nullopt},
        {"$00fffffg", std::nullopt},
        {"$", std::nullopt},
        {"", std::nullopt},
        {"         ", std::nullopt},
        {"12abc", std::nullopt},
        {"clWhit", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(colorFromString(k.text), k.expected);
    }
}

// System colours are tagged values rather than plain colours, and systemColorIndex gives back the
// SchemeColor each one refers to.
TEST(LineCodes, SystemColorsKeepTheirSchemeIndex)
{
    EXPECT_TRUE(isSystemColor(kSystemButtonHighlight));
    EXPECT_FALSE(isSystemColor(kColorWhite));
    EXPECT_EQ(systemColorIndex(kSystemButtonHighlight), static_cast<int>(SchemeColor::ButtonHighlight));
    EXPECT_EQ(systemColorIndex(kSystemWindowText), static_cast<int>(SchemeColor::WindowText));
}

TEST(LineCodes, WorkingOutALine)
{
    // Centre is where every line starts, so only codes that change it show in the expected style.
    const LineStyle start{kFont, TextAlignment::Center};
    constexpr ColorValue red = rgbColor(255, 0, 0);
    constexpr ColorValue darkRed = rgbColor(0xc0, 0, 0);
    struct Case {
        const char* line;
        const char* text;
        LineStyle style;  // after the line
    };
    // Codes are read only at the start of the line: \l, \r and \m set left, right and centre, and
    // \c takes the next nine characters as a colour string. The run stops at the first character
    // that is not a backslash, at a backslash with an unknown or missing letter, or at a \c with
    // fewer than nine characters left, and everything from there on is the returned text.
    const Case cases[] = {
        {"", "", start},
        {"plain text \\l\\c$000000ff", "plain text \\l\\c$000000ff", start},
        {" \\l begins with a space", " \\l begins with a space", start},
        {"\\l", "", {kFont, TextAlignment::Left}},
        {"\\", "\\", start},
        {"\\l\\", "\\", {kFont, TextAlignment::Left}},
        {"\\lx", "x", {kFont, TextAlignment::Left}},
        {"\\l\\m", "", start},
        {"\\r", "", {kFont, TextAlignment::Right}},
        {"\\c$00ffffff\\mPixwell v1.43", "Pixwell v1.43", {kColorWhite, TextAlignment::Center}},
        {"\\l\\c$000000c0 -Fixed bug with picture info line.",
         " -Fixed bug with picture info line.",
         {darkRed, TextAlignment::Left}},
        {"\\c$00ffffff", "", {kColorWhite, TextAlignment::Center}},
        // Any order; the last of a kind wins.
        {"\\r\\c$000000ff\\l\\c$000000c0\\mX", "X", {darkRed, TextAlignment::Center}},
        {"\\m\\c$00ff0000\\r\\c$000000ffY", "Y", {red, TextAlignment::Right}},
        // A name padded to the 9 characters of a colour string.
        {"\\cclRed    Hi", "Hi", {kColorRed, TextAlignment::Center}},
        // No colour: skipped, the colour stays.
        {"\\l\\cnotacolorText", "Text", {kFont, TextAlignment::Left}},
        // Too short for a colour code: the run ends at its backslash.
        {"\\c$00ff", "\\c$00ff", start},
        {"\\l\\c$00ff", "\\c$00ff", {kFont, TextAlignment::Left}},
        // An unknown code ends the run at its backslash.
        {"\\x", "\\x", start},
        {"\\l\\xyz", "\\xyz", {kFont, TextAlignment::Left}},
        {"\\\\", "\\\\", start},
        {"\\l\\\\", "\\\\", {kFont, TextAlignment::Left}},
        {"\\l\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", {kFont, TextAlignment::Left}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // workOutLine writes back the style the line leaves behind, which is what the next line of
        // a pass starts from.
        LineStyle style = start;
        EXPECT_EQ(workOutLine(k.line, style), k.text);
        EXPECT_EQ(style, k.style);
    }
}

TEST(LineCodes, AtMost255CharactersAreKept)
{
    std::string accented;
    for (int i = 0; i < 300; ++i)
        accented += "\xc3\xa9";
    struct Case {
        const char* name;
        std::string line;
        std::size_t codeBytes;
        std::size_t bytesPerChar;
    };
    // kMaxLineChars counts characters of the text after the codes, not bytes: the 13 bytes of
    // \l\c$000000ff are skipped first, and with two-byte UTF-8 characters the kept text is twice
    // as many bytes.
    const Case cases[] = {
        {"plain", std::string(300, 'x'), 0, 1},
        {"after codes", "\\l\\c$000000ff" + std::string(300, 'x'), 13, 1},
        {"two-byte characters", accented, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LineStyle style{kFont, TextAlignment::Center};
        EXPECT_EQ(workOutLine(k.line, style), k.line.substr(k.codeBytes, kMaxLineChars * k.bytesPerChar));
    }
}

// Every line made of code characters, up to 5 long, is worked out: the call
// returns, and the text is the line's own tail.
TEST(LineCodes, WorkingOutAlwaysEnds)
{
    // Eight symbols over lengths 1 to 5 give 8 + 64 + 512 + 4096 + 32768 = 37448 lines, covering
    // codes cut short at every point, repeated codes and stray backslashes.
    const std::string alphabet = "\\clmr$0x";
    std::vector<std::string> level{""};
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> next;
        for (const std::string& prefix : level) {
            for (const char c : alphabet)
                next.push_back(prefix + c);
        }
        for (const std::string& line : next) {
            LineStyle style{kFont, TextAlignment::Center};
            // Each call must return, and the view it returns must be a suffix of the line, never
            // text from elsewhere.
            const std::string_view text = workOutLine(line, style);
            ASSERT_LE(text.size(), line.size()) << line;
            ASSERT_EQ(text, std::string_view(line).substr(line.size() - text.size())) << line;
        }
        // Only the strings of the current length are kept, so the next round extends each by one
        // symbol.
        level = std::move(next);
    }
}

TEST(LineCodes, BlankLines)
{
    // Characters up to and including the blank count as blank, so "\t\r" and "\x01 " are blank
    // lines: the first text line is 3 (x) and the last is 5 ( y ).
    const std::vector<std::string> lines = {"", "  ", "\t\r", "x", "", " y ", "\x01 "};
    EXPECT_EQ(firstTextLineOf(lines), 3);
    EXPECT_EQ(lastTextLineOf(lines), 5);
    EXPECT_FALSE(isBlankLine("\x7f"));  // only characters up to the blank are trimmed
    const std::vector<std::string> allBlank = {"", " ", "\x1f"};
    // With no text line firstTextLineOf returns the line count and lastTextLineOf returns -1, so
    // first > last marks an empty range.
    EXPECT_EQ(firstTextLineOf(allBlank), 3);
    EXPECT_EQ(lastTextLineOf(allBlank), -1);
    EXPECT_EQ(firstTextLineOf({}), 0);
    EXPECT_EQ(lastTextLineOf({}), -1);
}

TEST(LineCodes, BorderExtentAndLineHeight)
{
    using enum BevelCut;
    // Every case fits the first argument plus the last argument once for each of the two bevels
    // that is not None, e.g. 2 + 3 + 3 = 8 for Raised and Space.
    EXPECT_EQ(borderExtent(0, Lowered, None, 1), 1);
    EXPECT_EQ(borderExtent(2, None, None, 3), 2);
    EXPECT_EQ(borderExtent(2, Raised, Space, 3), 8);
    EXPECT_EQ(borderExtent(0, None, Lowered, 4), 4);

    // The height is the font height plus any positive spacing, plus 1 for a Lowered or Space
    // bevel; negative spacing adds nothing, values past 255 are kept whole, and the result is at
    // least 1.
    EXPECT_EQ(lineHeightFor(15, 0, None), 15);
    EXPECT_EQ(lineHeightFor(15, 2, None), 17);
    EXPECT_EQ(lineHeightFor(15, 2, Lowered), 18);
    EXPECT_EQ(lineHeightFor(15, 0, Space), 16);
    EXPECT_EQ(lineHeightFor(15, -3, None), 15);
    EXPECT_EQ(lineHeightFor(300, 0, None), 300);  // no 8-bit wrap
    EXPECT_EQ(lineHeightFor(0, 0, None), 1);
}

TEST(LineCodes, LayoutRectsPlacesTheGlyph)
{
    // The Help panel's client area with its lowered outer bevel of 1.
    constexpr int E = 1;
    // With E = 1 these leave a text area of 393 - 8 = 385 by 233 - 8 = 225, the area used in
    // ScrollEndAndTheLineRectangles.
    constexpr int W = 393, H = 233;
    constexpr int gw = 20, gh = 10;
    // The text area before the glyph takes its share.
    constexpr PanelRect area{E + 3, E + 3, W - E - 3, H - E - 3};
    constexpr int midY = (area.top + area.bottom - gh) / 2;
    constexpr int midX = (area.left + area.right - gw) / 2;
    struct Case {
        const char* name;
        GlyphLayout layout;
        int glyphWidth, glyphHeight;
        PanelRect textArea;
        PanelPoint glyphPos;
    };
    using enum GlyphLayout;
    // A glyph sits 3 in from its side of the area and is centred across it; the text then begins
    // after the glyph plus E + 3 sideways, or E + 6 above or below. With no glyph the text keeps
    // the whole area and the glyph point is the middle of the chosen edge.
    const Case cases[] = {
        {"no glyph, left", Left, 0, 0, area, {area.left, (area.top + area.bottom) / 2}},
        {"no glyph, bottom", Bottom, 0, 0, area, {(area.left + area.right) / 2, area.bottom}},
        {"left", Left, gw, gh, {area.left + 3 + gw + E + 3, area.top, area.right, area.bottom}, {area.left + 3, midY}},
        {"right",
         Right,
         gw,
         gh,
         {area.left, area.top, area.right - gw - 3 - E - 3, area.bottom},
         {area.right - gw - 3, midY}},
        {"top", Top, gw, gh, {area.left, area.top + 3 + gh + E + 6, area.right, area.bottom}, {midX, area.top + 3}},
        {"bottom",
         Bottom,
         gw,
         gh,
         {area.left, area.top, area.right, area.bottom - gh - 3 - E - 6},
         {midX, area.bottom - gh - 3}},
        // A glyph taller than the area still starts at its top.
        {"tall glyph on the left",
         Left,
         gw,
         1000,
         {area.left + 3 + gw + E + 3, area.top, area.right, area.bottom},
         {area.left + 3, area.top}},
        // A glyph wider than the area leaves no room for text.
        {"wide glyph on the right", Right, 1000, gh, {}, {area.left, midY}},
        {"wide glyph on top",
         Top,
         1000,
         gh,
         {area.left, area.top + 3 + gh + E + 6, area.right, area.bottom},
         {area.left, area.top + 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const PanelRects r = layoutRects({.client = {0, 0, W, H},
                                          .borderExtent = E,
                                          .glyphLayout = k.layout,
                                          .glyphWidth = k.glyphWidth,
                                          .glyphHeight = k.glyphHeight});
        EXPECT_EQ(r.innerRect, (PanelRect{E, E, W - E, H - E}));
        EXPECT_EQ(r.textArea, k.textArea);
        EXPECT_EQ(r.glyphPos, k.glyphPos);
    }
}

TEST(LineCodes, LayoutRectsCentresAHorizontalColumn)
{
    constexpr int E = 2;
    constexpr PanelRect client{0, 0, 200, 100};
    // The column is centred within this 90-high area.
    constexpr int areaTop = E + 3, areaBottom = 100 - E - 3;  // height 90
    struct Case {
        const char* name;
        ScrollDirection direction;
        int first, last, lineHeight;
        int top, bottom;
    };
    using enum ScrollDirection;
    const Case cases[] = {
        {"three lines of 16: 42 to spare", Horizontal, 1, 3, 16, areaTop + 21, areaBottom - 21},
        {"odd spare halves truncate", Horizontal, 0, 2, 15, areaTop + 22, areaBottom - 22},
        {"blank lines around the text do not count", Horizontal, 4, 4, 10, areaTop + 40, areaBottom - 40},
        {"taller than the area", Horizontal, 0, 9, 16, areaTop, areaBottom},
        {"exactly filling", Horizontal, 0, 5, 15, areaTop, areaBottom},
        {"vertical is not centred", Vertical, 1, 3, 16, areaTop, areaBottom},
        {"all blank leaves no room", Horizontal, 3, -1, 16, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const PanelRects r = layoutRects({.client = client,
                                          .borderExtent = E,
                                          .direction = k.direction,
                                          .firstTextLine = k.first,
                                          .lastTextLine = k.last,
                                          .lineHeight = k.lineHeight});
        EXPECT_EQ(r.textArea.top, k.top);
        EXPECT_EQ(r.textArea.bottom, k.bottom);
    }

    // With a glyph on the left the column still starts E + 3 right of it.
    const PanelRects g = layoutRects({.client = client,
                                      .borderExtent = E,
                                      .glyphLayout = GlyphLayout::Left,
                                      .glyphWidth = 16,
                                      .glyphHeight = 16,
                                      .direction = Horizontal,
                                      .firstTextLine = 0,
                                      .lastTextLine = 1,
                                      .lineHeight = 15});
    // Two lines of 15 leave 60 of 90, so 30 above and below, while the left edge still allows for
    // the glyph.
    EXPECT_EQ(g.textArea.left, g.glyphPos.x + 16 + E + 3);
    EXPECT_EQ(g.textArea.top, areaTop + 30);
    EXPECT_EQ(g.textArea.height(), 30);
}

TEST(LineCodes, LayoutRectsEmptiesATooSmallArea)
{
    // With E = 2 the text area is inset 5 on each side, so a client 10 wide leaves no width and 11
    // leaves one pixel; with no width the result is the all-zero rectangle.
    for (const int size : {6, 9, 10}) {
        SCOPED_TRACE(size);
        const PanelRects r = layoutRects({.client = {0, 0, size, 40}, .borderExtent = 2});
        EXPECT_EQ(r.textArea, PanelRect{});
        EXPECT_TRUE(r.textArea.isEmpty());
    }
    EXPECT_FALSE(layoutRects({.client = {0, 0, 11, 40}, .borderExtent = 2}).textArea.isEmpty());
}

TEST(LineCodes, ScrollEndAndTheLineRectangles)
{
    constexpr PanelRect area{4, 4, 389, 229};  // 385 x 225
    constexpr int lh = 16;
    using enum ScrollDirection;
    struct Case {
        const char* name;
        ScrollDirection direction;
        int lineCount, first, widest;
        int expected;
    };
    // Vertically the scroll runs the area's height plus every line after the leading blank ones:
    // 225 + 58 * 16 when first is 2. Horizontally it runs the width plus the widest line. A result
    // past INT_MAX saturates instead of wrapping.
    const Case cases[] = {
        {"vertical", Vertical, 60, 0, 0, 225 + 60 * lh},
        {"vertical, leading blank lines", Vertical, 60, 2, 0, 225 + 58 * lh},
        {"vertical, no lines", Vertical, 0, 0, 0, 225},
        {"horizontal", Horizontal, 60, 0, 300, 385 + 300},
        {"horizontal, no lines", Horizontal, 0, 0, 0, 385},
        {"too long to count", Vertical, INT_MAX / 2, 0, 0, INT_MAX},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int end = scrollEndFor(k.direction, area, k.lineCount, k.first, lh, k.widest);
        EXPECT_EQ(end, k.expected);
        // With no lines there is nothing to place, and INT_MAX / 2 lines would overflow (n - 1) *
        // lh below.
        if (k.lineCount == 0 || k.lineCount > 1000)
            continue;
        const int n = k.lineCount - k.first;
        const int w = area.width(), h = area.height();
        // At offset 0 the first line waits outside the area; moving the end rectangle down by n -
        // 1 lines gives where the last line stands once the scroll has run its length.
        const PanelRect start = firstLineRect(k.direction, w, h, 0, end, lh);
        const PanelRect last = firstLineRect(k.direction, w, h, end, end, lh).translated(0, (n - 1) * lh);
        EXPECT_EQ(start.bottom - start.top, lh);
        if (k.direction == Vertical) {
            // The first line waits just below the area; at the end the last has left at the top.
            EXPECT_EQ(start, (PanelRect{0, h, w, h + lh}));
            EXPECT_EQ(last.bottom, 0);
        } else {
            // The column waits just right of the area; at the end it has left at the left.
            EXPECT_EQ(start, (PanelRect{w, 0, w + k.widest, lh}));
            EXPECT_EQ(firstLineRect(k.direction, w, h, end, end, lh).right, 0);
        }
    }
}

// With looping on, offset climbs by one per tick and wraps from end to 0; without looping it stops
// on reaching end. An end of 0 stops at once, or restarts when looping.
TEST(LineCodes, TicksCycleOrStop)
{
    constexpr int end = 3;
    int offset = 0;
    std::vector<int> seen;
    for (int tick = 0; tick < end + 2; ++tick) {
        EXPECT_NE(advanceScroll(offset, end, true), ScrollStep::Stopped);
        seen.push_back(offset);
    }
    // A full cycle takes end + 1 ticks.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));

    offset = 0;
    for (int tick = 0; tick < end; ++tick)
        EXPECT_EQ(advanceScroll(offset, end, false), ScrollStep::Moved);
    EXPECT_EQ(advanceScroll(offset, end, false), ScrollStep::Stopped);
    offset = 0;
    EXPECT_EQ(advanceScroll(offset, 0, false), ScrollStep::Stopped);
    EXPECT_EQ(advanceScroll(offset, 0, true), ScrollStep::Restarted);
}

TEST(LineCodes, ColourAndAlignmentCarryOver)
{
    constexpr ColorValue red = rgbColor(255, 0, 0);
    constexpr ColorValue green = rgbColor(0, 255, 0);
    const std::vector<std::string> lines = {"", "\\c$000000ffA", "B", "\\l\\c$0000ff00C", "D"};
    constexpr int lh = 10;
    const int first = firstTextLineOf(lines);
    // Offset so that all four text lines stand in an area 100 high.
    const PanelRect r0 = firstLineRect(ScrollDirection::Vertical, 80, 100, 100, 140, lh);
    using enum TextAlignment;
    struct Seen {
        std::size_t index;
        std::string text;
        ColorValue color;
        TextAlignment alignment;
        int top;
        bool operator==(const Seen&) const = default;
    };
    const auto pass = [&](LineStyle& style) {
        std::vector<Seen> out;
        for (const PassLine& l : passLines(lines, first, r0, 100, lh, style))
            out.push_back({l.index, std::string(l.text), l.color, l.alignment, l.rect.top});
        return out;
    };

    LineStyle style{kFont, Center};
    // Indices are positions in the input list, and tops step by lh from 0.
    EXPECT_EQ(pass(style), (std::vector<Seen>{{1, "A", red, Center, 0},
                                              {2, "B", red, Center, lh},
                                              {3, "C", green, Left, 2 * lh},
                                              {4, "D", green, Left, 3 * lh}}));
    EXPECT_EQ(style.alignment, Left);

    // The next pass starts in the font's colour, but the alignment stays.
    style.color = kFont;
    const std::vector<Seen> second = pass(style);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], (Seen{1, "A", red, Left, 0}));
}

TEST(LineCodes, APassStopsAtTheFirstLineBelowTheArea)
{
    const std::vector<std::string> lines = {"A", "\\lB", "\\rC"};
    constexpr int lh = 10;
    // The area is one line high and the first line fills it.
    const PanelRect r0 = firstLineRect(ScrollDirection::Vertical, 50, lh, lh, 40, lh);
    LineStyle style{kFont, TextAlignment::Center};
    const std::vector<PassLine> drawn = passLines(lines, 0, r0, lh, lh, style);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "A");
    // B is worked out though not drawn; C is not looked at.
    EXPECT_EQ(style.alignment, TextAlignment::Left);

    // Lines that have left at the top are worked out for their codes only.
    const PanelRect gone = firstLineRect(ScrollDirection::Vertical, 50, lh, 3 * lh, 40, lh);
    style = {kFont, TextAlignment::Center};
    // At offset 3 * lh, A and B stand at -2 * lh and -lh, above the area, and C at 0, so only C is
    // drawn, its \r overriding B's \l.
    const std::vector<PassLine> last = passLines(lines, 0, gone, lh, lh, style);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].text, "C");
    EXPECT_EQ(last[0].alignment, TextAlignment::Right);
}

TEST(LineCodes, TheHelpTextInEveryPass)
{
    const auto& text = helpText();
    const std::vector<std::string> lines(text.begin(), text.end());
    ASSERT_EQ(lines.size(), 60u);
    const std::string rule(48, '-');
    // Each rule line is 48 dashes once its codes are worked out.
    for (const std::size_t i : {3, 24, 27, 52, 54}) {
        LineStyle style;
        EXPECT_EQ(workOutLine(lines[i], style), rule) << i;
    }
    EXPECT_TRUE(lines[4].ends_with("in "));
    EXPECT_TRUE(lines[5].starts_with("   Dir"));
    EXPECT_TRUE(lines[53].starts_with("\\m\\c$00d0f0a0") && lines[53].size() > 13);
    EXPECT_TRUE(lines[57].starts_with("\\c$00ffd000") && lines[57].size() > 11);

    // A tall enough area shows the whole text at once; three passes in a row,
    // starting from the Help window's left alignment.
    constexpr int lh = 16;
    const int h = 60 * lh;
    // The offset h moves the first line from top h to top 0, so all 60 lines of 16 fit an area 60
    // * 16 high.
    const PanelRect r0 = firstLineRect(ScrollDirection::Vertical, 385, h, h, 2 * h, lh);
    LineStyle style{kFont, TextAlignment::Left};
    using enum TextAlignment;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Only the colour is reset, as between real passes; the same expectations in every round
        // show the alignment carried from the previous pass's last line does not change these
        // lines, which set their own.
        style.color = kFont;
        const std::vector<PassLine> pass = passLines(lines, 0, r0, h, lh, style);
        ASSERT_EQ(pass.size(), 60u);
        const auto expect = [&](std::size_t i, std::string_view t, ColorValue c, TextAlignment a) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pass[i].text, t);
            EXPECT_EQ(pass[i].color, c);
            EXPECT_EQ(pass[i].alignment, a);
        };
        expect(0, "Pixwell v1.43", kColorWhite, Center);
        expect(2, "Keys:", rgbColor(255, 0, 255), Center);
        expect(3, rule, rgbColor(255, 0, 255), Center);
        expect(5, "   Directory (TRD, SCL),", rgbColor(0, 192, 192), Left);
        expect(25, "While Screen Size higher than Window Size, it's", rgbColor(0, 255, 255), Left);
        expect(29, "New in v1.43 (28.08.2002)", rgbColor(0, 192, 0), Center);
        expect(33, " -Fixed bug with picture info line.", rgbColor(192, 0, 0), Left);
        expect(34, " -Added Automatic SlideShow.", rgbColor(192, 0, 0), Left);
        expect(49, "Other Versions are not Distributed.", rgbColor(255, 0, 0), Center);
        expect(59, "PS: Speccy Rulezzz 4Eva!", rgbColor(208, 208, 255), Center);
    }
}

TEST(LineCodes, HelpKeys)
{
    using enum HelpKey;
    struct Case {
        const char* name;
        std::uint32_t start;
        std::vector<HelpKey> keys;
        std::uint32_t expected;
    };
    // 90 Slower presses from 20 would reach 110 and 30 Faster presses would reach -10, so these
    // cases test the clamps at 100 and 1.
    const std::vector<HelpKey> slower90(90, Slower);
    const std::vector<HelpKey> faster30(30, Faster);
    // Z sets the interval to 0 and keeps the old one in saved; a second Z restores it. A and Q
    // leave a stopped interval at 0, and a speed changed before Z is the one restored: 20, 21, 22,
    // then 0 and back to 22.
    const Case cases[] = {
        {"A x90 from 20", 20, slower90, 100},
        {"Q x30 from 20", 20, faster30, 1},
        {"A at 99", 99, {Slower}, 100},
        {"Q at 2", 2, {Faster}, 1},
        {"Z", 20, {StopOrResume}, 0},
        {"Z then A stays 0", 20, {StopOrResume, Slower}, 0},
        {"Z then Q stays 0", 35, {StopOrResume, Faster}, 0},
        {"Z, A, Z brings the interval back", 35, {StopOrResume, Slower, StopOrResume}, 35},
        {"a changed speed is the one kept", 20, {Slower, Slower, StopOrResume, StopOrResume}, 22},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // saved is the caller's state across keys, so each case starts it at 0.
        std::uint32_t saved = 0;
        std::uint32_t interval = k.start;
        for (const HelpKey key : k.keys)
            interval = helpKeyInterval(key, interval, saved);
        EXPECT_EQ(interval, k.expected);
    }
    // Z on a stopped panel that never ran puts back the initial 0.
    std::uint32_t saved = 0;
    // With saved still 0, resuming gives 0 again, so the panel stays stopped.
    EXPECT_EQ(helpKeyInterval(StopOrResume, 0, saved), 0u);
}

}  // namespace
}  // namespace pxw
