#include "ui/platform/TerminationSignals.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pxw {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe the handler signals through; a signal handler
// may do little more than write(2), so the event loop does the rest.
int wakeFd = -1;

bool closedBySignal = false;
bool failedAtEnd = false;

void onSignal(int signal)
{
    const int saved = errno;
    // The next signal of any of the three ends the process at once.
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakeFd, &byte, 1);
    errno = saved;
}

}  // namespace

void closeOnTerminationSignals(QWidget* window)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the signals keep their default effect
    wakeFd = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window = QPointer<QWidget>(window), fds] {
        char byte;
        while (::read(fds[0], &byte, 1) > 0) {
        }
        closedBySignal = true;
        if (window)
            window->close();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

bool endedBySignal() { return closedBySignal; }

void reportAtSignalEnd(const std::string& message)
{
    std::fprintf(stderr, "pixwell: %s\n", message.c_str());
    failedAtEnd = true;
}

int exitStatusAfter(int status) { return failedAtEnd ? 1 : status; }

}  // namespace pxw
