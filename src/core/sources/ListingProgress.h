// How far a listing that runs on a thread of its own has come, and whether
// whoever waits for it wants it to stop. The window lists off its own thread
// and shows the count; the listers count each entry and look at the flag
// before each item, so a cancelled listing ends at the next item with what
// it has listed so far.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace pxw {

// Shared between the thread that lists and the one that waits for it.
class ListingProgress {
public:
    ListingProgress() = default;
    ListingProgress(const ListingProgress&) = delete;
    ListingProgress& operator=(const ListingProgress&) = delete;

    // Asks the listing to stop at its next item.
    void cancel() noexcept { cancelled_.store(true); }
    bool cancelled() const noexcept { return cancelled_.load(); }
    // The entries listed so far.
    std::size_t listed() const noexcept { return listed_.load(); }

private:
    friend void countListed();
    std::atomic<bool> cancelled_{false};
    std::atomic<std::size_t> listed_{0};
};

// While it lives, the listings on this thread count into progress and stop
// when it is cancelled; an inner one stands in for an outer one meanwhile.
class ListingProgressScope {
public:
    explicit ListingProgressScope(ListingProgress& progress);
    ~ListingProgressScope();
    ListingProgressScope(const ListingProgressScope&) = delete;
    ListingProgressScope& operator=(const ListingProgressScope&) = delete;

private:
    ListingProgress* outer_;
};

// For the listers: true when the listing on this thread is to stop (never
// without a ListingProgressScope).
bool listingCancelled() noexcept;

// For the listers: one more entry is listed on this thread.
void countListed();

// Called on the listing thread after each entry counted under a
// ListingProgressScope, so that a test can hold a listing at a chosen
// point; none by default. Set it only while no listing runs.
void setListingStepHook(std::function<void()> hook);

}  // namespace pxw
