#include "ui/platform/DisplayStart.h"

#include "core/program/CommandLine.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace pxw {
namespace {

// A message Qt gave while the application object was being made, with the
// parts of its context a handler reads, copied.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;
// Standard error as the program was started with, while the platform's own
// output is captured.
int originalStandardError = STDERR_FILENO;

// What libraries write to standard error themselves while the platform
// starts (libwayland-client says "error: XDG_RUNTIME_DIR is invalid or not
// set in the environment." before Qt gives up), kept in a memory file:
// dropped when no display opens, passed on when one does.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        saved_ = ::dup(STDERR_FILENO);
        file_ = ::memfd_create("pixwell-stderr", MFD_CLOEXEC);
        if (saved_ >= 0 && file_ >= 0 && ::dup2(file_, STDERR_FILENO) >= 0) {
            originalStandardError = saved_;
            return;
        }
        closeAll();  // left as it was: a closed or odd standard error
    }
    ~StandardErrorCapture()
    {
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDERR_FILENO);
        originalStandardError = STDERR_FILENO;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(file_, buffer, sizeof buffer, at);
            if (got <= 0 || !writeAll(buffer, static_cast<std::size_t>(got)))
                break;
            at += got;
        }
        closeAll();
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

private:
    static bool writeAll(const char* bytes, std::size_t size)
    {
        while (size > 0) {
            const ssize_t put = ::write(STDERR_FILENO, bytes, size);
            if (put <= 0)
                return false;
            bytes += put;
            size -= static_cast<std::size_t>(put);
        }
        return true;
    }
    void closeAll()
    {
        if (saved_ >= 0)
            ::close(saved_);
        if (file_ >= 0)
            ::close(file_);
        saved_ = file_ = -1;
    }
    int saved_ = -1;
    int file_ = -1;
};

// True for Qt's fatal message that no platform plugin could be started
// ("This application failed to start because no Qt platform plugin could be
// initialized..."): the display it needs cannot be opened.
bool isPlatformFailure(const QString& text)
{
    return text.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive);
}

void replayHeld(QtMessageHandler handler)
{
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        handler(m.type, context, m.text);
    }
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        if (isPlatformFailure(text)) {
            // Qt would abort next; the warnings held say the same in Qt's words.
            const std::string line = noDisplayText();
            [[maybe_unused]] const ssize_t written = ::write(originalStandardError, line.data(), line.size());
            ::_exit(kNoDisplayStatus);
        }
        // Another fatal error: said as Qt says it, after what led to it, on
        // the real standard error (Qt aborts next, the capture never ends).
        if (originalStandardError != STDERR_FILENO)
            ::dup2(originalStandardError, STDERR_FILENO);
        replayHeld(previousHandler);
        previousHandler(type, context, text);
        return;
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                    QByteArray(context.category), text});
}

}  // namespace

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv)
{
    std::unique_ptr<QApplication> application;
    previousHandler = qInstallMessageHandler(holdMessage);
    {
        const StandardErrorCapture capture;
        application = std::make_unique<QApplication>(argc, argv);
    }
    qInstallMessageHandler(previousHandler);
    replayHeld(previousHandler);
    return application;
}

}  // namespace pxw
