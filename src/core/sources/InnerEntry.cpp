#include "core/sources/InnerEntry.h"

#include <charconv>

namespace pxw {

// The inner entry form
// --------------------
// A screen inside a tape, a snapshot, a ZIP archive or a compressed file is
// named by the path of the file on disk, one label per step inward, and a
// trailer in angle brackets that says how to take each step:
//
//   ENTRY   = PATH 1*( " >> " LABEL ) " <" STEP *( " " STEP ) ">"
//   STEP    = KIND [ NUMBER [ "," NUMBER ] ] ":" LENGTH
//   KIND    = "zip" | "gz" | "bz2" | "tape" | "snap" | "disk"
//
// for instance
//
//   /home/me/games.zip >> 03 MANIC.TAP >> 1 SCREEN <zip2:12 tape1:8>
//   /home/me/manic.tap.gz >> manic.tap >> 1 Block 1 <gz:9 tape0:9>
//   /home/me/game.z80 >> Screen <snap:6>
//   /home/me/games.zip >> 1 DISK.TRD >> SCREEN   <zip0:10 disk4096,6912:8>
//
// There is one STEP for every LABEL, in the same order. zipN: member N of
// the ZIP directory (its name must still be the label's text after the
// ordinal); gz, bz2: the unpacked content; tapeN: the screen in data block N
// (from 0) of the tape; snap: the snapshot's displayed screen; diskO,S: S
// bytes at offset O, a file of a TR-DOS image or SCL archive held inside a
// member. After a zip, gz or bz2 last step the content is a screen file, read
// as a plain entry of the label's name would be (Hobeta by extension).
//
// LENGTH is the byte length of the step's LABEL, so that a label or a path
// may hold " >> " or "<" and still parses: the text is read from its end,
// the trailer (only a..z, digits, ",", ":" and blanks) first, then each label
// by its length, each preceded by " >> ", and what is left is PATH. An entry
// that does not end this way is not of this form. A disk entry ends in a
// digit and this form in ">", so neither is taken for the other; a plain path
// would have to end exactly like a trailer whose lengths all fit.
// Labels never hold line breaks (the saved list is one entry a line).

namespace {

constexpr std::string_view kLabelSeparator = " >> ";

struct KindName {
    InnerStep::Kind kind;
    std::string_view name;
    int numbers;  // how many numbers follow the name
};

constexpr KindName kKinds[] = {
    {InnerStep::Kind::ZipMember, "zip", 1}, {InnerStep::Kind::Gunzip, "gz", 0},
    {InnerStep::Kind::Bunzip2, "bz2", 0},   {InnerStep::Kind::TapeBlock, "tape", 1},
    {InnerStep::Kind::Snapshot, "snap", 0}, {InnerStep::Kind::DiskFile, "disk", 2},
};

bool isTrailerByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ',' || c == ':' || c == ' ';
}

// Reads a decimal number at the start of text (advancing it); false when
// there are no digits or the value does not fit.
bool takeNumber(std::string_view& text, std::uint64_t& value)
{
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// One STEP of the trailer, with the length of its label.
std::optional<std::pair<InnerStep, std::uint64_t>> parseStep(std::string_view text)
{
    for (const KindName& k : kKinds) {
        if (text.substr(0, k.name.size()) != k.name)
            continue;
        std::string_view rest = text.substr(k.name.size());
        if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z')
            continue;  // a longer kind name
        InnerStep step;
        step.kind = k.kind;
        if (k.numbers >= 1 && !takeNumber(rest, step.number))
            return std::nullopt;
        if (k.numbers == 2) {
            if (rest.empty() || rest[0] != ',')
                return std::nullopt;
            rest.remove_prefix(1);
            if (!takeNumber(rest, step.size))
                return std::nullopt;
        }
        std::uint64_t length = 0;
        if (rest.empty() || rest[0] != ':')
            return std::nullopt;
        rest.remove_prefix(1);
        if (!takeNumber(rest, length) || !rest.empty())
            return std::nullopt;
        return std::make_pair(std::move(step), length);
    }
    return std::nullopt;
}

std::string_view kindName(InnerStep::Kind kind)
{
    for (const KindName& k : kKinds) {
        if (k.kind == kind)
            return k.name;
    }
    return {};
}

}  // namespace

std::string innerEntryText(const InnerEntry& inner)
{
    std::string out = inner.path;
    for (const InnerStep& s : inner.steps)
        out.append(kLabelSeparator).append(s.label);
    out.append(" <");
    bool first = true;
    for (const InnerStep& s : inner.steps) {
        if (!first)
            out.push_back(' ');
        first = false;
        out.append(kindName(s.kind));
        if (s.kind == InnerStep::Kind::ZipMember || s.kind == InnerStep::Kind::TapeBlock ||
            s.kind == InnerStep::Kind::DiskFile)
            out.append(std::to_string(s.number));
        if (s.kind == InnerStep::Kind::DiskFile)
            out.append(",").append(std::to_string(s.size));
        out.append(":").append(std::to_string(s.label.size()));
    }
    out.push_back('>');
    return out;
}

std::optional<InnerEntry> parseInnerEntry(std::string_view entry)
{
    if (entry.empty() || entry.back() != '>')
        return std::nullopt;
    std::size_t open = entry.size() - 1;
    while (open > 0 && isTrailerByte(entry[open - 1]))
        --open;
    // open is the start of the trailer's text; "<" and a blank precede it.
    if (open < 2 || entry[open - 1] != '<' || entry[open - 2] != ' ')
        return std::nullopt;
    std::string_view trailer = entry.substr(open, entry.size() - 1 - open);
    std::vector<std::pair<InnerStep, std::uint64_t>> steps;
    while (!trailer.empty()) {
        const std::size_t blank = trailer.find(' ');
        auto step = parseStep(trailer.substr(0, blank));
        if (!step)
            return std::nullopt;
        steps.push_back(std::move(*step));
        trailer = blank == std::string_view::npos ? std::string_view() : trailer.substr(blank + 1);
        if (blank != std::string_view::npos && trailer.empty())
            return std::nullopt;  // a trailing blank
    }
    if (steps.empty())
        return std::nullopt;
    std::size_t end = open - 2;  // the end of the last label
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const std::uint64_t length = it->second;
        if (length > end || end - length < kLabelSeparator.size() + 1)
            return std::nullopt;  // no room for the label, its separator and a path
        const std::size_t start = end - static_cast<std::size_t>(length);
        if (entry.substr(start - kLabelSeparator.size(), kLabelSeparator.size()) != kLabelSeparator)
            return std::nullopt;
        it->first.label = std::string(entry.substr(start, static_cast<std::size_t>(length)));
        end = start - kLabelSeparator.size();
    }
    InnerEntry inner;
    inner.path = std::string(entry.substr(0, end));
    for (auto& s : steps)
        inner.steps.push_back(std::move(s.first));
    return inner;
}

std::string printableLabel(std::string_view name)
{
    std::string out(name);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return out;
}

std::string orderedLabel(std::size_t ordinal, std::size_t largest, std::string_view name)
{
    std::string number = std::to_string(ordinal);
    const std::size_t width = std::to_string(largest).size();
    if (number.size() < width)
        number.insert(0, width - number.size(), '0');
    return number + " " + printableLabel(name);
}

std::string_view labelName(std::string_view label)
{
    const std::size_t blank = label.find(' ');
    return blank == std::string_view::npos ? std::string_view() : label.substr(blank + 1);
}

}  // namespace pxw
