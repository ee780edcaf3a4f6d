// Application-wide services: the application's title and the window font.
#pragma once

#include <QFont>
#include <QString>

namespace pxw {

// The application's title (the text a task bar shows for the program, and
// the caption of the error box). Kept apart from Qt's display name, which Qt
// would append to every window caption.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The windows' standard font: a sans-serif face at 11 pixels.
QFont windowFont();

}  // namespace pxw
