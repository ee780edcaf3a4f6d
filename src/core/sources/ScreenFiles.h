// Reading folders for screen files: the one folder read behind the viewer's
// folder scan (scanFolder) and pixwell-convert's folder inputs, whose
// subfolders it can also go through.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// What reading a folder tells of a name without looking at the file.
enum class FolderNameType {
    File,     // a regular file
    Folder,   // a folder
    Unknown,  // a symbolic link, or a file system that does not say
};

// Calls f with every name in folder ("" for the current one), "." and ".."
// included, and its type, except named pipes, sockets and devices (never a
// screen, and opening one could block), in the order the system reports
// them; false when the folder cannot be opened, with errno telling why. A
// failing readdir ends the names as the end does, so what was read stands.
bool forEachFolderName(const std::string& folder, const std::function<void(std::string_view, FolderNameType)>& f);

// The screen files (isScreenFileName) of folder as spelled on disk, each
// with folder's path and "/" before it, and when recursive those of its
// subfolders at any depth, sorted by path. Only regular files count, a
// symbolic link by the file it leads to; links to folders are not gone
// into (so a loop of links cannot hold the walk) and subfolders that cannot
// be read are left out. Throws PlatformError "File not found" for a
// missing folder and "Cannot read folder: " with the system's reason for
// one that cannot be read.
std::vector<std::string> screenFilesIn(const std::string& folder, bool recursive);

}  // namespace pxw
