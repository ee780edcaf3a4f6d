// pixwell-convert: the command line converter; everything it does is in
// core/convert.
#include "core/convert/Converter.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

// The signal that asked the run to stop; 0 while none has. The handler only
// stores into it (a lock-free atomic, safe in a handler); the jobs look at it
// between outputs and between the pieces of one.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The first signal asks for a clean stop and names the exit status; a
// second one (Ctrl+C pressed again while a long contact sheet is drawn)
// ends the program at once, as it would without the handler. Only
// async-signal-safe calls here.
extern "C" void requestStop(int signal)
{
    int none = 0;
    if (stopSignal.compare_exchange_strong(none, signal))
        return;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// SIGINT (Ctrl+C) and SIGTERM stop the run cleanly instead of killing it
// with temporary files left behind; a signal the caller set to be ignored
// (a background job of a shell) stays ignored. SA_RESTART: system calls
// under way go on, the flag is seen at the next check.
void stopOnSignals()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Each picture allocates and frees the encoder's few hundred kilobytes;
    // keep them in the heap instead of mapping and trimming pages per file.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    stopOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pxw::runConvert(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0, &stopSignal);
}
