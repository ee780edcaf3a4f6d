// The handler guard: every menu, key, mouse and timer handler runs inside it,
// so an error shows in the error box, skips the rest of that handler, and
// never crosses Qt's event loop.
#pragma once

#include "ui/platform/Dialogs.h"
#include "core/platform/PlatformError.h"

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace pxw {

// Runs f; an exception it throws is shown through the dialog seam with parent
// as the owner of the box. Returns false when f threw.
template <class F>
bool guarded(QWidget* parent, F&& f) noexcept
{
    QString message;
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    try {
        dialogs().showError(parent, message);
    } catch (...) {
        // Nothing sensible is left to report to.
    }
    return false;
}

}  // namespace pxw
