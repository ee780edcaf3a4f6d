// Pictures inside containers (a TR-DOS disk, an SCL archive, a tape, a
// TR-DOS disk in a gzip file, a Hobeta file) are listed and read by the row
// their size and header select, exactly as the same bytes in a loose file of
// unknown extension; a file or block whose size is no picture's stays
// unlisted.
#include "core/formats/Formats.h"
#include "core/sources/Contents.h"
#include "core/sources/Entry.h"

#include "support/DiskImages.h"
#include "support/PictureFiles.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pxw {
namespace {

using test::Bytes;

struct PictureKind {
    std::string what;
    Bytes bytes;
    std::string_view row;  // what a loose file of unknown extension is read as
};

std::vector<PictureKind> pictureKinds()
{
    return {
        {"standard screen", test::patternScreen(1), "Spectrum screen"},
        {"pixels only", test::seededScreen(2, 6144), "Spectrum screen"},
        // Without an extension 12288 bytes are a Timex hi-colour picture.
        {"multicolour 8x1", test::noise(12288, 3), "Timex hi-colour picture"},
        {"multicolour 8x4", test::noise(7680, 4), "Multicolour 8x4 picture"},
        {"ULA+ screen", test::noise(6976, 5), "ULA+ screen"},
        {"Timex hi-res", test::noise(12289, 6), "Timex hi-res picture"},
        // Gigascreen and border pictures have no header: without an extension
        // they are read as the standard screen they start with.
        {"gigascreen", test::noise(13824, 7), "Spectrum screen"},
        {"border screen", test::noise(11136, 8), "Spectrum screen"},
        {"border multicolour", test::noise(11904, 9), "Spectrum screen"},
        {"MultiArtist 8x2", test::multiArtistFile(18688, 2, 10), "MultiArtist 8x2 picture"},
        {"MultiArtist 8x8", test::multiArtistFile(14080, 8, 11), "MultiArtist 8x8 picture"},
    };
}

Bytes tapeOf(const std::vector<Bytes>& blocks)
{
    Bytes tap;
    for (const Bytes& data : blocks) {
        test::appendTapBlock(tap, 0x00, test::headerData(3, "picture", static_cast<std::uint16_t>(data.size())));
        test::appendTapBlock(tap, 0xFF, data);
    }
    return tap;
}

// A container of files of the given bytes, by its file name.
struct ContainerKind {
    std::string name;
    std::function<Bytes(const std::vector<Bytes>&)> make;
};

std::vector<test::StoredFile> storedFiles(const std::vector<Bytes>& files)
{
    std::vector<test::StoredFile> out;
    for (std::size_t i = 0; i < files.size(); ++i)
        out.push_back({"PIC" + std::to_string(i), files[i]});
    return out;
}

const std::vector<ContainerKind>& containerKinds()
{
    static const std::vector<ContainerKind> kinds{
        {"p.trd", [](const std::vector<Bytes>& f) { return test::trdImage(storedFiles(f)); }},
        {"p.scl", [](const std::vector<Bytes>& f) { return test::sclArchive(storedFiles(f)); }},
        {"p.tap", [](const std::vector<Bytes>& f) { return tapeOf(f); }},
        {"p.trd.gz", [](const std::vector<Bytes>& f) { return test::gzipOf(test::trdImage(storedFiles(f))); }},
    };
    return kinds;
}

std::vector<std::string> listed(const std::string& path)
{
    return listInnerEntries(path, *containerFormatByExtension(path));
}

TEST(ContainerPictures, EveryPictureKindInEveryContainerIsListedAndReadAsALooseFile)
{
    const test::TempFolder folder("pxw-container-pictures-");
    for (const PictureKind& kind : pictureKinds()) {
        SCOPED_TRACE(kind.what);
        EXPECT_EQ(unnamedPictureFormat(kind.bytes).name, kind.row);
        const Picture loose = readEntryPicture(folder.write("loose", kind.bytes));
        for (const ContainerKind& container : containerKinds()) {
            SCOPED_TRACE(container.name);
            const std::vector<std::string> entries =
                listed(folder.write(container.name, container.make({kind.bytes})));
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_EQ(readEntryPicture(entries[0]), loose);
        }
        // A Hobeta file is read by its length field, past the sectors' padding.
        Picture hobeta = readEntryPicture(folder.write("p.$c", test::hobetaFile({"PIC", kind.bytes})));
        EXPECT_EQ(hobeta.sourceBytes, loose.sourceBytes + 17);
        hobeta.sourceBytes = loose.sourceBytes;
        EXPECT_EQ(hobeta, loose);
    }
}

TEST(ContainerPictures, AFileOrBlockOfNoPictureSizeStaysUnlisted)
{
    const test::TempFolder folder("pxw-container-pictures-");
    // 12800 bytes and 6913 bytes are no row's size and more than a screen;
    // 768 bytes (a font) is listed by a disk as any small file is, but not
    // by a tape, which lists screens, their pixels, and larger pictures.
    const std::vector<Bytes> files{test::noise(12800, 1), test::noise(6913, 2), test::noise(768, 3),
                                   test::noise(12289, 4)};
    for (const ContainerKind& container : containerKinds()) {
        SCOPED_TRACE(container.name);
        const std::vector<std::string> entries = listed(folder.write(container.name, container.make(files)));
        const bool tape = container.name == "p.tap";
        ASSERT_EQ(entries.size(), tape ? 1U : 2U);
        EXPECT_EQ(readEntryPicture(entries.back()), readEntryPicture(folder.write("loose", files[3])));
    }
}

}  // namespace
}  // namespace pxw
