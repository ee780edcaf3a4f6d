#include "core/sources/EntryNames.h"

#include "core/sources/Entry.h"
#include "core/entry/EntryText.h"

#include <algorithm>

namespace pxw {
namespace {

constexpr std::string_view kNoFile = "NO FILE";

// What a name shows in place of a character that cannot be printed: a
// control code (the labels' rule), a Spectrum keyword, a C1 control, a byte
// that is no well-formed UTF-8.
constexpr char kUnprintable = kShownForControl;

// The folder part of a path, up to and including its last "/".
std::string_view folderOf(std::string_view path) { return path.substr(0, path.size() - fileNamePart(path).size()); }

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Stored disk names and tape names are Spectrum text; archive member and
// compressed file names are the file system's.
bool holdsSpectrumText(InnerStep::Kind kind)
{
    return kind == InnerStep::Kind::DiskFile || kind == InnerStep::Kind::TapeBlock;
}

// A step's label as names show it.
std::string shownLabel(const InnerStep& step, SpectrumCharacters characters = SpectrumCharacters::Unicode)
{
    return holdsSpectrumText(step.kind) ? spectrumText(step.label, characters) : step.label;
}

// The path's file name and every label, joined by "/".
std::string innerDisplayName(const InnerEntry& inner, SpectrumCharacters characters = SpectrumCharacters::Unicode)
{
    std::string out(fileNamePart(inner.path));
    for (const InnerStep& s : inner.steps)
        out.append("/").append(shownLabel(s, characters));
    return out;
}

// The length of the longest start of text of at most limit bytes that ends
// between two UTF-8 characters.
std::size_t utf8Cut(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// The length of the UTF-8 character of at least two bytes that starts text,
// or 0 when text starts with no such well-formed character (overlong forms,
// surrogates and values past U+10FFFF included).
std::size_t utf8CharacterBytes(std::string_view text)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return overlong || surrogate || value > 0x10FFFF ? 0 : length;
}

// Whether the well-formed UTF-8 character of length bytes that starts text
// is a C1 control character (U+0080 to U+009F), which a terminal may take
// as the start of a control sequence.
bool isC1Control(std::string_view text, std::size_t length)
{
    return length == 2 && static_cast<unsigned char>(text[0]) == 0xC2 &&
           static_cast<unsigned char>(text[1]) < 0xA0;
}

// text with every control character (C0, DEL and C1) and every byte that is
// not part of a well-formed UTF-8 character replaced by one replacement
// character each; the other characters stay as they are.
std::string replaceUnsafeCharacters(std::string_view text, char replacement,
                                    std::string_view alsoReplaced = {})
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const char c = text.front();
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = utf8CharacterBytes(text);
            if (length == 0 || isC1Control(text, length))
                out.push_back(replacement);
            else
                out.append(text.substr(0, length));
            text.remove_prefix(std::max<std::size_t>(length, 1));
            continue;
        }
        const bool unsafe = isControlCode(byte) || alsoReplaced.find(c) != std::string_view::npos;
        out.push_back(unsafe ? replacement : c);
        text.remove_prefix(1);
    }
    return out;
}

// Whether a step's label is part of the picture's name. Unpacking a
// compressed file and taking a snapshot's screen have one outcome each, so
// their labels would only repeat the file's name or add "Screen".
bool namesPicture(InnerStep::Kind kind)
{
    return kind != InnerStep::Kind::Gunzip && kind != InnerStep::Kind::Bunzip2 && kind != InnerStep::Kind::Snapshot;
}

}  // namespace

EntryLabel entryLabel(std::string_view entry)
{
    if (auto inner = parseEntry(entry)) {
        if (isDiskEntry(*inner))
            return {shownLabel(inner->steps.front()), std::move(inner->path)};
        return {innerDisplayName(*inner), std::move(inner->path)};
    }
    return {std::string(fileNamePart(entry)), std::string(entry)};
}

std::string overlayName(std::string_view entry, SpectrumCharacters characters)
{
    if (entry.empty())
        return std::string(kNoFile);
    // Folders are left out, but a stored name keeps its container's file name
    // so that the overlay still tells which image it came from.
    if (const auto inner = parseEntry(entry))
        return innerDisplayName(*inner, characters);
    return std::string(fileNamePart(entry));
}

std::string fileListName(std::string_view entry) { return std::string(entry); }

std::string entryFileName(std::string_view entry)
{
    if (entry.empty())
        return std::string(kNoFile);
    if (const auto inner = parseEntry(entry))
        return std::string(folderOf(inner->path)) + innerDisplayName(*inner);
    return std::string(entry);
}

std::string listLineName(std::string_view entry)
{
    if (const auto inner = parseEntry(entry)) {
        if (isDiskEntry(*inner))
            return printableText(std::string(fileNamePart(inner->path)) + "/" +
                                 std::string(trimmedRight(shownLabel(inner->steps.front()))));
        return printableText(innerDisplayName(*inner));
    }
    return printableText(entry);
}

namespace {

// The safe labels of the steps of inner that name its picture, joined by
// "-". Written names keep the Spectrum's characters in ASCII, as they
// always were.
std::string namingLabels(const InnerEntry& inner)
{
    std::string out;
    for (const InnerStep& s : inner.steps) {
        if (namesPicture(s.kind))
            out.append(out.empty() ? "" : "-").append(safeFileName(shownLabel(s, SpectrumCharacters::Ascii)));
    }
    return out;
}

}  // namespace

std::string pictureName(std::string_view entry)
{
    if (entry.empty())
        return {};
    if (const auto inner = parseEntry(entry)) {
        const std::string base = safeFileName(fileBaseName(inner->path));
        const std::string labels = namingLabels(*inner);
        return labels.empty() ? base : base + "-" + labels;
    }
    return safeFileName(fileBaseName(entry));
}

std::string pictureNameInside(std::string_view entry)
{
    const auto inner = parseEntry(entry);
    if (!inner)
        return pictureName(entry);
    const std::string labels = namingLabels(*inner);
    return labels.empty() ? safeFileName(fileBaseName(inner->path)) : labels;
}

std::string containerFolderName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return safeFileName(fileNamePart(path));
}

std::string safeFileName(std::string_view name)
{
    static constexpr std::string_view kUnsafe = "/\\:*?\"<>|";
    std::string out = replaceUnsafeCharacters(trimmedRight(name), '_', kUnsafe);
    if (out.empty() || out == "." || out == "..")
        return "_";
    return out;
}

std::string printableText(std::string_view text) { return replaceUnsafeCharacters(text, kUnprintable); }

std::string fileBaseName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

std::string fileNameWithin(std::string_view stem, std::string_view suffix, std::string_view extension)
{
    const std::size_t room = kFileNameBytes - std::min(kFileNameBytes, suffix.size() + extension.size());
    std::string out(stem.substr(0, utf8Cut(stem, room)));
    out.append(suffix).append(extension);
    return out;
}

std::string PictureNames::claim(const std::string& folder, std::string_view entry, std::string_view extension)
{
    return claimName(folder, pictureName(entry), extension);
}

std::string PictureNames::claimName(const std::string& folder, const std::string& stem, std::string_view extension)
{
    std::string path = folder + fileNameWithin(stem, {}, extension);
    for (int n = 2; !claimed_.insert(path).second; ++n)
        path = folder + fileNameWithin(stem, "-" + std::to_string(n), extension);
    return path;
}

std::string spectrumText(std::string_view text, SpectrumCharacters characters)
{
    static constexpr char kUdgLetters[] = "ABCDEFGHIJKLMNOPQRSTU";
    // The three codes where the Spectrum's characters differ from ASCII,
    // in UTF-8.
    static constexpr std::string_view kUpArrow = "\xE2\x86\x91";  // U+2191 for 0x5E
    static constexpr std::string_view kPound = "\xC2\xA3";        // U+00A3 for 0x60
    static constexpr std::string_view kCopyright = "\xC2\xA9";    // U+00A9 for 0x7F
    const bool unicode = characters == SpectrumCharacters::Unicode;
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (unicode && code == 0x5E)
            out.append(kUpArrow);
        else if (unicode && code == 0x60)
            out.append(kPound);
        else if (unicode && code == 0x7F)
            out.append(kCopyright);
        else if (isControlCode(code))
            out.push_back(kUnprintable);
        else if (code < 0x80)
            out.push_back(c);
        else if (code < 0x90)
            out.push_back('#');  // a block graphic
        else if (code < 0x90 + sizeof kUdgLetters - 1)
            out.push_back(kUdgLetters[code - 0x90]);
        else
            out.push_back(kUnprintable);  // a keyword
    }
    return out;
}

}  // namespace pxw
