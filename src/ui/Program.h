// Program start and end: the eight windows created in their fixed order and
// destroyed in the reverse order, the main window last.
#pragma once

#include "ui/mainwindow/MainWindow.h"

#include <string>

namespace pxw {

class Program {
public:
    // Creates the windows; firstArgument is the first command-line argument,
    // settingsPath the settings file's path.
    Program(const std::string& firstArgument, const std::string& settingsPath);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window and runs the message loop until it closes.
    int run();

    MainWindow* mainWindow;
    OtherWindows windows;
};

}  // namespace pxw
