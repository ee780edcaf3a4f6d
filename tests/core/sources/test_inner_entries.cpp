// Screens inside tapes, snapshots, ZIP archives and compressed files: the
// entry text form, listing, pictures byte for byte, recognition by content,
// damaged files and the unpacking limit.
#include "core/formats/Bzip2.h"
#include "core/formats/Gzip.h"
#include "core/formats/SclArchive.h"
#include "core/formats/Snapshot.h"
#include "core/formats/StandardScreen.h"
#include "core/formats/Tape.h"
#include "core/formats/TrdImage.h"
#include "core/formats/Zip.h"
#include "core/platform/FileRead.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Archives.h"
#include "core/sources/Contents.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/EntryNames.h"
#include "core/entry/EntryText.h"
#include "core/sources/Scans.h"
#include "core/sources/TapeSnapshot.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class Folder {
public:
    Folder()
    {
        root_ =
            fs::temp_directory_path() / ("pxw-inner-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        fs::create_directories(root_);
    }
    ~Folder() { fs::remove_all(root_); }
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string path(const std::string& name) const { return (root_ / name).string(); }

private:
    fs::path root_;
    static inline int count_ = 0;
};

// A TR-DOS image with one 27-sector file "PICTURE " at track 1 (offset 4096).
Bytes trdImage(const Bytes& screen)
{
    Bytes trd(4096 + 6912, 0);
    std::memcpy(trd.data(), "PICTURE C", 9);
    trd[11] = 0x00;
    trd[12] = 0x1B;  // length 6912
    trd[13] = 27;
    trd[14] = 0;
    trd[15] = 1;
    trd[2048 + 0xE3] = 0x16;  // 80 tracks, two sides
    trd[2048 + 0xE7] = 0x10;  // TR-DOS
    std::memcpy(trd.data() + 4096, screen.data(), screen.size());
    return trd;
}

// What a screen shows: the pixels of its picture in both flash phases. Made
// from a picture, or from a screen's bytes (the rest of them blank).
struct Shown {
    std::vector<std::uint8_t> pixels, flashPixels;
    Shown(const Picture& p) : pixels(p.pixels), flashPixels(p.flashPixels) {}
    Shown(const Bytes& screen) : Shown(decodeStandardScreen(screen)) {}
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& s, std::ostream* out) { *out << s.pixels.size() << " pixels"; }
};

Shown screenOf(const std::string& entry, std::size_t* got = nullptr)
{
    const Picture p = readEntryPicture(entry);
    if (got != nullptr)
        *got = p.sourceBytes;
    return p;
}

// The screen a 6144-byte block shows: its pixels, the cleared attributes.
Bytes pixelsOnly(const Bytes& pixels)
{
    Bytes s(pixels);
    s.resize(kScreenBytes, 7);
    return s;
}

std::vector<std::string> scanned(const std::string& path, std::string* first = nullptr)
{
    EntryList list;
    Selection sel;
    const std::string f = scanSource(list, path, sel).value_or(std::string());
    if (first != nullptr)
        *first = f;
    return list.entries();
}

// ---------------------------------------------------------------- the form

TEST(InnerEntryForm, TextsReadBackToTheSameSteps)
{
    using K = InnerStep::Kind;
    const std::vector<InnerEntry> cases = {
        {"/home/me/games.zip", {{K::ZipMember, 2, 0, "03 MANIC.TAP"}, {K::TapeBlock, 1, 0, "1 SCREEN"}}},
        {"/d/manic.tap.gz", {{K::Gunzip, 0, 0, "manic.tap"}, {K::TapeBlock, 0, 0, "1 Block 1"}}},
        {"/d/game.z80", {{K::Snapshot, 0, 0, "Screen"}}},
        {"/d/a.zip", {{K::ZipMember, 0, 0, "1 DISK.TRD"}, {K::DiskFile, 4096, 6912, "SCREEN  "}}},
        // Labels and paths holding the form's own marks still read back.
        {"/d/x >> y <zip1:2>", {{K::ZipMember, 7, 0, "1 a >> b <tape1:3>"}, {K::Bunzip2, 0, 0, " > 1,2"}}},
    };
    for (const InnerEntry& c : cases) {
        const std::string text = entryText(c);
        const auto back = parseEntry(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->path, c.path) << text;
        ASSERT_EQ(back->steps.size(), c.steps.size()) << text;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(back->steps[i].kind, c.steps[i].kind) << text;
            EXPECT_EQ(back->steps[i].number, c.steps[i].number) << text;
            EXPECT_EQ(back->steps[i].size, c.steps[i].size) << text;
            EXPECT_EQ(back->steps[i].label, c.steps[i].label) << text;
        }
        EXPECT_FALSE(isDiskEntry(*back)) << text;
    }
    EXPECT_EQ(entryText(cases[0]), "/home/me/games.zip >> 03 MANIC.TAP >> 1 SCREEN <zip2:12 tape1:8>");
}

TEST(InnerEntryForm, PlainPathsAndDiskEntriesAreNotTakenForIt)
{
    const char* const texts[] = {
        "/home/me/DISK.TRD/SCREEN   > 8192,6912",  // a disk entry
        "/home/me/game.tap",
        "/d/a <b>",
        "/d/a >> b <zip1:9>",     // the label would be longer than the text before it
        "/d/a >> b <zip1:1 >",    // a trailing blank
        "/d/a >> b <zip:1>",      // zip without a member number
        "/d/a >> b <tape1,2:1>",  // tape with two numbers
        "/d/a > b <snap:1>",      // no " >> " before the label
        " >> b <snap:1>",         // no path
        "/d/a >> b <zipper1:1>",  // unknown kind
        "/d/a >> b <snap:99999999999999999999999>",
        "<>",
        ">",
        "",
    };
    for (std::size_t i = 1; i < std::size(texts); ++i)
        EXPECT_FALSE(parseEntry(texts[i])) << texts[i];
    // A disk entry keeps its own meaning and text.
    const auto disk = parseEntry(texts[0]);
    ASSERT_TRUE(disk);
    EXPECT_TRUE(isDiskEntry(*disk));
    EXPECT_EQ(entryText(*disk), texts[0]);
}

// ---------------------------------------------------------------- tapes

TEST(InnerEntries, TapeListsEveryScreenBlockNamedAndInOrder)
{
    Folder folder;
    for (const auto& [name, bytes] :
         {std::pair<std::string, Bytes>{"game.tap", test::sampleTap()}, {"game.tzx", test::tzxOf(test::sampleTap())}}) {
        const std::string path = folder.write(name, bytes);
        std::string first;
        const std::vector<std::string> entries = scanned(path, &first);
        ASSERT_EQ(entries.size(), 3u) << name;
        // Blocks: 0 header, 1 program, 2 header, 3 screen, 4 headerless screen, 5 pixels only.
        EXPECT_EQ(entries[0], path + " >> 1 SCREEN <tape3:8>");
        EXPECT_EQ(entries[1], path + " >> 2 SCREEN <tape4:8>");
        EXPECT_EQ(entries[2], path + " >> 3 SCREEN <tape5:8>");
        EXPECT_EQ(first, entries[0]);
        std::size_t got = 0;
        EXPECT_EQ(screenOf(entries[0], &got), test::seededScreen(1)) << name;
        EXPECT_EQ(got, kScreenBytes);
        EXPECT_EQ(screenOf(entries[1], &got), test::seededScreen(2)) << name;
        EXPECT_EQ(screenOf(entries[2], &got), pixelsOnly(test::seededScreen(3, kPixelBytes))) << name;
        EXPECT_EQ(got, kPixelBytes);  // shown in monochrome
    }
}

TEST(InnerEntries, HeaderlessScreenBeforeAnyHeaderIsNamedByItsBlock)
{
    Folder folder;
    Bytes tap;
    test::appendTapBlock(tap, 0xFF, Bytes{9, 9});
    test::appendTapBlock(tap, 0xFF, test::seededScreen(5));
    const std::string path = folder.write("nohead.tap", tap);
    const auto entries = scanned(path);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], path + " >> 1 Block 2 <tape1:9>");
    EXPECT_EQ(screenOf(entries[0]), test::seededScreen(5));
}

// Stored and tape names keep the Spectrum's copyright sign (127) in their
// entries, so that the names shown show it with the up arrow and the pound
// sign; control codes stay "?", and the picture names written and the
// contact sheet's ASCII are what they were.
TEST(InnerEntries, SpectrumNamesShowTheSpectrumsOwnCharacters)
{
    Folder folder;
    Bytes tap;
    test::appendTapBlock(tap, 0x00, test::headerData(3, "\x7F" "84 A^B`\x01", 6912));
    test::appendTapBlock(tap, 0xFF, test::seededScreen(1));
    Bytes trd = trdImage(test::seededScreen(2));
    std::memcpy(trd.data(), "\x7F" "A^B`\x01  ", 8);
    const std::string tape = folder.write("g.tap", tap);
    const std::string disk = folder.write("d.trd", trd);
    const std::string zip = folder.path("z.zip");
    test::writeZip(zip, {{"d.trd", trd}});
    const struct {
        std::string entry, caption, overlayAscii, listLine, picture;
    } cases[] = {
        {scanned(tape).at(0), "g.tap/1 \xC2\xA9" "84 A\xE2\x86\x91" "B\xC2\xA3?", "g.tap/1 ?84 A^B`?",
         "g.tap/1 \xC2\xA9" "84 A\xE2\x86\x91" "B\xC2\xA3?", "g-1 _84 A^B`_"},
        {scanned(disk).at(0), "\xC2\xA9" "A\xE2\x86\x91" "B\xC2\xA3?  ", "d.trd/?A^B`?  ",
         "d.trd/\xC2\xA9" "A\xE2\x86\x91" "B\xC2\xA3?", "d-_A^B`_"},
        {scanned(zip).at(0), "z.zip/1 d.trd/\xC2\xA9" "A\xE2\x86\x91" "B\xC2\xA3?  ", "z.zip/1 d.trd/?A^B`?  ",
         "z.zip/1 d.trd/\xC2\xA9" "A\xE2\x86\x91" "B\xC2\xA3?  ", "z-1 d.trd-_A^B`_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(entryLabel(c.entry).name, c.caption);
        EXPECT_EQ(overlayName(c.entry, SpectrumCharacters::Ascii), c.overlayAscii);
        EXPECT_EQ(listLineName(c.entry), c.listLine);
        EXPECT_EQ(pictureName(c.entry), c.picture);
        EXPECT_NE(readEntryPicture(c.entry).pixels.size(), 0u);
    }
}

// ---------------------------------------------------------------- snapshots

TEST(InnerEntries, SnapshotShowsTheDisplayedScreen)
{
    Folder folder;
    const struct {
        std::string name;
        Bytes bytes;
        Bytes screen;
    } cases[] = {
        {"game48.sna", test::sna48(test::seededScreen(11)), test::seededScreen(11)},
        {"game48.z80", test::z80v1(test::seededScreen(12)), test::seededScreen(12)},
        {"game128.sna", test::sna128Shadow(test::seededScreen(13), test::seededScreen(14)), test::seededScreen(14)},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, c.bytes);
        const auto entries = scanned(path);
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0], path + " >> Screen <snap:6>");
        EXPECT_EQ(screenOf(entries[0]), c.screen) << c.name;
    }
}

// ---------------------------------------------------------------- archives

TEST(InnerEntries, ZipListsMembersInOrderAndNamesThemEverywhere)
{
    Folder folder;
    const std::string path = folder.path("games.zip");
    test::writeZip(path, {{"notes.txt", Bytes{'h', 'i'}},
                          {"GAMES/manic.tap", test::sampleTap()},
                          {"disk.trd", trdImage(test::seededScreen(21))},
                          {"title.scr", test::seededScreen(22)}});
    std::string first;
    const auto entries = scanned(path, &first);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0], path + " >> 2 GAMES/manic.tap >> 1 SCREEN <zip1:17 tape3:8>");
    EXPECT_EQ(entries[3], path + " >> 3 disk.trd >> PICTURE  <zip2:10 disk4096,6912:8>");
    EXPECT_EQ(entries[4], path + " >> 4 title.scr <zip3:11>");
    EXPECT_EQ(first, entries[0]);
    EXPECT_EQ(screenOf(entries[0]), test::seededScreen(1));
    EXPECT_EQ(screenOf(entries[1]), test::seededScreen(2));
    EXPECT_EQ(screenOf(entries[3]), test::seededScreen(21));
    EXPECT_EQ(screenOf(entries[4]), test::seededScreen(22));

    // Caption, hint, overlay, file part and export name show archive and member.
    const EntryLabel label = entryLabel(entries[0]);
    EXPECT_EQ(label.name, "games.zip/2 GAMES/manic.tap/1 SCREEN");
    EXPECT_EQ(label.hint, path);
    EXPECT_EQ(overlayName(entries[0]), "games.zip/2 GAMES/manic.tap/1 SCREEN");
    EXPECT_EQ(entryFileName(entries[0]), folder.path("games.zip/2 GAMES/manic.tap/1 SCREEN"));
    EXPECT_EQ(pictureName(entries[0]), "games-2 GAMES_manic.tap-1 SCREEN");
    EXPECT_EQ(pictureName(entries[3]), "games-3 disk.trd-PICTURE");
    EXPECT_EQ(pictureName(entries[4]), "games-4 title.scr");
}

TEST(InnerEntries, ZipEntryOfAReplacedArchiveIsNotShownAsAnotherMember)
{
    Folder folder;
    const std::string path = folder.path("a.zip");
    test::writeZip(path, {{"one.scr", test::seededScreen(1)}, {"two.scr", test::seededScreen(2)}});
    const auto entries = scanned(path);
    ASSERT_EQ(entries.size(), 2u);
    test::writeZip(path, {{"two.scr", test::seededScreen(2)}, {"one.scr", test::seededScreen(1)}});
    try {
        screenOf(entries[0]);
        FAIL() << "member 0 is now another file";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

TEST(InnerEntries, CompressedFilesOpenAsTheirContent)
{
    Folder folder;
    const std::string gz = folder.write("game.tap.gz", test::gzipOf(test::sampleTap()));
    const std::string bz = folder.write("game.tap.bz2", test::bzip2Of(test::sampleTap()));
    const std::string trdGz = folder.write("disk.trd.gz", test::gzipOf(trdImage(test::seededScreen(31))));
    EXPECT_EQ(scanned(gz).front(), gz + " >> game.tap >> 1 SCREEN <gz:8 tape3:8>");
    EXPECT_EQ(scanned(bz).front(), bz + " >> game.tap >> 1 SCREEN <bz2:8 tape3:8>");
    EXPECT_EQ(screenOf(scanned(gz).front()), test::seededScreen(1));
    EXPECT_EQ(screenOf(scanned(bz).at(1)), test::seededScreen(2));
    EXPECT_EQ(screenOf(scanned(trdGz).front()), test::seededScreen(31));
    EXPECT_EQ(pictureName(scanned(gz).front()), "game.tap-1 SCREEN");
}

// ---------------------------------------------------------------- recognition

TEST(InnerEntries, ContentDecidesForUnknownOrMissingExtensions)
{
    Folder folder;
    Bytes hobeta(17 + 6912, 0);
    std::memcpy(hobeta.data(), "picture C", 9);
    unsigned sum = 0;
    for (int i = 0; i < 15; ++i)
        sum += hobeta[static_cast<std::size_t>(i)];
    const unsigned check = (sum * 257 + 105) & 0xFFFF;
    hobeta[15] = static_cast<std::uint8_t>(check);
    hobeta[16] = static_cast<std::uint8_t>(check >> 8);
    const Bytes screen = test::seededScreen(41);
    std::memcpy(hobeta.data() + 17, screen.data(), screen.size());

    Bytes zip;
    {
        const std::string p = folder.path("z.zip");
        test::writeZip(p, {{"t.tap", test::sampleTap()}});
        std::ifstream in(p, std::ios::binary);
        zip.assign(std::istreambuf_iterator<char>(in), {});
    }
    Bytes scl{'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R', 0};
    scl.resize(2048 + 9, 0);
    const struct {
        std::string name;
        Bytes bytes;
        const ContainerFormat* format;  // null: a picture file, listed with its folder
    } cases[] = {
        {"tape", test::sampleTap(), &kTapeFormat},
        {"tape.bin", test::tzxOf(test::sampleTap()), &kTapeFormat},
        {"snap", test::sna128Shadow(test::seededScreen(1), screen), &kSnapshotFormat},
        {"snap.v1", test::z80v1(screen), &kSnapshotFormat},  // no signature, but 48 KB after a sound header
        {"snap.dat", test::sna48(screen), &kSnapshotFormat},
        {"archive", zip, &kZipFormat},
        {"packed.x", test::gzipOf(test::sampleTap()), &kGzipFormat},
        {"packed.y", test::bzip2Of(test::sampleTap()), &kBzip2Format},
        {"disk.dsk", trdImage(screen), &kTrdImageFormat},
        // .img is the gigascreen picture's, of exactly 13824 bytes; a file of
        // another size is recognised by its content, and one that proves no
        // container stays a picture file (refused when shown).
        {"disk.img", trdImage(screen), &kTrdImageFormat},
        {"packed.img", test::gzipOf(test::sampleTap()), &kGzipFormat},
        {"gigascreen.img", Bytes(13824, 0), nullptr},
        {"short.img", screen, nullptr},
        {"disk", scl, &kSclArchiveFormat},
        {"picture.bin", hobeta, nullptr},
        {"plain", screen, nullptr},
        // A known extension decides even when the content says otherwise.
        {"zip.scr", zip, nullptr},
        {"tape.trd", test::sampleTap(), &kTrdImageFormat},
        {"screen.tap", screen, &kTapeFormat},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, c.bytes);
        EXPECT_EQ(recogniseFile(path).format, c.format) << c.name;
    }
    // What content recognition lists, loads as the content says.
    EXPECT_EQ(screenOf(scanned(folder.path("snap")).front()), screen);
    EXPECT_EQ(screenOf(scanned(folder.path("snap.v1")).front()), screen);
    EXPECT_EQ(screenOf(scanned(folder.path("archive")).front()), test::seededScreen(1));
    EXPECT_EQ(screenOf(scanned(folder.path("tape.bin")).at(1)), test::seededScreen(2));
    EXPECT_EQ(screenOf(folder.path("picture.bin")), screen);  // Hobeta header dropped
    EXPECT_EQ(screenOf(scanned(folder.path("disk.dsk")).front()), screen);
    EXPECT_EQ(screenOf(scanned(folder.path("disk.img")).front()), screen);
    // So is a ZIP member's: the disk's screen is listed, and the member of
    // the wrong size that is no container is listed to say why when shown.
    const std::string members = folder.path("members.zip");
    test::writeZip(members, {{"disk.img", trdImage(screen)}, {"short.img", screen}});
    const std::vector<std::string> listed = scanned(members);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(screenOf(listed[0]), screen);
    EXPECT_THROW(screenOf(listed[1]), PlatformError);
}

// ---------------------------------------------------------------- failures

TEST(InnerEntries, DamagedFilesOfEachKindFailWithAClearMessage)
{
    Folder folder;
    const Bytes tap = test::sampleTap();
    const Bytes z80 = test::z80v1(test::seededScreen(1));
    const Bytes sna = test::sna48(test::seededScreen(1));
    const Bytes gz = test::gzipOf(tap);
    const Bytes bz = test::bzip2Of(tap);
    const auto cut = [](const Bytes& b, std::size_t n) {
        return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    };
    const struct {
        std::string name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        // Cut before its first screen (one cut later lists what comes before).
        {"cut.tap", cut(tap, 40), "Cannot read cut.tap: the tape ends inside block 3"},
        {"cut.tzx", cut(test::tzxOf(tap), 40), "Cannot read cut.tzx: the tape ends inside block 2"},
        {"notape.tzx", Bytes(100, 0x55), "Cannot read notape.tzx: "},
        {"short.z80", cut(z80, 12), "Cannot read short.z80: "},
        {"cut.z80", cut(z80, 31), "Cannot read cut.z80: "},
        {"cut.sna", cut(sna, 1000), "Cannot read cut.sna: "},
        {"empty.sna", Bytes{}, "Cannot read empty.sna: "},
        {"cut.zip", cut(Bytes{'P', 'K', 3, 4, 20, 0, 0, 0}, 8), "Cannot read cut.zip: not a ZIP archive"},
        {"cut.tap.gz", cut(gz, gz.size() / 2), "Cannot unpack cut.tap.gz: damaged gzip data"},
        {"cut.tap.bz2", cut(bz, bz.size() / 2), "Cannot unpack cut.tap.bz2: damaged bzip2 data"},
        {"none.tap", Bytes{}, "No screens in none.tap"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, c.bytes);
        EntryList list;
        list.add("/kept/entry.scr");
        Selection sel;
        try {
            scanSource(list, path, sel);
            ADD_FAILURE() << c.name << " was listed";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.name << ": " << e.what();
        }
        EXPECT_EQ(list.entries(), std::vector<std::string>{"/kept/entry.scr"}) << c.name;
    }
}

TEST(InnerEntries, EntryOfAFileThatChangedSinceFailsClearly)
{
    Folder folder;
    const std::string path = folder.write("game.tap", test::sampleTap());
    const auto entries = scanned(path);
    folder.write("game.tap", Bytes(10, 0));
    EXPECT_THROW(screenOf(entries.front()), PlatformError);
    fs::remove(path);
    try {
        screenOf(entries.front());
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

TEST(InnerEntries, FileRewrittenWithTheSameSizeIsReadAgain)
{
    // Stepping within one tape or ZIP member reuses its bytes; a file
    // replaced since, even by one of the same size, is read again.
    const auto twoScreens = [](std::uint8_t seed) {
        Bytes tap;
        test::appendTapBlock(tap, 0x00, test::headerData(3, "SCREEN", 6912));
        test::appendTapBlock(tap, 0xFF, test::seededScreen(seed));
        test::appendTapBlock(tap, 0xFF, test::seededScreen(static_cast<std::uint8_t>(seed + 1)));
        return tap;
    };
    Folder folder;
    const std::string tap = folder.path("game.tap");
    const std::string zip = folder.path("games.zip");
    const struct {
        std::string path;
        std::function<void(std::uint8_t)> write;
    } cases[] = {
        {tap, [&](std::uint8_t seed) { folder.write("game.tap", twoScreens(seed)); }},
        {zip,
         [&](std::uint8_t seed) {
             test::writeZip(zip, {{"game.tap", twoScreens(seed)}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.write(1);
        const auto entries = scanned(c.path);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(screenOf(entries[0]), test::seededScreen(1));
        EXPECT_EQ(screenOf(entries[1]), test::seededScreen(2));
        EXPECT_EQ(screenOf(entries[0]), test::seededScreen(1));
        const auto before = fs::last_write_time(c.path);
        c.write(11);
        // The clock behind file times may not have moved on yet.
        fs::last_write_time(c.path, before + std::chrono::seconds(1));
        EXPECT_EQ(screenOf(entries[1]), test::seededScreen(12));
        EXPECT_EQ(screenOf(entries[0]), test::seededScreen(11));
    }
}

TEST(InnerEntries, MemberOrFileAboveTheLimitIsRefusedNamingTheLimit)
{
    Folder folder;
    const Bytes huge(kUnpackedByteLimit + 1, 0);
    const std::string zip = folder.path("big.zip");
    test::writeZip(zip, {{"big.scr", huge}});
    const std::string gz = folder.write("big.scr.gz", test::gzipOf(huge));
    const std::string bz = folder.write("big.scr.bz2", test::bzip2Of(huge));
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {zip, "Cannot unpack big.zip/big.scr: its content is larger than the limit of 64 MB"},
        {gz, "Cannot unpack big.scr.gz: its content is larger than the limit of 64 MB"},
        {bz, "Cannot unpack big.scr.bz2: its content is larger than the limit of 64 MB"},
    };
    for (const auto& c : cases) {
        try {
            // A screen member is listed unread; it is unpacked when shown.
            screenOf(scanned(c.path).front());
            ADD_FAILURE() << c.path;
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(gunzipBytes(test::gzipOf(Bytes(kUnpackedByteLimit, 1)), "x").size(), kUnpackedByteLimit);
}

}  // namespace
}  // namespace pxw

namespace pxw {
namespace {

// How many times the file-read layer opens a file while f runs.
template <class F>
std::uint64_t opensDuring(F&& f)
{
    const std::uint64_t before = fileOpenCount();
    f();
    return fileOpenCount() - before;
}

// Opening a file reads it once: recognising it by content, listing it and
// showing its first screen share one read; a ZIP is opened once for listing
// and showing its members (the archive is held open); reading a disk file
// opens the file once.
TEST(InnerEntries, EachOpeningReadsTheFileOnce)
{
    Folder folder;
    const std::string tape = folder.write("game", test::sampleTap());
    const std::string zip = folder.path("pics.zip");
    test::writeZip(zip, {{"a.scr", test::seededScreen(7)}, {"b.scr", test::seededScreen(9)}});
    const std::string trd = folder.write("disk.trd", trdImage(test::seededScreen(8)));

    std::vector<std::string> entries;
    EXPECT_EQ(opensDuring([&] {
                  entries = containerEntries(tape);
                  EXPECT_EQ(screenOf(entries.at(0)), test::seededScreen(1));
              }),
              1u);

    EXPECT_EQ(opensDuring([&] {
                  entries = containerEntries(zip);
                  EXPECT_EQ(screenOf(entries.at(0)), test::seededScreen(7));
              }),
              1u);
    EXPECT_EQ(opensDuring([&] {
                  EXPECT_EQ(screenOf(entries.at(1)), test::seededScreen(9));
                  EXPECT_EQ(screenOf(entries.at(0)), test::seededScreen(7));
              }),
              0u);

    EXPECT_EQ(opensDuring([&] { entries = containerEntries(trd); }), 1u);
    EXPECT_EQ(opensDuring([&] { EXPECT_EQ(screenOf(entries.at(0)), test::seededScreen(8)); }), 1u);
}

// Opening a tape reads it through the library once, whether its extension
// or its content makes it a tape: listing it and showing its screens, back
// and forth, share that reading; the tape's bytes are read from disk once.
TEST(InnerEntries, EachOpeningReadsTheTapeOnce)
{
    Folder folder;
    const Bytes tap = test::sampleTap();
    const struct {
        std::string name;
        Bytes bytes;
    } cases[] = {{"game", tap}, {"game.tap", tap}, {"game.tzx", test::tzxOf(tap)}};
    const Bytes screens[] = {test::seededScreen(1), test::seededScreen(2),
                             pixelsOnly(test::seededScreen(3, kPixelBytes))};
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, c.bytes);
        const std::uint64_t readsBefore = tapeReadCount();
        std::vector<std::string> entries;
        EXPECT_EQ(opensDuring([&] {
                      entries = containerEntries(path);
                      ASSERT_EQ(entries.size(), 3u) << c.name;
                      for (const std::size_t i : {0u, 1u, 2u, 1u, 0u, 2u})
                          EXPECT_EQ(screenOf(entries.at(i)), screens[i]) << c.name << " screen " << i;
                  }),
                  1u)
            << c.name;
        EXPECT_EQ(tapeReadCount() - readsBefore, 1u) << c.name;
    }
}

// Bytes kept from listing are not shown once the file has changed on disk.
TEST(InnerEntries, ListedBytesOfAChangedFileAreReadAgain)
{
    Folder folder;
    const std::string tape = folder.write("game", test::sampleTap());
    const std::vector<std::string> entries = containerEntries(tape);
    Bytes other = test::sampleTap();
    // The first screen block's first pixel byte (flag byte, then the screen),
    // with its checksum kept right.
    std::size_t at = 0;
    while (at + 2 < other.size() && !(other[at] == 0x02 && other[at + 1] == 0x1B && other[at + 2] == 0xFF))
        ++at;
    ASSERT_LT(at + 3, other.size());
    other[at + 3] ^= 0xFF;
    other[at + 2 + 6913] ^= 0xFF;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    folder.write("game", other);
    EXPECT_NE(screenOf(entries.at(0)), test::seededScreen(1));
}

}  // namespace
}  // namespace pxw
