// The scrolling text's lines of any bytes, worked out as the panel works them
// out for a panel of any widget size, font and scroll position: a line's
// text is a piece of the line itself, at most 255 characters and cut only
// there; the text area lies inside the panel; every line of a pass is one
// line height below the one before and reaches into the text area.
#include "FuzzInput.h"

#include "core/help/LineCodes.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pxw;

constexpr int kMaxWidgetSide = 16777215;

// Whether text is a piece of source (an empty text is a piece of anything).
bool isPieceOf(std::string_view text, std::string_view source)
{
    return text.empty() ||
           (text.data() >= source.data() && text.data() + text.size() <= source.data() + source.size());
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters as workOutLine counts them: a byte that is no continuation byte
// starts one (so does a continuation byte at the very start).
std::size_t characterCount(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        n += i == 0 || !isContinuation(s[i]);
    return n;
}

// The text workOutLine gives for line: a piece of line that runs to its end,
// or is cut after exactly 255 characters at the start of a character; with
// the style untouched unless the line begins with a code.
void checkWorkedOut(const std::string& line, LineStyle& style)
{
    const LineStyle before = style;
    const std::string_view text = workOutLine(line, style);
    const char* const end = line.data() + line.size();
    if (!isPieceOf(text, line))
        std::abort();
    if (characterCount(text) > kMaxLineChars)
        std::abort();
    const char* const textEnd = text.empty() ? nullptr : text.data() + text.size();
    if (textEnd != nullptr && textEnd != end && (characterCount(text) != kMaxLineChars || isContinuation(*textEnd)))
        std::abort();
    if (!line.starts_with('\\') && ((!text.empty() && text.data() != line.data()) || style != before))
        std::abort();
    if (line.find("\\c") == std::string::npos && style.color != before.color)
        std::abort();
    if (static_cast<int>(style.alignment) > static_cast<int>(TextAlignment::Center))
        std::abort();
}

// Blanks around a colour string do not change its value.
void checkColorString(const std::string& text)
{
    if (colorFromString(text) != colorFromString("  " + text + " "))
        std::abort();
}

bool inside(const PanelRect& inner, const PanelRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::vector<std::string> splitLines(std::span<const std::uint8_t> bytes)
{
    std::vector<std::string> lines(1);
    for (const std::uint8_t b : bytes) {
        if (b == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(b);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const auto direction = in.flag() ? ScrollDirection::Horizontal : ScrollDirection::Vertical;
    const auto fontColor = static_cast<ColorValue>(in.bytes(4));
    const LineStyle start{fontColor, static_cast<TextAlignment>(in.inRange(0, 2))};
    const auto cut = [&in] { return static_cast<BevelCut>(in.inRange(0, 3)); };
    const int width = static_cast<int>(in.inRange(0, kMaxWidgetSide));
    const int height = static_cast<int>(in.inRange(0, kMaxWidgetSide));
    const BevelCut outer = cut();
    const BevelCut innerCut = cut();
    const BevelCut textStyle = cut();
    const int borderWidth = static_cast<int>(in.inRange(0, 1000));
    const int bevelWidth = static_cast<int>(in.inRange(0, 1000));
    const int edge = borderExtent(borderWidth, outer, innerCut, bevelWidth);
    const auto glyphLayout = static_cast<GlyphLayout>(in.inRange(0, 3));
    const int glyphWidth = static_cast<int>(in.inRange(0, 32767));
    const int glyphHeight = static_cast<int>(in.inRange(0, 32767));
    const int charHeight = static_cast<int>(in.inRange(0, 65535));
    const int leading = static_cast<int>(in.inRange(-65535, 65535));
    const int lineHeight = lineHeightFor(charHeight, leading, textStyle);
    const int widest = static_cast<int>(in.inRange(0, kMaxWidgetSide));
    const std::int64_t position = in.inRange(0, INT32_MAX);
    const bool cycled = in.flag();
    const std::vector<std::string> lines = splitLines(in.rest());

    // Colour strings are short; a long text is no colour and costs a thrown
    // conversion error, so only short lines are tried as colour strings
    // (the codes in every line still are).
    constexpr std::size_t kLongestColorTried = 24;
    LineStyle style = start;
    for (const std::string& line : lines) {
        if (line.size() <= kLongestColorTried)
            checkColorString(line);
        checkWorkedOut(line, style);
    }

    const int first = firstTextLineOf(lines);
    const int last = lastTextLineOf(lines);
    const auto count = static_cast<int>(lines.size());
    if (first < 0 || first > count || last < -1 || last >= count || (first == count) != (last == -1) ||
        (last >= 0 && (first > last || isBlankLine(lines[static_cast<std::size_t>(first)]) ||
                       isBlankLine(lines[static_cast<std::size_t>(last)]))))
        std::abort();

    const PanelRect client{0, 0, width, height};
    const PanelRects rects = layoutRects({.client = client,
                                          .borderExtent = edge,
                                          .glyphLayout = glyphLayout,
                                          .glyphWidth = glyphWidth,
                                          .glyphHeight = glyphHeight,
                                          .direction = direction,
                                          .firstTextLine = first,
                                          .lastTextLine = last,
                                          .lineHeight = lineHeight});
    const PanelRect& area = rects.textArea;
    if (area != PanelRect{} && (area.isEmpty() || !inside(area, rects.innerRect) || !inside(rects.innerRect, client)))
        std::abort();

    const int scrollEnd = scrollEndFor(direction, area, count, first, lineHeight, widest);
    if (scrollEnd < 0)
        std::abort();
    int offset = static_cast<int>(position % (static_cast<std::int64_t>(scrollEnd) + 1));
    const int before = offset;
    const ScrollStep step = advanceScroll(offset, scrollEnd, cycled);
    if (step != (before < scrollEnd ? ScrollStep::Moved : cycled ? ScrollStep::Restarted : ScrollStep::Stopped) ||
        offset != (step == ScrollStep::Moved ? before + 1 : step == ScrollStep::Restarted ? 0 : before))
        std::abort();

    const PanelRect firstRect = firstLineRect(direction, area.width(), area.height(), offset, scrollEnd, lineHeight);
    LineStyle passStyle = start;
    const std::vector<PassLine> drawn = passLines(lines, first, firstRect, area.height(), lineHeight, passStyle);
    // The lines before each drawn one are worked out again to know its style.
    LineStyle replayed = start;
    std::size_t next = static_cast<std::size_t>(first);
    for (const PassLine& line : drawn) {
        if (line.index < next || line.index >= lines.size())
            std::abort();
        if (line.index > next && &line != &drawn.front())
            std::abort();  // drawn lines follow one another
        std::string_view text;
        for (; next <= line.index; ++next)
            text = workOutLine(lines[next], replayed);
        if (line.text != text || !isPieceOf(line.text, lines[line.index]) || line.color != replayed.color ||
            line.alignment != replayed.alignment)
            std::abort();
        const std::int64_t top = firstRect.top + static_cast<std::int64_t>(line.index - static_cast<std::size_t>(first)) * lineHeight;
        if (line.rect.top != top || line.rect.height() != lineHeight || line.rect.left != firstRect.left ||
            line.rect.right != firstRect.right || line.rect.top >= area.height() || line.rect.bottom <= 0)
            std::abort();
    }
    return 0;
}
