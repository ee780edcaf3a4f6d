// A started program for window tests: the real windows, a temporary folder
// that holds the settings file and any screens a test writes, and the fake
// dialogs answering every modal question.
#pragma once

#include "support/FakeDialogs.h"
#include "ui/Program.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace pxw::test {

// Writes a screen of size bytes with no pixels set and every cell's paper
// in colour number paper.
void writeScreen(const std::string& path, int paper, std::size_t size = kScreenBytes);

class ProgramFixture {
public:
    // A fresh folder and fresh fake dialogs; any running program is ended.
    void reset();

    // Starts the program with argument on its command line and waits until
    // its main window is active.
    void start(const std::string& argument = {});

    // Ends the program as closing it does: the settings are saved.
    void stop() { program.reset(); }

    // The path of name inside the fixture's folder.
    std::string path(const char* name) const;

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;
    MainWindow* mainWindow = nullptr;
};

}  // namespace pxw::test
