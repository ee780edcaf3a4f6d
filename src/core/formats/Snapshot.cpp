/*
 * Treats a snapshot as a container with one item, its screen. Recognition defers to
 * identifySpectrumImage. Listing reads the screen and discards the result, and opening reads it
 * again.
 */
#include "core/formats/Snapshot.h"

#include "core/sources/TapeSnapshot.h"

#include <array>

namespace pxw {
namespace {

constexpr auto kExtensions = std::to_array<std::string_view>({".z80", ".sna", ".szx"});

bool recognisesSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return identifySpectrumImage(fileName, bytes) == SpectrumImageKind::Snapshot;
}

std::vector<ContainerItem> listSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    // Read now, so that a damaged snapshot is reported when opened.
    (void)readSnapshotScreen(fileName, bytes);
    // The single item carries number 0 and the shared snapshot label; openSnapshot ignores the
    // step entirely.
    return {{{InnerStep::Kind::Snapshot, 0, 0, std::string(kSnapshotLabel)}, false, {}}};
}

OpenedItem openSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep&)
{
    return {readSnapshotScreen(fileName, bytes), {}};
}

// The place is the same fixed word for every step, since a snapshot has only one screen.
std::string snapshotPlace(const InnerStep&) { return "snapshot"; }

}  // namespace

const ContainerFormat kSnapshotFormat{
    .name = "snapshot",
    .extensions = kExtensions,
    .mimeType = "application/x-zx-spectrum-snapshot",
    .step = InnerStep::Kind::Snapshot,
    .recognises = recognisesSnapshot,
    .list = listSnapshot,
    .open = openSnapshot,
    .place = snapshotPlace,
};

}  // namespace pxw
