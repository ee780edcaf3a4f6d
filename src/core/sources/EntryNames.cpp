#include "core/sources/EntryNames.h"

#include "core/sources/Entry.h"
#include "core/sources/EntryText.h"

namespace pxw {
namespace {

constexpr std::string_view kNoFile = "NO FILE";

// The folder part of a path, up to and including its last "/".
std::string_view folderOf(std::string_view path) { return path.substr(0, path.size() - fileNamePart(path).size()); }

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The path's file name and every label, joined by "/".
std::string innerDisplayName(const InnerEntry& inner)
{
    std::string out(fileNamePart(inner.path));
    for (const InnerStep& s : inner.steps)
        out.append("/").append(s.label);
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
            return {std::move(inner->steps.front().label), std::move(inner->path)};
        return {innerDisplayName(*inner), std::move(inner->path)};
    }
    return {std::string(fileNamePart(entry)), std::string(entry)};
}

std::string overlayName(std::string_view entry)
{
    if (entry.empty())
        return std::string(kNoFile);
    // Folders are left out, but a stored name keeps its container's file name
    // so that the overlay still tells which image it came from.
    if (const auto inner = parseEntry(entry))
        return innerDisplayName(*inner);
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
            return std::string(fileNamePart(inner->path)) + "/" + std::string(trimmedRight(inner->steps.front().label));
        return innerDisplayName(*inner);
    }
    return std::string(entry);
}

std::string pictureName(std::string_view entry)
{
    if (entry.empty())
        return {};
    if (const auto inner = parseEntry(entry)) {
        std::string out = safeFileName(fileBaseName(inner->path));
        for (const InnerStep& s : inner->steps) {
            if (namesPicture(s.kind))
                out.append("-").append(safeFileName(s.label));
        }
        return out;
    }
    return safeFileName(fileBaseName(entry));
}

std::string safeFileName(std::string_view name)
{
    name = trimmedRight(name);
    static constexpr std::string_view kUnsafe = "/\\:*?\"<>|";
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe = byte < 32 || byte > 126 || kUnsafe.find(c) != std::string_view::npos;
        out.push_back(unsafe ? '_' : c);
    }
    if (out.empty() || out == "." || out == "..")
        return "_";
    return out;
}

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

std::string PictureNames::claim(const std::string& folder, std::string_view entry, std::string_view extension)
{
    const std::string base = folder + pictureName(entry);
    std::string path = base + std::string(extension);
    for (int n = 2; !claimed_.insert(path).second; ++n)
        path = base + "-" + std::to_string(n) + std::string(extension);
    return path;
}

}  // namespace pxw
