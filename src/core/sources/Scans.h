// Filling the file list from a folder, a TR-DOS disk image or an SCL archive.
#pragma once

#include "core/sources/EntryList.h"
#include "core/sources/FolderNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// What opening a file lists: the screens of its folder, the screen-sized
// files of a TR-DOS disk image or an SCL archive, or the screens inside a
// tape, a snapshot, a ZIP archive or a compressed file (inner entries).
enum class SourceKind { Folder, TrdImage, SclArchive, InnerEntries };

// The kind of source path opens as, by its extension in any letter case:
// ".trd" a disk image, ".scl" an archive, the tape, snapshot, ZIP, gzip and
// bzip2 extensions inner entries, anything else a screen file whose folder
// is listed.
SourceKind sourceKindOf(std::string_view path);

// As sourceKindOf, and for an unknown extension the kind the file's content
// shows (a file that cannot be read is a screen file, whose load reports it).
SourceKind sourceKindOfFile(const std::string& path);

// Fills the list as opening path does (F3, a drop of one file, the command
// line) and returns the entry to show: a container's entries
// (scanContainer), or the folder's screens with path current. Only for a
// screen file is path itself returned; nothing for a disk image or archive
// that added no entry.
std::optional<std::string> scanSource(EntryList& list, const std::string& path, Selection& selection,
                                      FolderNames* names = nullptr);

// True for the screen file extensions .$C, .$C!, .SCR and .S in any letter case.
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
// folder cannot be read), for readEntryScreen.
void scanFolder(EntryList& list, const std::string& path, Selection& selection, FolderNames* names = nullptr);

// The text to load after the user picked the file at picked in the open
// dialog and the folder scan selected listed, its normalised spelling: picked
// when the two are equal ignoring a..z case and names (the scan's index of
// picked's folder) holds more than one spelling of that name, so that of
// GAME.SCR beside Game.scr the picked one is shown; else listed, which loads
// the one file there is under its listed name.
std::string entryToLoad(std::string_view listed, std::string_view picked, const FolderNames& names);

// Adds the screen-sized files of the disk image at path that are not listed
// yet and makes the entry at the old count current. Returns that entry, or a
// one-character text of code 0 when the list did not grow. Throws
// PlatformError when the image cannot be read or is shorter than 2064 bytes.
std::string scanTrdCatalogue(EntryList& list, const std::string& path, Selection& selection);

// As scanTrdCatalogue, for an SCL archive (at least 2048 bytes).
std::string scanSclCatalogue(EntryList& list, const std::string& path, Selection& selection);

// True when the file at path opens as a container whose entries are listed
// (sourceKindOfFile is not Folder).
bool isContainerFile(const std::string& path);

// The entries of the container at path in stored order (duplicates kept), as
// opening it lists them: the one dispatch by kind (sourceKindOfFile) that
// the window's open, drops, the command line and pixwell-convert share. A
// disk image or archive gives its catalogue (trdCatalogueEntries,
// sclCatalogueEntries); a tape, snapshot, ZIP archive or compressed file
// the screens inside it (listInnerEntries). Empty for a path that opens as
// a screen file. Throws PlatformError as the kind's reader does, and "No
// screens in NAME" for a tape, snapshot or archive that holds none.
std::vector<std::string> containerEntries(const std::string& path);

// Adds containerEntries(path) to the list that are not listed yet and
// returns the entry made current: for a disk image or archive the entry at
// the old count, or nothing when the list did not grow (the current entry
// stays); for a tape, snapshot or archive its first entry, so that opening
// it shows its first screen.
std::optional<std::string> scanContainer(EntryList& list, const std::string& path, Selection& selection);

}  // namespace pxw
