#include "core/sources/Scans.h"

#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Catalogues.h"
#include "core/sources/Contents.h"
#include "core/sources/Entry.h"
#include "core/sources/ListingProgress.h"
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

// Adds the screen files of the folder holding path to texts (folder part +
// normalised name) and, when names is given, makes it the index of their
// on-disk names. A cancelled listing keeps what it read, and path's own
// entry. False when the folder cannot be read.
bool listFolder(const std::string& path, std::vector<std::string>& texts, FolderNames* names)
{
    const std::string_view folder = folderPart(path);
    if (names != nullptr)
        *names = FolderNames(std::string(folder));
    // The texts are built while reading, so the names of other files are
    // never copied.
    const auto addName = [&](std::string_view name) {
        std::string text;
        text.reserve(folder.size() + name.size());
        text.append(folder);
        appendNormalised(text, name);
        texts.push_back(std::move(text));
        if (names != nullptr)
            names->add(name);
    };
    const std::string_view pickedName = fileNamePart(path);
    bool pickedListed = false;
    const bool read = forEachFolderName(std::string(folder), [&](std::string_view name, FolderNameType) {
        if (listingCancelled() || !isScreenFileName(name))
            return;
        pickedListed = pickedListed || name == pickedName;
        addName(name);
        countListed();
    });
    if (read && listingCancelled() && !pickedListed && isScreenFileName(pickedName))
        addName(pickedName);
    if (names != nullptr)
        names->sort();
    return read;
}

// Puts the folder listing of path into the list and makes path current;
// when the folder could not be read the list is path alone.
void installFolder(EntryList& list, const std::string& path, bool folderRead, std::vector<std::string> texts,
                   Selection& selection)
{
    if (!folderRead) {
        // The file was named directly, so it stays viewable on its own.
        list.clear();
        list.add(path);
        selection.currentIndex = 0;
        return;
    }
    list.addAbsent(std::move(texts));
    selectEntryIndex(list, list.count(), path, selection);
}

// Adds a container's entries, texts, to the list as scanRecognised says.
std::optional<std::string> installContainer(EntryList& list, const ContainerFormat* format,
                                            std::vector<std::string> texts, Selection& selection)
{
    if (format == nullptr || !holdsInnerEntries(*format) || texts.empty())
        return addAndSelectAtOldCount(list, std::move(texts), selection);
    std::string first = texts.front();
    list.addAbsent(std::move(texts));
    selectEntryIndex(list, list.count(), first, selection);
    return first;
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
    return installSource(list, path, listSource(path, names != nullptr), selection, names);
}

SourceListing listSource(const std::string& path, bool withNames)
{
    SourceListing out;
    RecognisedFile file = recogniseFile(path);
    if (file.format != nullptr) {
        out.format = file.format;
        out.texts = containerEntries(path, std::move(file));
        return out;
    }
    out.folderRead = listFolder(path, out.texts, withNames ? &out.names : nullptr);
    return out;
}

std::optional<std::string> installSource(EntryList& list, const std::string& path, SourceListing listing,
                                         Selection& selection, FolderNames* names)
{
    if (listing.format != nullptr)
        return installContainer(list, listing.format, std::move(listing.texts), selection);
    if (names != nullptr)
        *names = std::move(listing.names);
    installFolder(list, path, listing.folderRead, std::move(listing.texts), selection);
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
    std::vector<std::string> texts;
    FolderNames read;
    const bool folderRead = listFolder(path, texts, names != nullptr ? &read : nullptr);
    if (names != nullptr)
        *names = std::move(read);
    installFolder(list, path, folderRead, std::move(texts), selection);
}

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
    if (texts.empty() && warned.empty() && !listingCancelled())
        throw NoScreensError(std::string(name));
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
    return installContainer(list, format, containerEntries(path, std::move(file)), selection);
}

std::optional<std::string> scanContainer(EntryList& list, const std::string& path, Selection& selection)
{
    return scanRecognised(list, path, recogniseFile(path), selection);
}

}  // namespace pxw
