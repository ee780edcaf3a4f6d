#include "core/sources/Scans.h"

#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Catalogues.h"
#include "core/sources/Contents.h"
#include "core/sources/Entry.h"
#include "core/sources/ListingWarnings.h"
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
// new entries merge into the sorted list, so that entry need not be one of
// them. Nothing when the list did not grow.
std::optional<std::string> addAndSelectAtOldCount(EntryList& list, std::vector<std::string> texts, Selection& selection)
{
    const int old = list.count();
    list.addAbsent(std::move(texts));
    if (list.count() <= old)
        return std::nullopt;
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

std::optional<std::string> scanSource(EntryList& list, const std::string& path, Selection& selection,
                                      FolderNames* names)
{
    RecognisedFile file = recogniseFile(path);
    if (file.format != nullptr)
        return scanRecognised(list, path, std::move(file), selection);
    scanFolder(list, path, selection, names);
    return path;
}

bool isScreenFileName(std::string_view name) { return pictureFormatByExtension(name) != nullptr; }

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

bool isContainerFile(const std::string& path) { return recogniseFile(path).format != nullptr; }

std::vector<std::string> containerEntries(const std::string& path, RecognisedFile file)
{
    if (file.format == nullptr)
        return {};
    const std::string_view name = fileNamePart(path);
    if (!holdsInnerEntries(*file.format)) {
        // A disk image or SCL archive lists its files as disk entries under
        // their stored names.
        if (!file.wholeFile)
            file.bytes = readWholeFile(path);
        const std::vector<ContainerItem> items = file.format->list(name, file.bytes);
        std::vector<std::string> texts;
        texts.reserve(items.size());
        for (const ContainerItem& item : items)
            texts.push_back(entryText(diskEntry(path, item.fileName, item.step.number, item.step.size)));
        return texts;
    }
    const ContainerFormat& format = *file.format;
    // "No screens" is said only when nothing failed: the warnings of this
    // listing are looked at, then passed on to whoever listens.
    std::vector<std::string> warned;
    std::vector<std::string> texts;
    {
        ListingWarnings warnings;
        texts = file.wholeFile ? listRecognisedFile(path, std::move(file)) : listInnerEntries(path, format);
        warned = warnings.take();
    }
    for (std::string& warning : warned)
        warnWhileListing(std::move(warning));
    if (texts.empty() && warned.empty())
        throw PlatformError("No screens in " + std::string(name));
    return texts;
}

std::vector<std::string> containerEntries(const std::string& path)
{
    return containerEntries(path, recogniseFile(path));
}

std::optional<std::string> scanRecognised(EntryList& list, const std::string& path, RecognisedFile file,
                                          Selection& selection)
{
    const ContainerFormat* format = file.format;
    std::vector<std::string> texts = containerEntries(path, std::move(file));
    if (format == nullptr || !holdsInnerEntries(*format) || texts.empty())
        return addAndSelectAtOldCount(list, std::move(texts), selection);
    std::string first = texts.front();
    list.addAbsent(std::move(texts));
    selectEntryIndex(list, list.count(), first, selection);
    return first;
}

std::optional<std::string> scanContainer(EntryList& list, const std::string& path, Selection& selection)
{
    return scanRecognised(list, path, recogniseFile(path), selection);
}

}  // namespace pxw
