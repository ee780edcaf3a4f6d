#include "core/formats/Snapshot.h"

#include "core/sources/TapeSnapshot.h"

#include <array>

namespace pxw {
namespace {

constexpr std::array<std::string_view, 3> kExtensions{".z80", ".sna", ".szx"};

bool recognisesSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    return identifySpectrumImage(fileName, bytes) == SpectrumImageKind::Snapshot;
}

std::vector<ContainerItem> listSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes)
{
    // Read now, so that a damaged snapshot is reported when opened.
    (void)readSnapshotScreen(fileName, bytes);
    return {{{InnerStep::Kind::Snapshot, 0, 0, std::string(kSnapshotLabel)}, false, {}}};
}

OpenedItem openSnapshot(std::string_view fileName, std::span<const std::uint8_t> bytes, const InnerStep&)
{
    return {readSnapshotScreen(fileName, bytes), {}};
}

std::string snapshotPlace(const InnerStep&) { return "snapshot"; }

}  // namespace

const ContainerFormat kSnapshotFormat{"snapshot",
                                      kExtensions,
                                      "application/x-zx-spectrum-snapshot",
                                      InnerStep::Kind::Snapshot,
                                      false,
                                      true,
                                      recognisesSnapshot,
                                      listSnapshot,
                                      openSnapshot,
                                      snapshotPlace};

}  // namespace pxw
