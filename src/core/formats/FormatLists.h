// The format table's extensions and sizes as the usage texts and the fuzz
// targets list them, so a new row reaches them without another edit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// Every picture row's extensions, then every container row's, in the
// table's order, each once.
std::vector<std::string_view> pictureExtensions();
std::vector<std::string_view> containerExtensions();

// The sizes in bytes a file of the standard screen's extension (or of none)
// is told by, ascending: those of the rows recognised by size.
std::vector<std::size_t> sizesRecognisedBySize();

// Words separated by commas in lines indented by two blanks that fit 79
// columns: "  .scr, .s, .mlt,\n  .mc\n".
std::string indentedList(const std::vector<std::string>& words);
std::string indentedList(const std::vector<std::string_view>& words);

}  // namespace pxw
