/*
 * Each thread points at its innermost ListingProgress: a scope saves the previous pointer and
 * restores it when destroyed, so listers count entries and check cancellation without being handed
 * the progress.
 */
#include "core/sources/ListingProgress.h"

#include <utility>

namespace pxw {
namespace {

thread_local ListingProgress* current = nullptr;

std::function<void()>& stepHook()
{
    // A function-local static shared by every thread, unlike the thread-local pointer above.
    static std::function<void()> hook;
    return hook;
}

}  // namespace

ListingProgressScope::ListingProgressScope(ListingProgress& progress) : outer_(current) { current = &progress; }

ListingProgressScope::~ListingProgressScope() { current = outer_; }

bool listingCancelled() noexcept { return current != nullptr && current->cancelled(); }

void countListed()
{
    if (current == nullptr)
        return;
    current->listed_.fetch_add(1);
    if (const std::function<void()>& hook = stepHook())
        hook();
}

void setListingStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

}  // namespace pxw
