#include "core/entry/EntryText.h"

#include <charconv>
#include <limits>

namespace pxw {

// The disk form
// -------------
// A file of a TR-DOS image or SCL archive on disk is named by
//
//   ENTRY   = PATH "/" NAME " > " OFFSET "," SIZE
//
// NAME is the stored name (exactly 8 characters, or "Unknown" for a deleted
// file), OFFSET and SIZE decimal digits: SIZE bytes of the image at OFFSET.
// It is recognised only by this complete form at the end (Linux paths hold
// "/" everywhere, and a file name may hold " > "). The digits are kept as
// written in the entry; loading refuses a number past a signed 32-bit
// value, naming it as written.
//
// The inner form
// --------------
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
// Labels never hold line breaks: an entry is one line of the file list.

namespace {

constexpr std::string_view kLabelSeparator = " >> ";
constexpr std::string_view kDiskSeparator = " > ";
constexpr std::string_view kUnknownName = "Unknown";
constexpr std::size_t kStoredNameBytes = 8;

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

std::string innerText(const InnerEntry& inner)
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

std::optional<InnerEntry> parseInner(std::string_view entry)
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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Start of the run of decimal digits that ends at end (end itself when none).
std::size_t digitsStart(std::string_view s, std::size_t end)
{
    std::size_t i = end;
    while (i > 0 && isDigit(s[i - 1]))
        --i;
    return i;
}

bool isStoredName(std::string_view label) { return label.size() == kStoredNameBytes || label == kUnknownName; }

// The disk form split at a stored name of nameBytes characters ending at
// nameEnd, when "/" precedes that name and a non-empty path that "/".
std::optional<InnerEntry> splitAtName(std::string_view entry, std::size_t nameEnd, std::size_t nameBytes)
{
    if (nameEnd < nameBytes + 2)
        return std::nullopt;
    const std::size_t slash = nameEnd - nameBytes - 1;
    if (entry[slash] != '/')
        return std::nullopt;
    InnerStep step;
    step.kind = InnerStep::Kind::DiskFile;
    step.label = std::string(entry.substr(slash + 1, nameBytes));
    return InnerEntry{std::string(entry.substr(0, slash)), {std::move(step)}, {}};
}

// The value of a run of decimal digits; digits past a signed 32-bit value
// are noted in entry.outOfRange (the first such run) and read as the largest
// value, so that such a size is never taken for a small file's.
std::uint64_t diskNumber(std::string_view digits, InnerEntry& entry)
{
    std::int32_t value = 0;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (err == std::errc() && end == digits.data() + digits.size())
        return static_cast<std::uint64_t>(value);
    if (entry.outOfRange.empty())
        entry.outOfRange = std::string(digits);
    return std::numeric_limits<std::uint64_t>::max();
}

std::optional<InnerEntry> parseDisk(std::string_view entry)
{
    const std::size_t sizeStart = digitsStart(entry, entry.size());
    if (sizeStart == entry.size() || sizeStart == 0 || entry[sizeStart - 1] != ',')
        return std::nullopt;
    const std::size_t offsetEnd = sizeStart - 1;
    const std::size_t offsetStart = digitsStart(entry, offsetEnd);
    if (offsetStart == offsetEnd || offsetStart < kDiskSeparator.size() ||
        entry.substr(offsetStart - kDiskSeparator.size(), kDiskSeparator.size()) != kDiskSeparator)
        return std::nullopt;
    const std::size_t nameEnd = offsetStart - kDiskSeparator.size();
    auto parsed = splitAtName(entry, nameEnd, kStoredNameBytes);
    if (!parsed && nameEnd >= kUnknownName.size() &&
        entry.substr(nameEnd - kUnknownName.size(), kUnknownName.size()) == kUnknownName)
        parsed = splitAtName(entry, nameEnd, kUnknownName.size());
    if (!parsed)
        return std::nullopt;
    InnerStep& step = parsed->steps.front();
    step.number = diskNumber(entry.substr(offsetStart, offsetEnd - offsetStart), *parsed);
    step.size = diskNumber(entry.substr(sizeStart), *parsed);
    return parsed;
}

std::string diskText(const InnerEntry& entry)
{
    const InnerStep& step = entry.steps.front();
    std::string out;
    out.reserve(entry.path.size() + step.label.size() + 30);
    out.append(entry.path).append("/").append(step.label).append(kDiskSeparator);
    out.append(std::to_string(step.number)).append(",").append(std::to_string(step.size));
    return out;
}

bool writesDiskForm(const InnerEntry& entry)
{
    return entry.steps.size() == 1 && entry.steps.front().kind == InnerStep::Kind::DiskFile &&
           isStoredName(entry.steps.front().label);
}

}  // namespace

std::string entryText(const InnerEntry& entry) { return writesDiskForm(entry) ? diskText(entry) : innerText(entry); }

std::optional<InnerEntry> parseEntry(std::string_view text)
{
    if (auto inner = parseInner(text))
        return inner;
    return parseDisk(text);
}

InnerEntry diskEntry(std::string path, std::string storedName, std::uint64_t offset, std::uint64_t size)
{
    return {std::move(path), {{InnerStep::Kind::DiskFile, offset, size, std::move(storedName)}}, {}};
}

bool isDiskEntry(const InnerEntry& entry) { return writesDiskForm(entry); }

std::string printableLabel(std::string_view name)
{
    std::string out(name);
    for (char& c : out) {
        if (isControlCode(static_cast<unsigned char>(c)))
            c = kShownForControl;
    }
    return out;
}

std::string spectrumLabel(std::string_view name)
{
    std::string out(name);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = kShownForControl;
    }
    return out;
}

std::string orderedLabel(std::size_t ordinal, std::size_t largest, std::string_view label)
{
    std::string number = std::to_string(ordinal);
    const std::size_t width = std::to_string(largest).size();
    if (number.size() < width)
        number.insert(0, width - number.size(), '0');
    return number + " " + std::string(label);
}

std::string_view labelName(std::string_view label)
{
    const std::size_t blank = label.find(' ');
    return blank == std::string_view::npos ? std::string_view() : label.substr(blank + 1);
}

}  // namespace pxw
