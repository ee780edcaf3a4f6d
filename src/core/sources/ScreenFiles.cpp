#include "core/sources/ScreenFiles.h"

#include "core/platform/FolderRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Scans.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pxw {
namespace {

bool isSpecialFile(unsigned char type)
{
    return type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

FolderNameType nameTypeOf(unsigned char type)
{
    if (type == DT_REG)
        return FolderNameType::File;
    if (type == DT_DIR)
        return FolderNameType::Folder;
    return FolderNameType::Unknown;
}

// The type of the name at path once looked at: a link counts as the file it
// leads to, but never as a folder, which the walk does not enter through a
// link; anything else that is no regular file is Unknown.
FolderNameType lookedAtType(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return FolderNameType::Unknown;
    if (S_ISDIR(st.st_mode))
        return FolderNameType::Folder;
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0)
        return FolderNameType::Unknown;
    return S_ISREG(st.st_mode) ? FolderNameType::File : FolderNameType::Unknown;
}

// Adds the screen files of folder (empty or ending in "/") to out, and with
// recursive those of its subfolders; false when folder cannot be opened.
bool addScreenFiles(const std::string& folder, bool recursive, std::vector<std::string>& out)
{
    std::vector<std::string> subfolders;
    const bool read = forEachFolderName(folder, [&](std::string_view name, FolderNameType type) {
        if (name == "." || name == "..")
            return;
        const bool screenName = isScreenFileName(name);
        if (!screenName && !recursive)
            return;
        std::string path = folder + std::string(name);
        if (type == FolderNameType::Unknown)
            type = lookedAtType(path);
        if (type == FolderNameType::Folder && recursive)
            subfolders.push_back(std::move(path) + "/");
        else if (type == FolderNameType::File && screenName)
            out.push_back(std::move(path));
    });
    // Gone into after the folder is closed, so a deep tree holds one
    // descriptor at a time.
    for (const std::string& sub : subfolders)
        addScreenFiles(sub, recursive, out);
    return read;
}

}  // namespace

bool forEachFolderName(const std::string& folder, const std::function<void(std::string_view, FolderNameType)>& f)
{
    const FolderHandle dir = openFolder(folder);
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir.get())) {
        if (!isSpecialFile(e->d_type))
            f(std::string_view(e->d_name), nameTypeOf(e->d_type));
    }
    return true;
}

std::vector<std::string> screenFilesIn(const std::string& folder, bool recursive)
{
    std::vector<std::string> out;
    const std::string start = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!addScreenFiles(start, recursive, out)) {
        const int err = errno;
        if (err == ENOENT)
            throw PlatformError::fileNotFound();
        throw PlatformError("Cannot read folder: " + std::string(std::strerror(err)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace pxw
