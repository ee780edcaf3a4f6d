// What listing a container read past: a part it could not list although the
// rest was (a tape cut short lists the screens before the cut). Such a
// warning is no failure of the listing, so it travels beside it: whoever
// lists keeps a ListingWarnings while it does, and says what it took once
// the listing is done (the viewer in one box, pixwell-convert on standard
// error with exit status 1).
#pragma once

#include <string>
#include <vector>

namespace pxw {

// Collects the warnings of listings on this thread while it lives; an inner
// collector takes them from an outer one while it lives.
class ListingWarnings {
public:
    ListingWarnings();
    ~ListingWarnings();
    ListingWarnings(const ListingWarnings&) = delete;
    ListingWarnings& operator=(const ListingWarnings&) = delete;

    // The warnings so far, each once, in the order they came; then none.
    std::vector<std::string> take();

private:
    friend void warnWhileListing(std::string text);
    ListingWarnings* outer_;
    std::vector<std::string> texts_;
};

// Gives text (naming the file, "game.tap: the tape ends inside block 5") to
// this thread's innermost collector; without one (reading an entry's
// picture, not listing) it is dropped.
void warnWhileListing(std::string text);

}  // namespace pxw
