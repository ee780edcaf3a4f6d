// Making the application object where no display can be opened: one line of
// our own and exit status 1, not Qt's messages and abort.
#pragma once

#include <QApplication>

#include <memory>

namespace pxw {

// Makes the application object. Qt's messages while it starts its platform
// plugin are held back, and what libraries write to standard error
// themselves is captured: when the plugin cannot start (no X server or
// Wayland compositor to connect to, a platform whose plugin is missing), Qt
// ends the process with a fatal message; this prints noDisplayText() on
// standard error instead and ends the process with kNoDisplayStatus.
// Otherwise the captured output goes to standard error and the held messages
// to the message handler in place before.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);

}  // namespace pxw
