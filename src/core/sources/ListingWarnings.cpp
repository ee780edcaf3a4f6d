/*
 * Each collector makes itself this thread's innermost when constructed and restores the previous
 * one when destroyed, so warnings reach only the newest live collector.
 */
#include "core/sources/ListingWarnings.h"

#include <algorithm>
#include <utility>

namespace pxw {
namespace {

thread_local ListingWarnings* innermost = nullptr;

}  // namespace

ListingWarnings::ListingWarnings() : outer_(innermost) { innermost = this; }

ListingWarnings::~ListingWarnings() { innermost = outer_; }

std::vector<std::string> ListingWarnings::take() { return std::exchange(texts_, {}); }

void warnWhileListing(std::string text)
{
    if (innermost == nullptr)
        return;
    std::vector<std::string>& texts = innermost->texts_;
    // A repeated text is kept once, at its first place.
    if (std::find(texts.begin(), texts.end(), text) == texts.end())
        texts.push_back(std::move(text));
}

}  // namespace pxw
