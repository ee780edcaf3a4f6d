#include "core/settings/SettingsLocation.h"

#include "core/platform/FileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PIXWELL_INSTALL_BINDIR
#error "PIXWELL_INSTALL_BINDIR must name the bin folder of the install prefix"
#endif

namespace pxw {

namespace {

constexpr mode_t kSettingsFolderMode = 0700;

// True when the process, by its effective ids, may do what mode asks of path.
bool mayAccess(const std::string& path, int mode) { return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0; }

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The user's home folder: home, or when that is unset or empty the one the
// password database gives.
std::string homeFolder(const char* home)
{
    if (home != nullptr && home[0] != '\0')
        return home;
    const struct passwd* user = ::getpwuid(::geteuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// path with its symbolic links, "." and ".." resolved; "" when it does not
// exist or cannot be resolved.
std::string resolvedPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

std::vector<std::string> installedProgramFolders()
{
    return {PIXWELL_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin"};
}

bool isInstalledProgramFolder(const std::string& folder, std::span<const std::string> installedFolders)
{
    const std::string resolved = resolvedPath(folder.empty() ? std::string(".") : folder);
    if (resolved.empty())
        return false;
    for (const std::string& installed : installedFolders) {
        if (resolvedPath(installed) == resolved)
            return true;
    }
    return false;
}

std::string settingsFilePath(const std::string& executableFolder, std::span<const std::string> installedFolders,
                             const char* xdgConfigHome, const char* home)
{
    const std::string folder = executableFolder.empty() ? std::string(".") : executableFolder;
    const std::string beside = folder + "/" + kSettingsFileName;
    // Creating a file in a folder takes both write and search permission. A
    // system's bin folder is never the settings' place, even for root, who
    // may write there: no package owns such a file and removal leaves it.
    if (!isInstalledProgramFolder(folder, installedFolders) &&
        (mayAccess(folder, W_OK | X_OK) || (isRegularFile(beside) && mayAccess(beside, W_OK))))
        return beside;
    // A relative XDG_CONFIG_HOME is ignored, as for every XDG base folder.
    std::string config;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        config = xdgConfigHome;
    else
        config = homeFolder(home) + "/.config";
    return config + "/pixwell/" + kSettingsFileName;
}

void createSettingsFolder(const std::string& path)
{
    const std::size_t end = path.rfind('/');
    if (end == std::string::npos || end == 0)
        return;
    // Each folder from the top down; the existing ones stay as they are.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos && slash <= end;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat st {};
        if (folder.back() == '/' || ::stat(folder.c_str(), &st) == 0)
            continue;
        if (::mkdir(folder.c_str(), kSettingsFolderMode) != 0 && errno != EEXIST)
            throw writeErrorFor(errno);
    }
}

}  // namespace pxw
