// Pixwell: a viewer for ZX Spectrum screen images.
#include "core/program/CommandLine.h"
#include "core/settings/SettingsLocation.h"
#include "ui/Program.h"
#include "ui/platform/Application.h"
#include "ui/platform/DisplayStart.h"
#include "ui/platform/TerminationSignals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    // Read before Qt: --help and --version need no display, and Qt takes its
    // own options out of argv when the application object is made.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const pxw::CommandLine commandLine = pxw::parseCommandLine(arguments);
    switch (commandLine.action) {
    case pxw::CommandLineAction::ShowHelp: std::fputs(pxw::usageText().c_str(), stdout); return 0;
    case pxw::CommandLineAction::ShowVersion: std::fputs(pxw::versionText().c_str(), stdout); return 0;
    case pxw::CommandLineAction::UsageError:
        std::fputs(pxw::usageErrorText(commandLine.unknownOption).c_str(), stderr);
        return pxw::kUsageErrorStatus;
    case pxw::CommandLineAction::Run: break;
    }

    // Without a display, one line of ours, not Qt's abort: at once when
    // nothing names one, else when Qt's platform plugin fails to connect.
    if (pxw::lacksDisplay(commandLine, std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                          std::getenv("WAYLAND_DISPLAY"))) {
        std::fputs(pxw::noDisplayText().c_str(), stderr);
        return pxw::kNoDisplayStatus;
    }
    pxw::keepQtSettingsInMemory();
    const std::unique_ptr<QApplication> app = pxw::makeApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixwell"));
    // Beside the executable for a copy kept in a folder of its own, in the
    // user's configuration folder for an installed one.
    const std::string settings =
        pxw::settingsFilePath(QCoreApplication::applicationDirPath().toStdString(), pxw::installedProgramFolders(),
                              std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    int status = 0;
    {
        // The file argument's bytes as given: Linux paths need not be valid text.
        pxw::Program program(commandLine.file, settings);
        pxw::closeOnTerminationSignals(program.mainWindow);
        status = program.run();
    }  // the settings are written as the windows go
    return pxw::exitStatusAfter(status);
}
