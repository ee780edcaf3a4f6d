// Application-wide services: where Qt may keep settings, the application's
// title and the window font.
#pragma once

#include <QFont>
#include <QString>

namespace pxw {

// Keeps what Qt's own dialogs would store in the user's settings folder
// (QtProject.conf: the file dialog's history, the colour chooser's custom
// colours) in memory for the run, so pxw.ini is the program's only settings
// file. Call it first, before any dialog is made.
void keepQtSettingsInMemory();

// The application's title (the text a task bar shows for the program, and
// the caption of the error box). Kept apart from Qt's display name, which Qt
// would append to every window caption.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The windows' standard font: a sans-serif face at 11 pixels.
QFont windowFont();

}  // namespace pxw
