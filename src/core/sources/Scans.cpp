#include "core/sources/Scans.h"

#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Catalogues.h"
#include "core/sources/Contents.h"
#include "core/sources/Entry.h"
#include "core/sources/FolderNames.h"
#include "core/sources/ScreenFiles.h"

#include <algorithm>
#include <array>
#include <memory>

namespace pxw {
namespace {

constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Appends name in the normalised case to out, so a listed entry is built in
// one allocation.
void appendNormalised(std::string& out, std::string_view name)
{
    const std::size_t start = out.size();
    for (const char c : name)
        out.push_back(lower(c));
    if (start < out.size())
        out[start] = upper(out[start]);
}

// Adds texts and makes the entry now at the list's old count current; the
// new entries merge into the sorted list, so that entry need not be one of them.
std::string addAndSelectAtOldCount(EntryList& list, std::vector<std::string> texts, Selection& selection)
{
    const int old = list.count();
    list.addAbsent(std::move(texts));
    if (list.count() <= old)
        return std::string(1, '\0');
    std::string result = list.get(old);
    selectEntryIndex(list, list.count(), result, selection);
    return result;
}

}  // namespace

std::string entryToLoad(std::string_view listed, std::string_view picked, const FolderNames& names)
{
    const bool twins = equalIgnoringCase(listed, picked) && names.indexes(folderPart(picked)) &&
                       names.spellingsOf(fileNamePart(picked)).size() > 1;
    return std::string(twins ? picked : listed);
}

namespace {

SourceKind sourceKindFor(std::optional<ContainerKind> kind)
{
    if (!kind)
        return SourceKind::Folder;
    if (*kind == ContainerKind::TrdImage)
        return SourceKind::TrdImage;
    if (*kind == ContainerKind::SclArchive)
        return SourceKind::SclArchive;
    return SourceKind::InnerEntries;
}

}  // namespace

SourceKind sourceKindOf(std::string_view path)
{
    const ContainerFormat* format = containerFormatByExtension(fileNamePart(path));
    return sourceKindFor(format ? std::optional(format->kind) : std::nullopt);
}

SourceKind sourceKindOfFile(const std::string& path)
{
    const std::string_view name = fileNamePart(path);
    if (hasKnownExtension(name))
        return sourceKindOf(path);
    try {
        return sourceKindFor(containerKindOf(name, readFilePrefix(path, recognitionBytes())));
    } catch (const PlatformError&) {
        return SourceKind::Folder;
    }
}

std::string scanSource(EntryList& list, const std::string& path, Selection& selection, FolderNames* names)
{
    if (isContainerFile(path))
        return scanContainer(list, path, selection);
    scanFolder(list, path, selection, names);
    return path;
}

bool isScreenFileName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view ext = name.substr(dot);
    static constexpr std::array<std::string_view, 4> kExtensions{".$C", ".$C!", ".SCR", ".S"};
    for (const std::string_view e : kExtensions) {
        if (equalIgnoringCase(ext, e))
            return true;
    }
    return false;
}

std::string normalisedName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    appendNormalised(out, name);
    return out;
}

std::string_view folderPart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

void scanFolder(EntryList& list, const std::string& path, Selection& selection, FolderNames* names)
{
    const std::string_view folder = folderPart(path);
    if (names != nullptr)
        *names = FolderNames(std::string(folder));
    // The texts are built while reading, so the names of other files are
    // never copied.
    std::vector<std::string> texts;
    const bool read = forEachFolderName(std::string(folder), [&](std::string_view name, FolderNameType) {
        if (!isScreenFileName(name))
            return;
        std::string text;
        text.reserve(folder.size() + name.size());
        text.append(folder);
        appendNormalised(text, name);
        texts.push_back(std::move(text));
        if (names != nullptr)
            names->add(name);
    });
    if (names != nullptr)
        names->sort();
    if (!read) {
        // The file was named directly, so it stays viewable on its own.
        list.clear();
        list.add(path);
        selection.currentIndex = 0;
        return;
    }
    list.addAbsent(std::move(texts));
    selectEntryIndex(list, list.count(), path, selection);
}

bool isContainerFile(const std::string& path) { return sourceKindOfFile(path) != SourceKind::Folder; }

namespace {

std::vector<std::string> containerEntriesOf(SourceKind kind, const std::string& path)
{
    switch (kind) {
    case SourceKind::TrdImage: return trdCatalogueEntries(path, readFileExact(path, kTrdCatalogueBytes));
    case SourceKind::SclArchive: return sclCatalogueEntries(path, readFileExact(path, kSclHeaderBytes));
    case SourceKind::InnerEntries: {
        const std::string_view name = fileNamePart(path);
        const ContainerFormat* byName = containerFormatByExtension(name);
        const std::optional<ContainerKind> content =
            byName ? byName->kind : containerKindOf(name, readFilePrefix(path, recognitionBytes()));
        if (!content)
            return {};
        std::vector<std::string> texts = listInnerEntries(path, *content);
        if (texts.empty())
            throw PlatformError("No screens in " + std::string(name));
        return texts;
    }
    case SourceKind::Folder: break;
    }
    return {};
}

}  // namespace

std::vector<std::string> containerEntries(const std::string& path)
{
    return containerEntriesOf(sourceKindOfFile(path), path);
}

std::string scanContainer(EntryList& list, const std::string& path, Selection& selection)
{
    const SourceKind kind = sourceKindOfFile(path);
    std::vector<std::string> texts = containerEntriesOf(kind, path);
    if (kind != SourceKind::InnerEntries || texts.empty())
        return addAndSelectAtOldCount(list, std::move(texts), selection);
    std::string first = texts.front();
    list.addAbsent(std::move(texts));
    selectEntryIndex(list, list.count(), first, selection);
    return first;
}

std::string scanTrdCatalogue(EntryList& list, const std::string& path, Selection& selection)
{
    const std::vector<std::uint8_t> bytes = readFileExact(path, kTrdCatalogueBytes);
    return addAndSelectAtOldCount(list, trdCatalogueEntries(path, bytes), selection);
}

std::string scanSclCatalogue(EntryList& list, const std::string& path, Selection& selection)
{
    const std::vector<std::uint8_t> bytes = readFileExact(path, kSclHeaderBytes);
    return addAndSelectAtOldCount(list, sclCatalogueEntries(path, bytes), selection);
}

}  // namespace pxw
