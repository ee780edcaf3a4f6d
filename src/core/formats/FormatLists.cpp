/*
 * Gathers the extensions and recognised sizes from the format table's rows, and wraps a list of
 * words into comma-separated lines indented by two blanks.
 */
#include "core/formats/FormatLists.h"

#include "core/formats/Formats.h"

#include <algorithm>

namespace pxw {
namespace {

template <class Rows>
std::vector<std::string_view> extensionsOf(const Rows& rows)
{
    std::vector<std::string_view> out;
    for (const auto* row : rows) {
        for (const std::string_view e : row->extensions) {
            // Rows can share an extension, so each one is added only the first time it is met,
            // keeping the table's order.
            if (std::find(out.begin(), out.end(), e) == out.end())
                out.push_back(e);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string_view> pictureExtensions() { return extensionsOf(pictureFormats()); }

std::vector<std::string_view> containerExtensions() { return extensionsOf(containerFormats()); }

std::vector<std::size_t> sizesRecognisedBySize()
{
    std::vector<std::size_t> out;
    for (const PictureFormat* f : pictureFormats()) {
        // Rows sharing a size add it once, and the sort afterwards makes the list ascending.
        if (f->recognisedBySize && std::find(out.begin(), out.end(), f->exactBytes) == out.end())
            out.push_back(f->exactBytes);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string indentedList(const std::vector<std::string>& words)
{
    constexpr std::string_view kIndent = "  ";
    constexpr std::size_t kWidth = 79;
    std::string out;
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string word = words[i] + (i + 1 < words.size() ? "," : "");
        // A line is flushed when indent, line, blank and word pass 79, so 2 + 70 + 1 + 8 = 81
        // starts a new line. A word on an empty line always stays.
        if (!line.empty() && kIndent.size() + line.size() + 1 + word.size() > kWidth) {
            out.append(kIndent).append(line).append("\n");
            line.clear();
        }
        line.append(line.empty() ? "" : " ").append(word);
    }
    if (!line.empty())
        out.append(kIndent).append(line).append("\n");
    return out;
}

std::string indentedList(const std::vector<std::string_view>& words)
{
    return indentedList(std::vector<std::string>(words.begin(), words.end()));
}

}  // namespace pxw
