// A started program for window tests: the real windows, a temporary folder
// that holds the settings file and any screens a test writes, and the fake
// dialogs answering every modal question.
#pragma once

#include "core/formats/StandardScreen.h"
#include "support/FakeDialogs.h"
#include "ui/Program.h"

#include <QTemporaryDir>

#include <QColor>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pxw::test {

// A screen of size bytes with no pixels set and every cell's paper in
// colour number paper (0..7).
std::vector<std::uint8_t> paperScreen(int paper, std::size_t size = kScreenBytes);

// Writes paperScreen(paper, size) to path.
void writeScreen(const std::string& path, int paper, std::size_t size = kScreenBytes);

class ProgramFixture {
public:
    // A fresh folder and fresh fake dialogs; any running program is ended.
    void reset();

    // Starts the program with argument on its command line and waits until
    // its main window is active.
    void start(const std::string& argument = {});

    // Ends a test's program by destroying its windows: the settings are
    // saved, but the event loop's exit path is not taken.
    void stop() { program.reset(); }

    // Ends the program the way a user does: how (a key, a menu command, the
    // close box) runs inside the program's own event loop, which must then
    // end by itself; the windows are destroyed afterwards as at a real exit.
    // Returns the event loop's exit code (99 when it did not end in 10 s).
    int exitAsUser(const std::function<void(MainWindow&)>& how);

    // The path of name inside the fixture's folder.
    std::string path(const char* name) const;

    // The file list's entries.
    const EntryList& fileList() const;

    // The colour the picture shows at its centre (128, 96).
    QColor shownColour() const;

    // Opens file as a user does: F3 on the main window, file chosen in the
    // open dialog.
    void openAsUser(const std::string& file);

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program> program;
    MainWindow* mainWindow = nullptr;
};

}  // namespace pxw::test
