/*
 * Reads the viewer's arguments before Qt does: it recognises its own two options, steps over Qt's
 * options and their values, and keeps the first file argument. The text helpers word what is
 * printed for each resulting action. lacksDisplay combines the parsed -platform and -display flags
 * with the environment variables, so a missing display is reported without starting Qt.
 */
#include "core/program/CommandLine.h"

#include "core/formats/FormatLists.h"

#include <algorithm>
#include <array>

#ifndef PIXWELL_VERSION
#error "PIXWELL_VERSION must name the project's version"
#endif

namespace pxw {

namespace {

// The options QGuiApplication, QApplication and the X11 platform plugin take
// from the command line, and whether each is followed by a value. Qt reads
// them with one dash or two, and a value-taking one also as "-name=value".
struct QtOption {
    std::string_view name;
    bool takesValue;
};
// Names are matched exactly and case-sensitively; an option missing from this list is refused as
// unknown, even one Qt itself would accept.
constexpr std::array kQtOptions = {
    QtOption{"platform", true},      QtOption{"platformpluginpath", true}, QtOption{"platformtheme", true},
    QtOption{"plugin", true},        QtOption{"qwindowgeometry", true},    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},  QtOption{"qmljsdebugger", true},      QtOption{"session", true},
    QtOption{"style", true},         QtOption{"stylesheet", true},         QtOption{"display", true},
    QtOption{"geometry", true},      QtOption{"title", true},              QtOption{"icon", true},
    QtOption{"name", true},          QtOption{"visual", true},             QtOption{"reverse", false},
    QtOption{"widgetcount", false},  QtOption{"nograb", false},            QtOption{"dograb", false},
    QtOption{"sync", false},         QtOption{"testability", false},
};

// The Qt option that argument names, if any; sets inlineValue when the value
// came after "=".
const QtOption* qtOption(std::string_view argument, bool& inlineValue)
{
    // One or two dashes are dropped: "--style=fusion" gives the name "style" with inlineValue set,
    // while "---style" keeps "-style" and matches nothing.
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    inlineValue = equals != std::string_view::npos;
    if (inlineValue)
        name = name.substr(0, equals);
    const auto found = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                    [name](const QtOption& o) { return o.name == name; });
    // A switch given a value, such as "-reverse=1", is not taken as a Qt option here and so
    // becomes a usage error.
    if (found == kQtOptions.end() || (inlineValue && !found->takesValue))
        return nullptr;
    return &*found;
}

// An empty variable counts as unset, just as a null one does.
bool isSet(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments)
{
    CommandLine result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        // A lone "-" is a file name; every file argument after the first is ignored.
        if (optionsEnded || !a.starts_with('-') || a == "-") {
            if (result.file.empty())
                result.file = a;
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and version return at once, so later arguments are not read; an unknown option
        // placed before them still wins, as "-x --help" is a usage error.
        if (a == "-h" || a == "--help") {
            result.action = CommandLineAction::ShowHelp;
            return result;
        }
        if (a == "--version") {
            result.action = CommandLineAction::ShowVersion;
            return result;
        }
        bool inlineValue = false;
        if (const QtOption* option = qtOption(a, inlineValue)) {
            // Once set, these flags stay set through any later option.
            result.namesPlatform = result.namesPlatform || option->name == "platform";
            result.namesDisplay = result.namesDisplay || option->name == "display";
            // A value-taking option without "=" consumes the next argument even when it starts
            // with "-", so "-style --help" shows no help; when it is the last argument the loop
            // simply ends.
            if (option->takesValue && !inlineValue)
                ++i;  // its value, whatever it looks like
            continue;
        }
        result.action = CommandLineAction::UsageError;
        result.unknownOption = a;
        return result;
    }
    return result;
}

std::string usageText()
{
    // The two extension lists come from the format table at call time, so the text follows that
    // table.
    return "Usage: pixwell [OPTION]... [FILE]\n"
           "Shows ZX Spectrum screens. FILE is a screen, picture or Hobeta file\n" +
           indentedList(pictureExtensions()) +
           "or a disk image, tape, snapshot, archive or compressed file of them\n" +
           indentedList(containerExtensions()) +
           "(any other file is recognised by its content); it opens in the borderless\n"
           "window, a file with the screens of its folder in the file list, a container\n"
           "with the screens inside it.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "\n"
           "Qt's own options (-platform, -display, -geometry, -style, ...) are passed on\n"
           "to Qt. A file whose name starts with \"-\" is given as ./NAME or after --.\n"
           "\n"
           "Keys: F3 open, F2 export, Ctrl+C copy, Space / Backspace next / previous\n"
           "picture, C colour, B brightness, F flash, I inverse, . and , zoom in and\n"
           "out, 1 / 2 / 3 100 % / 200 % / maximized, 4 borderless, F4 status overlay,\n"
           "F5 file list, F7 contact sheet, F1 help, Alt+F1 about, Esc quit.\n"
           "The settings file, the keys and the exit status are described in\n"
           "'man pixwell'.\n";
}

std::string versionText() { return std::string("pixwell ") + PIXWELL_VERSION + "\n"; }

std::string usageErrorText(std::string_view option)
{
    return "pixwell: unknown option '" + std::string(option) +
           "'\n"
           "Try 'pixwell --help' for more information.\n";
}

bool lacksDisplay(const CommandLine& commandLine, const char* qpaPlatform, const char* display,
                  const char* waylandDisplay)
{
    // A named platform, a -display option, or either display variable being non-empty means Qt is
    // asked to open a display instead.
    return !isSet(qpaPlatform) && !commandLine.namesPlatform && !commandLine.namesDisplay && !isSet(display) &&
           !isSet(waylandDisplay);
}

std::string noDisplayText()
{
    return "pixwell: cannot open a display (DISPLAY and WAYLAND_DISPLAY are unset or unusable)\n";
}

}  // namespace pxw
