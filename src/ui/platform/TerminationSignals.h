// Ending the program on SIGTERM, SIGHUP and SIGINT (a logout, `kill`,
// Ctrl+C in the terminal) the way closing its window does, so that the
// settings are written as at every other exit.
#pragma once

class QWidget;

namespace pxw {

// From now on the first SIGTERM, SIGHUP or SIGINT closes window from the
// event loop; a second one ends the process at once, as it would have
// without this. Call once, with the event loop about to run.
void closeOnTerminationSignals(QWidget* window);

}  // namespace pxw
