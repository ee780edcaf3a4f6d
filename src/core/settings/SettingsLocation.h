// Where the settings file lives: beside the executable for the portable use,
// in the user's configuration folder for an installed copy.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace pxw {

inline constexpr const char* kSettingsFileName = "pxw.ini";

// The folders installed programs live in: the bin folder of the install
// prefix the program was built for, /usr/bin, /usr/local/bin and /bin. A
// copy there is a system's, never a portable one.
std::vector<std::string> installedProgramFolders();

// True when folder is one of installedFolders, compared after resolving
// symbolic links ("." and "..", and /bin where it links to /usr/bin).
bool isInstalledProgramFolder(const std::string& folder, std::span<const std::string> installedFolders);

// The settings file's path. For a copy outside installedFolders (see
// isInstalledProgramFolder), executableFolder/pxw.ini when the process may
// create files in executableFolder, or when a pxw.ini there is one it may
// write; otherwise, and always for an installed copy whoever runs it (root
// too), $XDG_CONFIG_HOME/pixwell/pxw.ini, where an unset, empty or relative
// xdgConfigHome (nullptr for unset) stands for home/.config (an unset or
// empty home for the user's home folder in the password database).
std::string settingsFilePath(const std::string& executableFolder, std::span<const std::string> installedFolders,
                             const char* xdgConfigHome, const char* home);

// Creates the folders on the way to the settings file at path that are
// missing, each readable by its user alone (0700); existing ones are left as
// they are. Throws PlatformError "File access denied" (or "I/O error %d")
// when one cannot be made.
void createSettingsFolder(const std::string& path);

}  // namespace pxw
