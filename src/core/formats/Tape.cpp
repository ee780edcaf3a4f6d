/*
 * Presents a tape image as a container whose items are the screen-sized blocks that tapeScreens
 * finds. Each item keeps its tape block number, so openTape rereads that block and tapePlace names
 * it. tapeItems turns a listing already read into items, reporting damage either as a warning or,
 * when no screens were found, as an error.
 */
#include "core/formats/Tape.h"

#include "core/platform/PlatformError.h"
#include "core/sources/ListingWarnings.h"
#include "core/sources/TapeSnapshot.h"

#include <array>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".tap", ".tzx", ".pzx"});

bool recognisesTape(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return identifySpectrumImage(fileName, bytes) == SpectrumImageKind::Tape;
}

std::vector<ContainerItem> listTape(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return tapeItems(fileName, tapeScreens(fileName, bytes));
}

OpenedItem openTape(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    return {readTapeScreen(fileName, bytes, static_cast<std::size_t>(step.number)), {}};
}

// The block number in the step is 0-based, so block 0 shows as "block 1".
std::string tapePlace(const InnerStep& step) { return "block " + std::to_string(step.number + 1); }

}  // namespace

std::vector<ContainerItem> tapeItems(std::string_view fileName, const TapeListing& listing)
{
    const std::vector<TapeScreen>& screens = listing.screens;
    if (!listing.damage.empty()) {
        // The error and the warning both carry the file name followed by the damage text.
        if (screens.empty())
            throw PlatformError("Cannot read " + std::string(fileName) + ": " + listing.damage);
        warnWhileListing(std::string(fileName) + ": " + listing.damage);
    }
    std::vector<ContainerItem> out;
    out.reserve(screens.size());
    // Labels count among the screens found, not tape blocks: the second of three screens is
    // labelled via orderedLabel(2, 3, ...), while its step keeps the block number.
    for (std::size_t i = 0; i < screens.size(); ++i)
        out.push_back({{InnerStep::Kind::TapeBlock, screens[i].block, 0,
                        orderedLabel(i + 1, screens.size(), spectrumLabel(screens[i].name))},
                       false,
                       {}});
    return out;
}

const ContainerFormat kTapeFormat{
    .name = "tape image",
    .extensions = kExtensions,
    .mimeType = "application/x-zx-spectrum-tape",
    .step = InnerStep::Kind::TapeBlock,
    .recognises = recognisesTape,
    .list = listTape,
    .open = openTape,
    .place = tapePlace,
};

}  // namespace pxw
