/*
 * Defines the tape and snapshot container formats with positional initialisers. Both recognise by
 * identifySpectrumImage. A tape lists one item per screen-sized block and opens that block again
 * by number. A snapshot lists a single item and reads its screen when listed and again when
 * opened.
 */
#include "core/formats/TapeImages.h"

#include "core/sources/TapeSnapshot.h"

#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 3> kTapeExtensions{".tap", ".tzx", ".pzx"};
constexpr std::array<std::string_view, 3> kSnapshotExtensions{".z80", ".sna", ".szx"};

bool recognisesTape(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return identifySpectrumImage(fileName, bytes) == SpectrumImageKind::Tape;
}

bool recognisesSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return identifySpectrumImage(fileName, bytes) == SpectrumImageKind::Snapshot;
}

std::vector<ContainerItem> listTape(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    // Items are built straight from the screens vector, and each name is passed as it stands into
    // the label.
    const std::vector<TapeScreen> screens = tapeScreens(fileName, bytes);
    std::vector<ContainerItem> out;
    out.reserve(screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i)
        out.push_back(
            {{InnerStep::Kind::TapeBlock, screens[i].block, 0, orderedLabel(i + 1, screens.size(), screens[i].name)},
             false,
             {}});
    return out;
}

OpenedItem openTape(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep& step)
{
    // step.number converts back to the block index that listTape stored.
    return {readTapeScreen(fileName, bytes, static_cast<std::size_t>(step.number)), {}};
}

std::vector<ContainerItem> listSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    // Read now, so that a damaged snapshot is reported when opened.
    (void)readSnapshotScreen(fileName, bytes);
    // The one item has number 0 and the shared snapshot label.
    return {{{InnerStep::Kind::Snapshot, 0, 0, std::string(kSnapshotLabel)}, false, {}}};
}

OpenedItem openSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep&)
{
    return {readSnapshotScreen(fileName, bytes), {}};
}

// Example: block 4 in the step is shown as "block 5".
std::string tapePlace(const InnerStep& step) { return "block " + std::to_string(step.number + 1); }

std::string snapshotPlace(const InnerStep&) { return "snapshot"; }

}  // namespace

// The fields are positional, so they must follow ContainerFormat's declaration order. The two
// booleans sit between step and recognises, and reordering same-typed fields in the struct would
// swap them without a compile error.
const ContainerFormat kTapeFormat{"tape image",
                                  kTapeExtensions,
                                  "application/x-zx-spectrum-tape",
                                  InnerStep::Kind::TapeBlock,
                                  false,
                                  true,
                                  recognisesTape,
                                  listTape,
                                  openTape,
                                  tapePlace};
// This uses the same positional order as the tape format, with its own extensions, MIME type and
// step kind.
const ContainerFormat kSnapshotFormat{"snapshot",
                                      kSnapshotExtensions,
                                      "application/x-zx-spectrum-snapshot",
                                      InnerStep::Kind::Snapshot,
                                      false,
                                      true,
                                      recognisesSnapshot,
                                      listSnapshot,
                                      openSnapshot,
                                      snapshotPlace};

}  // namespace pxw
