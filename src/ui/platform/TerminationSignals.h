// Ending the program on SIGTERM, SIGHUP and SIGINT (a logout, `kill`,
// Ctrl+C in the terminal) the way closing its window does, so that the
// settings are written as at every other exit.
#pragma once

#include <string>

class QWidget;

namespace pxw {

// From now on the first SIGTERM, SIGHUP or SIGINT closes window from the
// event loop; a second one ends the process at once, as it would have
// without this. Call once, with the event loop about to run.
void closeOnTerminationSignals(QWidget* window);

// True once one of those signals has closed the window: the program is
// ending with no one there to answer a box.
bool endedBySignal();

// For an error at such an end: "pixwell: message" goes to standard error
// and the program's exit status becomes 1 (exitStatusAfter).
void reportAtSignalEnd(const std::string& message);
int exitStatusAfter(int status);

}  // namespace pxw
