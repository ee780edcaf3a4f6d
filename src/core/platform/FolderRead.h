// Reading a folder's names: the open folder handle, closed when it goes.
#pragma once

#include <dirent.h>

#include <memory>
#include <string>

namespace pxw {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

using FolderHandle = std::unique_ptr<DIR, DirCloser>;

// Opens folder for reading its names; an empty folder is the current one.
// Yields an empty handle when the folder cannot be opened.
inline FolderHandle openFolder(const std::string& folder)
{
    return FolderHandle(::opendir(folder.empty() ? "." : folder.c_str()));
}

}  // namespace pxw
