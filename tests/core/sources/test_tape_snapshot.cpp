// Tapes and snapshots as the user meets them: what content alone proves to
// be one (loose, in a ZIP archive, gzipped), tapes cut short or damaged
// listing their intact screens, failures told in Pixwell's words, and the
// snapshot chunks the library would leak, and tapes past the bounds of
// what is read.
#include "core/convert/Converter.h"
#include "core/formats/Snapshot.h"
#include "core/formats/StandardScreen.h"
#include "core/formats/Tape.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Contents.h"
#include "core/sources/Entry.h"
#include "core/entry/EntryText.h"
#include "core/sources/ListingWarnings.h"
#include "core/sources/Scans.h"
#include "core/sources/TapeSnapshot.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class Folder {
public:
    Folder()
    {
        root_ = fs::temp_directory_path() / ("pxw-tape-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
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

Bytes cut(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

// A screen as real ones often are: its top pixel row blank, so that bytes 6
// and 7 are zero, which the library's guess takes for a Z80 snapshot.
Bytes blankTopRow(std::uint8_t seed, std::size_t size = kScreenBytes)
{
    Bytes s = test::seededScreen(seed, std::min(size, kScreenBytes));
    std::fill_n(s.begin(), kScreenColumns, std::uint8_t{0});
    s.resize(size, 0x47);
    return s;
}

// bytes with their first bytes replaced by head.
Bytes startingWith(Bytes bytes, const Bytes& head)
{
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

// A version 1 Z80 snapshot of a 48K machine, packed: runs of five or more
// equal bytes (two or more of ED) as ED ED n b, then the end marker.
Bytes packedZ80v1(const Bytes& screen)
{
    Bytes z80 = test::z80v1(screen);
    const Bytes ram(z80.begin() + 30, z80.end());
    z80.resize(30);
    z80[12] |= 0x20;
    for (std::size_t i = 0; i < ram.size();) {
        std::size_t n = 1;
        while (i + n < ram.size() && n < 255 && ram[i + n] == ram[i])
            ++n;
        if (n >= 5 || (ram[i] == 0xED && n >= 2))
            z80.insert(z80.end(), {0xED, 0xED, static_cast<std::uint8_t>(n), ram[i]});
        else
            z80.insert(z80.end(), ram.begin() + static_cast<std::ptrdiff_t>(i),
                       ram.begin() + static_cast<std::ptrdiff_t>(i + n));
        i += n;
    }
    z80.insert(z80.end(), {0x00, 0xED, 0xED, 0x00});
    return z80;
}

// What a file turned out to be where it was found.
enum class Found { Screen, Tape, Snapshot, NotListed };

const char* nameOf(Found f)
{
    switch (f) {
    case Found::Screen: return "screen";
    case Found::Tape: return "tape";
    case Found::Snapshot: return "snapshot";
    case Found::NotListed: return "not listed";
    }
    return "?";
}

// What the first entry listed from a container reaches, by its last step.
Found kindOfEntry(const std::string& entry)
{
    const auto inner = parseEntry(entry);
    if (!inner || inner->steps.empty())
        return Found::NotListed;
    switch (inner->steps.back().kind) {
    case InnerStep::Kind::TapeBlock: return Found::Tape;
    case InnerStep::Kind::Snapshot: return Found::Snapshot;
    default: return Found::Screen;
    }
}

// What opening the file at path finds, and the picture of its first entry.
Found openAs(const std::string& path, Picture* first)
{
    const RecognisedFile file = recogniseFile(path);
    if (file.format == nullptr) {
        *first = readEntryPicture(path);
        return Found::Screen;
    }
    std::vector<std::string> entries;
    try {
        entries = containerEntries(path);
    } catch (const PlatformError& e) {
        if (std::string(e.what()).starts_with("No screens in "))
            return Found::NotListed;
        throw;
    }
    *first = readEntryPicture(entries.front());
    return file.format == &kTapeFormat       ? Found::Tape
           : file.format == &kSnapshotFormat ? Found::Snapshot
                                             : kindOfEntry(entries.front());
}

// A file without a tape or snapshot extension is one only when its content
// proves it; else it is a screen by the standard rules: loose, any file; in
// a ZIP archive, a member of exactly a screen's size; gzipped, any content.
TEST(TapeSnapshotRecognition, OnlyContentThatProvesItIsATapeOrSnapshot)
{
    const Bytes screen = blankTopRow(3);
    const Bytes shadow = blankTopRow(9);
    Bytes badSna = test::sna48(screen);
    badSna[25] = 7;  // no interrupt mode 7
    Bytes shortZ80 = packedZ80v1(screen);
    shortZ80.erase(shortZ80.end() - 8, shortZ80.end() - 4);  // unpacks to less than 48 KB
    const struct {
        std::string name;
        Bytes bytes;
        Found loose, zipped, gzipped;
        Bytes shown;  // the first screen's bytes (its first 6912)
    } cases[] = {
        // Screens that fool the library's guess.
        {"banka", screen, Found::Screen, Found::Screen, Found::Screen, screen},
        {"banka.bin", screen, Found::Screen, Found::Screen, Found::Screen, screen},
        {"banka.C", screen, Found::Screen, Found::Screen, Found::Screen, screen},
        {"pixels", blankTopRow(4, kPixelBytes), Found::Screen, Found::NotListed, Found::Screen,
         blankTopRow(4, kPixelBytes)},
        {"longer.dat", blankTopRow(5, 7000), Found::Screen, Found::NotListed, Found::Screen, blankTopRow(5)},
        {"tzxhead", startingWith(screen, {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20}), Found::Screen,
         Found::Screen, Found::Screen, startingWith(screen, {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20})},
        {"szxhead", startingWith(blankTopRow(6, 7000), {'Z', 'X', 'S', 'T', 1, 4, 1, 0}), Found::Screen,
         Found::NotListed, Found::Screen, startingWith(blankTopRow(6), {'Z', 'X', 'S', 'T', 1, 4, 1, 0})},
        {"taphead", startingWith(blankTopRow(7, 7000), {19, 0, 0, 3, 'S', 'C', 'R', 'E', 'E', 'N'}), Found::Screen,
         Found::NotListed, Found::Screen, startingWith(blankTopRow(7), {19, 0, 0, 3, 'S', 'C', 'R', 'E', 'E', 'N'})},
        {"badsna", badSna, Found::Screen, Found::NotListed, Found::Screen, badSna},
        {"shortz80", shortZ80, Found::Screen, Found::NotListed, Found::Screen, shortZ80},
        // Tapes and snapshots that their content proves.
        {"sna48", test::sna48(screen), Found::Snapshot, Found::Snapshot, Found::Snapshot, screen},
        {"sna128", test::sna128Shadow(screen, shadow), Found::Snapshot, Found::Snapshot, Found::Snapshot, shadow},
        {"z80v1", test::z80v1(screen), Found::Snapshot, Found::Snapshot, Found::Snapshot, screen},
        {"z80v1packed.bin", packedZ80v1(screen), Found::Snapshot, Found::Snapshot, Found::Snapshot, screen},
        {"szx", test::szx48(screen), Found::Snapshot, Found::Snapshot, Found::Snapshot, screen},
        {"tap", test::sampleTap(), Found::Tape, Found::Tape, Found::Tape, test::seededScreen(1)},
        {"tzx.dat", test::tzxOf(test::sampleTap()), Found::Tape, Found::Tape, Found::Tape, test::seededScreen(1)},
    };
    Folder folder;
    for (const auto& c : cases) {
        const std::string loose = folder.write(c.name, c.bytes);
        const std::string zip = folder.path(c.name + ".zip");
        test::writeZip(zip, {{c.name, c.bytes}});
        const std::string gz = folder.write(c.name + ".gz", test::gzipOf(c.bytes));
        const struct {
            const char* container;
            std::string path;
            Found expected;
        } places[] = {{"loose", loose, c.loose}, {"zip", zip, c.zipped}, {"gz", gz, c.gzipped}};
        for (const auto& place : places) {
            Picture first;
            Found found = Found::NotListed;
            try {
                found = openAs(place.path, &first);
            } catch (const PlatformError& e) {
                ADD_FAILURE() << c.name << " (" << place.container << "): " << e.what();
                continue;
            }
            std::cout << "  " << c.name << " x " << place.container << " -> " << nameOf(found) << "\n";
            EXPECT_EQ(found, place.expected) << c.name << " (" << place.container << ") is a " << nameOf(found);
            if (found != Found::NotListed && found == place.expected) {
                EXPECT_EQ(first.pixels, decodeStandardScreen(c.shown).pixels)
                    << c.name << " (" << place.container << ")";
            }
        }
    }
}

// A known extension decides as before: the library's guess reads a file
// named .z80 or .sna whatever its content proves.
TEST(TapeSnapshotRecognition, KnownExtensionsStillDecide)
{
    const Bytes screen = blankTopRow(3);
    EXPECT_EQ(readSnapshotScreen("game.sna", test::sna48(screen)), screen);
    EXPECT_EQ(readSnapshotScreen("game.z80", packedZ80v1(screen)), screen);
    // A 128K SNA misnamed .z80 is still told by its size.
    EXPECT_EQ(readSnapshotScreen("game.z80", test::sna128Shadow(screen, blankTopRow(9))), blankTopRow(9));
    EXPECT_EQ(tapeScreens("game.tzx", test::tzxOf(test::sampleTap())).screens.size(), 3u);
    try {
        (void)readSnapshotScreen("banka.z80", screen);
        ADD_FAILURE() << "a screen named .z80 was read";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Cannot read banka.z80: snapshot header cut short");
    }
}

// ---------------------------------------------------------------- cut tapes

// The sample tape (six blocks: header, program, header SCREEN, two screens,
// pixels) with a block of an ID the library does not read before its last.
Bytes tzxWithUnknownBlock()
{
    const Bytes tzx = test::tzxOf(test::sampleTap());
    const std::size_t last = tzx.size() - (3 + 2 + 2 + kPixelBytes);
    Bytes out(tzx.begin(), tzx.begin() + static_cast<std::ptrdiff_t>(last));
    out.insert(out.end(), {0xFF, 4, 0, 0, 0, 1, 2, 3, 4});
    out.insert(out.end(), tzx.begin() + static_cast<std::ptrdiff_t>(last), tzx.end());
    return out;
}

// A tape cut short or damaged lists the screens of its whole blocks before
// the damage, reads them back, and warns of the rest, naming the file.
TEST(CutTapes, ListTheScreensBeforeTheDamageAndWarnOfTheRest)
{
    const Bytes tap = test::sampleTap();
    const Bytes tzx = test::tzxOf(tap);
    const struct {
        std::string name;
        Bytes bytes;
        bool inZip;
        std::string warning;
    } cases[] = {
        {"cut.tap", cut(tap, tap.size() - 100), false, "cut.tap: the tape ends inside block 6"},
        {"greenberet", cut(tap, tap.size() - 3000), false, "greenberet: the tape ends inside block 6"},
        {"cut.tzx", cut(tzx, tzx.size() - 100), false, "cut.tzx: the tape ends inside block 6"},
        {"odd.tzx", tzxWithUnknownBlock(), false, "odd.tzx: the tape is damaged (block 6)"},
        {"member.tap", cut(tap, tap.size() - 100), true, "member.tap: the tape ends inside block 6"},
    };
    Folder folder;
    for (const auto& c : cases) {
        std::string path = folder.write(c.name, c.bytes);
        if (c.inZip) {
            path = folder.path(c.name + ".zip");
            test::writeZip(path, {{c.name, c.bytes}});
        }
        ListingWarnings warnings;
        std::vector<std::string> entries;
        try {
            entries = containerEntries(path);
        } catch (const PlatformError& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
            continue;
        }
        EXPECT_EQ(warnings.take(), std::vector<std::string>{c.warning}) << c.name;
        ASSERT_EQ(entries.size(), 2u) << c.name;
        EXPECT_EQ(readEntryPicture(entries[0]).pixels, decodeStandardScreen(test::seededScreen(1)).pixels) << c.name;
        EXPECT_EQ(readEntryPicture(entries[1]).pixels, decodeStandardScreen(test::seededScreen(2)).pixels) << c.name;
        EXPECT_TRUE(warnings.take().empty()) << "reading an entry warns of nothing";
    }
}

// Damage before the first screen leaves nothing to list: the damage is the
// error, in the same words, and no warning repeats it.
TEST(CutTapes, DamageBeforeAnyScreenIsTheError)
{
    const Bytes tap = test::sampleTap();
    const struct {
        std::string name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"early.tap", cut(tap, 40), "Cannot read early.tap: the tape ends inside block 3"},
        {"early.tzx", cut(test::tzxOf(tap), 40), "Cannot read early.tzx: the tape ends inside block 2"},
        {"header.tzx", cut(test::tzxOf(tap), 9), "Cannot read header.tzx: not a TZX tape image"},
        {"odd.tzx", Bytes{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20, 0xFF, 1, 0, 0, 0, 9},
         "Cannot read odd.tzx: the tape is damaged (block 1)"},
    };
    Folder folder;
    for (const auto& c : cases) {
        ListingWarnings warnings;
        try {
            (void)containerEntries(folder.write(c.name, c.bytes));
            ADD_FAILURE() << c.name << " was listed";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
        EXPECT_TRUE(warnings.take().empty()) << c.name;
    }
}

// pixwell-convert converts what a cut tape lists, says what it could not
// on standard error and ends with exit status 1.
TEST(CutTapes, ConverterConvertsTheIntactScreensAndFails)
{
    Folder folder;
    const Bytes tap = test::sampleTap();
    const std::string path = folder.write("greenberet.tap", cut(tap, tap.size() - 100));
    for (const bool list : {true, false}) {
        std::vector<std::string> args{path, "-o", folder.path("out")};
        if (list)
            args.insert(args.begin(), "--list");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runConvert(args, out, err, false), 1) << list;
        EXPECT_EQ(err.str(), "pixwell-convert: greenberet.tap: the tape ends inside block 6\n") << list;
        const std::string printed = out.str();
        if (list) {
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
        } else {
            EXPECT_EQ(printed, "converted 2, skipped 0, failed 1\n");
        }
    }
    EXPECT_TRUE(fs::exists(folder.path("out/greenberet.tap/1 SCREEN.png")));
    EXPECT_TRUE(fs::exists(folder.path("out/greenberet.tap/2 SCREEN.png")));
}

// ---------------------------------------------------------------- messages

// Failures name the file and say what is wrong with it in Pixwell's words,
// never the library's ("libspectrum_tap_read: not enough data in buffer").
TEST(TapeSnapshotMessages, FailuresAreToldInOurWords)
{
    const Bytes screen = test::seededScreen(1);
    Bytes noEndMarker = packedZ80v1(screen);
    noEndMarker.resize(noEndMarker.size() - 4);
    Bytes szxCutChunk = test::szx48(screen);
    szxCutChunk.resize(szxCutChunk.size() - 100);
    const struct {
        std::string name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"action.sna", cut(test::sna48(screen), 30000), "Cannot read action.sna: not a snapshot (unknown length)"},
        {"empty.sna", Bytes{}, "Cannot read empty.sna: not a snapshot (unknown length)"},
        {"nomarker.z80", noEndMarker, "Cannot read nomarker.z80: the snapshot is damaged"},
        {"short.z80", cut(test::z80v1(screen), 12), "Cannot read short.z80: snapshot header cut short"},
        {"cut.szx", szxCutChunk, "Cannot read cut.szx: the snapshot is damaged"},
        {"nosig.szx", Bytes(100, 0x55), "Cannot read nosig.szx: the snapshot is damaged"},
        {"notape.tzx", Bytes(100, 0x55), "Cannot read notape.tzx: not a TZX tape image"},
        {"info.tzx", Bytes{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20, 0x32, 9, 0, 3, 0, 5, 'x'},
         "Cannot read info.tzx: the tape ends inside block 1"},
        {"cut.tap", cut(test::sampleTap(), 35), "Cannot read cut.tap: the tape ends inside block 3"},
    };
    Folder folder;
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, c.bytes);
        try {
            (void)containerEntries(path);
            ADD_FAILURE() << c.name << " was listed";
        } catch (const PlatformError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what, c.message) << c.name;
            for (const char* word : {"libspectrum", "buffer", "_read", "chunk", "szx_", "tzx_"})
                EXPECT_EQ(what.find(word), std::string::npos) << c.name << ": " << what;
        }
    }
}

// ---------------------------------------------------------------- bounds

void appendDword(Bytes& bytes, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

const Bytes kTzxHeader{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};

// A PZX tape: its header block (version 1.0), then blocks.
Bytes pzxHeader()
{
    Bytes pzx{'P', 'Z', 'X', 'T'};
    appendDword(pzx, 2);
    pzx.insert(pzx.end(), {1, 0});
    return pzx;
}

void appendPzxBlock(Bytes& pzx, const char (&tag)[5], const Bytes& body)
{
    pzx.insert(pzx.end(), tag, tag + 4);
    appendDword(pzx, body.size());
    pzx.insert(pzx.end(), body.begin(), body.end());
}

// A PZX data block of a TAP block's bytes (flag, data, checksum), with
// no pulses for its bits.
void appendPzxData(Bytes& pzx, const Bytes& block)
{
    Bytes body;
    appendDword(body, block.size() * 8);
    body.insert(body.end(), {0, 0, 0, 0});  // tail, no pulses for 0 and 1
    body.insert(body.end(), block.begin(), block.end());
    appendPzxBlock(pzx, "DATA", body);
}

// A TZX of size bytes: the header, then one-byte "group end" blocks, and
// when withScreen a screen block (standard speed data) at its end.
Bytes tinyBlockTzx(std::size_t size, bool withScreen)
{
    Bytes screenBlock;
    if (withScreen) {
        Bytes tap;
        test::appendTapBlock(tap, 0xFF, test::seededScreen(4));
        screenBlock = {0x10, 0, 0};
        screenBlock.insert(screenBlock.end(), tap.begin(), tap.end());
    }
    Bytes tzx = kTzxHeader;
    tzx.resize(size - screenBlock.size(), 0x22);
    tzx.insert(tzx.end(), screenBlock.begin(), screenBlock.end());
    return tzx;
}

// A TZX of count blocks made by block.
template <class F>
Bytes tzxOfBlocks(std::size_t count, F&& block)
{
    Bytes tzx = kTzxHeader;
    for (std::size_t i = 0; i < count; ++i)
        block(tzx);
    return tzx;
}

// A tape past the block bound or whose reading would take the library more
// memory than its bound is refused before the library reads it, naming the
// file and the bound: tiny blocks by the million, blocks that list hundreds
// of strings or symbols each or declare billions of them, and a PZX of
// pulses. The tape of tiny blocks filling the size limit is the one that
// took gigabytes and seconds.
TEST(TapeBounds, TapesPastTheBoundsAreRefusedByName)
{
    const std::string blocks = "more than 65536 tape blocks";
    const std::string memory = "reading the tape would take more than 64 MB of memory";
    // An archive info block of 255 empty strings; a generalised data block
    // of 256 symbols of no pulses and one symbol of data.
    const auto archiveInfo = [](Bytes& tzx) {
        tzx.insert(tzx.end(), {0x32, 0xFF, 0x01, 0xFF});
        tzx.resize(tzx.size() + 2 * 255, 0);
    };
    const auto generalised = [](Bytes& tzx) {
        Bytes body{0, 0};
        appendDword(body, 0);  // no pilot
        body.insert(body.end(), {0, 0});
        appendDword(body, 1);  // one data symbol
        body.insert(body.end(), {0, 0});
        body.resize(body.size() + 256 + 1, 0);
        tzx.push_back(0x19);
        appendDword(tzx, body.size());
        tzx.insert(tzx.end(), body.begin(), body.end());
    };
    // A generalised data block of 25 bytes that declares 2^32 - 1 data
    // symbols of 8 bits, for which the library sets 4 GB aside.
    Bytes declared = kTzxHeader;
    declared.push_back(0x19);
    appendDword(declared, 25);
    declared.insert(declared.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0});
    declared.resize(declared.size() + 25 - 14, 0);
    Bytes pauses = pzxHeader();
    for (std::size_t i = 0; i <= kTapeBlockLimit; ++i)
        appendPzxBlock(pauses, "PAUS", {0, 0, 0, 0});
    Bytes pulses = pzxHeader();
    appendPzxBlock(pulses, "PULS", Bytes(6u << 20, 0x01));
    Bytes tap;
    for (std::size_t i = 0; i <= kTapeBlockLimit; ++i)
        test::appendTapBlock(tap, 0xFF, {});
    const struct {
        std::string name;
        Bytes bytes;
        std::string why;
    } cases[] = {
        {"tiny.tzx", tinyBlockTzx(kTapeByteLimit, false), blocks},
        {"tinyscreen.tzx", tinyBlockTzx(kTapeByteLimit, true), blocks},
        {"over.tzx", tinyBlockTzx(kTapeByteLimit + kTzxHeader.size(), false), "tape image larger than 16 MB"},
        {"pauses.pzx", pauses, blocks},
        {"empty.tap", tap, blocks},
        {"archive.tzx", tzxOfBlocks(6000, archiveInfo), memory},
        {"symbols.tzx", tzxOfBlocks(6000, generalised), memory},
        {"declared.tzx", declared, memory},
        {"pulses.pzx", pulses, memory},
    };
    Folder folder;
    for (const auto& c : cases) {
        ASSERT_LE(c.bytes.size(), kTapeByteLimit + kTzxHeader.size()) << c.name;
        const std::string path = folder.write(c.name, c.bytes);
        const std::uint64_t readsBefore = tapeReadCount();
        try {
            (void)containerEntries(path);
            ADD_FAILURE() << c.name << " was listed";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot read " + c.name + ": " + c.why);
        }
        EXPECT_EQ(tapeReadCount(), readsBefore) << c.name << " was read";
    }
    // Just inside the block bound, a tape is read.
    Bytes inside = tzxOfBlocks(kTapeBlockLimit - 1, [](Bytes& tzx) { tzx.push_back(0x22); });
    Bytes screenTap;
    test::appendTapBlock(screenTap, 0xFF, test::seededScreen(4));
    inside.insert(inside.end(), {0x10, 0, 0});
    inside.insert(inside.end(), screenTap.begin(), screenTap.end());
    const TapeListing listing = tapeScreens("inside.tzx", inside);
    ASSERT_EQ(listing.screens.size(), 1u);
    EXPECT_EQ(listing.screens[0].block, kTapeBlockLimit - 1);
    EXPECT_EQ(listing.screens[0].bytes, test::seededScreen(4));
}

// ---------------------------------------------------------------- leaks

// The library unpacks the Spectranet's compressed flash and RAM of an SZX
// snapshot into 128 KB each that it never frees; the chunks are left out
// before it reads the snapshot, so the screen is read and the sanitizer
// build finds no leak at exit.
TEST(SzxSnapshots, SpectranetChunksAreLeftOut)
{
    const Bytes screen = blankTopRow(12);
    const Bytes szx = test::szx48(screen, test::appendSpectranetChunks);
    ASSERT_GT(szx.size(), test::szx48(screen).size() + 54);
    EXPECT_EQ(readSnapshotScreen("net.szx", szx), screen);
    EXPECT_EQ(identifySpectrumImage("net", szx), SpectrumImageKind::Snapshot);
    Folder folder;
    const std::vector<std::string> entries = containerEntries(folder.write("net", szx));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(readEntryPicture(entries[0]).pixels, decodeStandardScreen(screen).pixels);
}

// zlib's compression of bytes.
Bytes deflated(const Bytes& bytes)
{
    Bytes packed(compressBound(static_cast<uLong>(bytes.size())));
    uLongf length = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("compress");
    packed.resize(length);
    return packed;
}

// An SZX RAM page chunk of page, every byte fill, stored compressed.
void appendPackedRamPage(Bytes& szx, std::uint8_t page, std::uint8_t fill)
{
    Bytes ramp{1, 0, page};  // flags: compressed
    const Bytes packed = deflated(Bytes(0x4000, fill));
    ramp.insert(ramp.end(), packed.begin(), packed.end());
    test::appendSzxChunk(szx, "RAMP", ramp);
}

// Inputs on which the library leaks are rewritten before it reads them: a
// PZX pulse block without pulses (768 bytes a reading) is left out, and of
// two SZX RAM page chunks for the same page (16 KB) the first is kept. The
// smallest such files, as the fuzzers found them, and the same faults
// around a screen; the sanitizer build finds no leak at exit.
TEST(LibraryLeaks, LeakingInputsAreRewrittenBeforeTheLibraryReadsThem)
{
    const Bytes screen = test::seededScreen(5);
    Bytes screenBlock;
    test::appendTapBlock(screenBlock, 0xFF, screen);
    screenBlock.erase(screenBlock.begin(), screenBlock.begin() + 2);  // the length word

    Bytes emptyPulses = pzxHeader();
    appendPzxBlock(emptyPulses, "PULS", {});
    appendPzxData(emptyPulses, {});
    ASSERT_EQ(emptyPulses.size(), 34u);
    const TapeListing minimal = tapeScreens("pulses.pzx", emptyPulses);
    EXPECT_TRUE(minimal.screens.empty());
    EXPECT_EQ(minimal.damage, "") << "the tape reads whole without the empty block";

    Bytes pulsesThenScreen = pzxHeader();
    appendPzxBlock(pulsesThenScreen, "PULS", {});
    appendPzxData(pulsesThenScreen, screenBlock);
    appendPzxBlock(pulsesThenScreen, "PULS", {});
    Folder folder;
    const std::vector<std::string> entries = containerEntries(folder.write("screen.pzx", pulsesThenScreen));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(readEntryPicture(entries[0]).pixels, decodeStandardScreen(screen).pixels);

    Bytes twoPages{'Z', 'X', 'S', 'T', 1, 4, 1 /* 48K */, 0};
    appendPackedRamPage(twoPages, 5, 0x11);
    appendPackedRamPage(twoPages, 5, 0x22);
    EXPECT_LT(twoPages.size(), 130u);
    EXPECT_EQ(readSnapshotScreen("pages.szx", twoPages), Bytes(kScreenBytes, 0x11));
    EXPECT_EQ(identifySpectrumImage("pages", twoPages), SpectrumImageKind::Snapshot);

    Bytes screenPage{'Z', 'X', 'S', 'T', 1, 4, 1, 0};
    Bytes page{0, 0, 5};
    page.insert(page.end(), screen.begin(), screen.end());
    page.resize(3 + 0x4000, 0);
    test::appendSzxChunk(screenPage, "RAMP", page);
    appendPackedRamPage(screenPage, 5, 0x33);
    appendPackedRamPage(screenPage, 5, 0x44);
    EXPECT_EQ(readSnapshotScreen("screen.szx", screenPage), screen);
}

}  // namespace
}  // namespace pxw
