// Filling the file list from a folder, a TR-DOS disk image or an SCL archive.
#pragma once

#include "core/sources/Contents.h"
#include "core/sources/EntryList.h"
#include "core/sources/FolderNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// Fills the list as opening path does (F3, a drop of one file, the command
// line) and returns the entry to show: a container's entries
// (scanContainer), or the folder's screens with path current. Only for a
// screen file is path itself returned; nothing for a disk image or archive
// that added no entry. The same as installSource(listSource(...)).
std::optional<std::string> scanSource(EntryList& list, const std::string& path, Selection& selection,
                                      FolderNames* names = nullptr);

// What opening a path lists, read without touching a file list, so that the
// reading can run on another thread than the list's.
struct SourceListing {
    // The container format the path was recognised as; null for a folder's
    // screen files.
    const ContainerFormat* format = nullptr;
    // The container's entries, or the folder's screen file entries.
    std::vector<std::string> texts;
    // False when the folder could not be read.
    bool folderRead = true;
    // The folder's screen files as spelled on disk, when asked for.
    FolderNames names;
};

// Reads what opening path lists (containerEntries, or the folder's screen
// files as scanFolder lists them, with their on-disk names when withNames).
// Throws as containerEntries does. A listing cancelled through a
// ListingProgressScope gives what it listed so far; a cancelled folder
// listing still holds path's own entry, as the file was picked.
SourceListing listSource(const std::string& path, bool withNames);

// Puts listing, read for path, into the list as scanSource does and
// returns the entry to show; names takes the folder's names when given.
std::optional<std::string> installSource(EntryList& list, const std::string& path, SourceListing listing,
                                         Selection& selection, FolderNames* names = nullptr);

// True for the picture formats' extensions (.$C, .$C!, .SCR, .S ...) in any
// letter case.
bool isScreenFileName(std::string_view name);

// A listed name in the normalised case: all lower case, then the first
// character upper case (ASCII letters only).
std::string normalisedName(std::string_view name);

// The folder part of a path: up to and including its last "/"; empty when
// it has none.
std::string_view folderPart(std::string_view path);

// Adds the screen files of the folder holding path (named folder part +
// normalised name; named pipes, sockets and devices are left out) and makes
// path the current entry. When the folder cannot be read the list is
// replaced by path alone, as entry 0. When names is given it becomes the
// index of the folder's screen files as spelled on disk (empty when the
// folder cannot be read), for readEntryPicture.
void scanFolder(EntryList& list, const std::string& path, Selection& selection, FolderNames* names = nullptr);

// The text to load after the user picked the file at picked in the open
// dialog and the folder scan selected listed, its normalised spelling: picked
// when the two are equal ignoring a..z case and names (the scan's index of
// picked's folder) holds more than one spelling of that name, so that of
// GAME.SCR beside Game.scr the picked one is shown; else listed, which loads
// the one file there is under its listed name.
std::string entryToLoad(std::string_view listed, std::string_view picked, const FolderNames& names);

// The entries of the container file at path, recognised as file, in stored
// order (duplicates kept), as opening it lists them: the one listing that
// the window's open, drops, the command line and pixwell-convert share. A
// disk image or SCL archive gives its catalogue as disk entries; a tape,
// snapshot, ZIP archive or compressed file the screens inside it
// (listInnerEntries). Empty for a picture file. The bytes recognising read
// are used when they are the whole file, so the file is read once. Throws
// PlatformError as the format's reader does, and NoScreensError ("No
// screens in NAME") for a tape, snapshot or archive that holds none. What
// keeps the listing from being whole (a ZIP past its member limit) is a
// listing warning.
std::vector<std::string> containerEntries(const std::string& path, RecognisedFile file);

// As containerEntries, recognising the file first.
std::vector<std::string> containerEntries(const std::string& path);

// Adds containerEntries(path, file) to the list that are not listed yet and
// returns the entry made current: for a disk image or archive the entry at
// the old count, or nothing when the list did not grow (the current entry
// stays); for a tape, snapshot or archive its first entry, so that opening
// it shows its first screen.
std::optional<std::string> scanRecognised(EntryList& list, const std::string& path, RecognisedFile file,
                                          Selection& selection);

// As scanRecognised, recognising the file at path first.
std::optional<std::string> scanContainer(EntryList& list, const std::string& path, Selection& selection);

}  // namespace pxw
