// Times a program's start: from just before it is executed to the moment a
// new top-level window of the X display is viewable and shows at least
// MIN-COLOURS distinct colours (its picture, not a blank window). Prints the
// milliseconds, then ends the program.
// Usage: startup_probe MIN-COLOURS COMMAND [ARGUMENT...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace {

std::set<Window> topLevelWindows(Display* display)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::set<Window> out;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        out.insert(children, children + count);
        XFree(children);
    }
    return out;
}

// The number of distinct colours window shows, counting up to limit.
int shownColours(Display* display, Window window, int limit)
{
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, window, &a) == 0 || a.map_state != IsViewable || a.width < 2 || a.height < 2)
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    std::unordered_set<unsigned long> colours;
    for (int y = 0; y < a.height && static_cast<int>(colours.size()) < limit; y += 2)
        for (int x = 0; x < a.width && static_cast<int>(colours.size()) < limit; ++x)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return static_cast<int>(colours.size());
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // windows may go while looked at

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe MIN-COLOURS COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const int minColours = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const std::set<Window> before = topLevelWindows(display);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double ms = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        bool shown = false;
        for (const Window w : topLevelWindows(display))
            if (!before.count(w) && shownColours(display, w, minColours) >= minColours)
                shown = true;
        if (shown) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "startup_probe: %s ended before showing its picture\n", argv[2]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // SIGTERM ends the viewer as Esc does; a program that stays (feh keeps
    // running on it) is killed after a second.
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    XCloseDisplay(display);
    if (ms < 0) {
        std::fprintf(stderr, "startup_probe: %s showed no picture in 20 s\n", argv[2]);
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}
