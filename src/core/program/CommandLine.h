// The viewer's command line, read before Qt sees it: --help and --version,
// the options Qt itself takes (passed on to Qt), and the file to show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pxw {

// What the command line asks the program to do.
enum class CommandLineAction {
    Run,          // start the viewer (on file, when there is one)
    ShowHelp,     // print usageText() to standard output, exit 0
    ShowVersion,  // print versionText() to standard output, exit 0
    UsageError,   // print usageErrorText(unknownOption) to standard error, exit 2
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::string file;           // the first argument that is no option; "" when none
    std::string unknownOption;  // for UsageError: the argument refused
    bool namesPlatform = false; // Qt's -platform option was given
    bool namesDisplay = false;  // Qt's -display option (the X server to use) was given
};

// Reads the arguments after the program's name, in order: "-h" and "--help"
// ask for the usage text and "--version" for the version; the
// options Qt's application object takes ("-platform NAME", "-style=NAME",
// "-reverse", ..., with one dash or two) are skipped with their values, for
// Qt to act on; any other argument starting with "-" (but "-" alone) is a
// usage error. The first of these that comes decides. After "--" every
// argument is a file. The first file is the
// one to show, byte for byte ("./--help" names a file called --help).
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The text printed for --help: the program, its FILE argument with every
// extension of the format table, its options, and where its keys are
// described.
std::string usageText();

// The text printed for --version: "pixwell 1.43" and a line feed.
std::string versionText();

// The two lines printed for an unknown option: what was refused, and how to
// get the usage text.
std::string usageErrorText(std::string_view option);

// The exit status of a usage error.
inline constexpr int kUsageErrorStatus = 2;

// True when no display can be opened, so Qt need not be asked: no platform
// is named (qpaPlatform, the QT_QPA_PLATFORM variable, unset or empty, and no
// -platform option), no -display option is given, and neither display nor
// waylandDisplay (DISPLAY, WAYLAND_DISPLAY; null for unset) names one.
bool lacksDisplay(const CommandLine& commandLine, const char* qpaPlatform, const char* display,
                  const char* waylandDisplay);

// The line printed on standard error when no display can be opened, and the
// exit status then.
std::string noDisplayText();
inline constexpr int kNoDisplayStatus = 1;

}  // namespace pxw
