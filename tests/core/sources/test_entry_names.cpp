// Every name of an entry: caption and hint, overlay, file list, messages,
// --list, and the picture name that the export offers and pixwell-convert
// writes, with the safe file-name parts and numbers for repeated names.
#include "core/sources/EntryNames.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

TEST(EntryNames, EveryNameOfEachKindOfEntry)
{
    struct Case {
        std::string entry, caption, hint, overlay, fileName, listLine, picture;
    };
    const std::vector<Case> cases = {
        {"", "", "", "NO FILE", "NO FILE", "", ""},
        {"/home/me/PIC.SCR", "PIC.SCR", "/home/me/PIC.SCR", "PIC.SCR", "/home/me/PIC.SCR", "/home/me/PIC.SCR", "PIC"},
        {"PIC.SCR", "PIC.SCR", "PIC.SCR", "PIC.SCR", "PIC.SCR", "PIC.SCR", "PIC"},
        {"/home/me/DISK.TRD/SCREEN   > 8192,6912", "SCREEN  ", "/home/me/DISK.TRD", "DISK.TRD/SCREEN  ",
         "/home/me/DISK.TRD/SCREEN  ", "DISK.TRD/SCREEN", "DISK-SCREEN"},
        {"/d/a.scl/Unknown > 9,6912", "Unknown", "/d/a.scl", "a.scl/Unknown", "/d/a.scl/Unknown", "a.scl/Unknown",
         "a-Unknown"},
        // Plain paths that merely contain " > ".
        {"/home/me/a > b.scr", "a > b.scr", "/home/me/a > b.scr", "a > b.scr", "/home/me/a > b.scr",
         "/home/me/a > b.scr", "a _ b"},
        {"/pics/x > 1,2", "x > 1,2", "/pics/x > 1,2", "x > 1,2", "/pics/x > 1,2", "/pics/x > 1,2", "x _ 1,2"},
        // Inside a ZIP archive, a compressed tape, a snapshot, a disk in a ZIP.
        {"/g/games.zip >> 03 MANIC.TAP >> 1 SCREEN <zip2:12 tape1:8>", "games.zip/03 MANIC.TAP/1 SCREEN",
         "/g/games.zip", "games.zip/03 MANIC.TAP/1 SCREEN", "/g/games.zip/03 MANIC.TAP/1 SCREEN",
         "games.zip/03 MANIC.TAP/1 SCREEN", "games-03 MANIC.TAP-1 SCREEN"},
        {"/g/manic.tap.gz >> manic.tap >> 1 Block 1 <gz:9 tape0:9>", "manic.tap.gz/manic.tap/1 Block 1",
         "/g/manic.tap.gz", "manic.tap.gz/manic.tap/1 Block 1", "/g/manic.tap.gz/manic.tap/1 Block 1",
         "manic.tap.gz/manic.tap/1 Block 1", "manic.tap-1 Block 1"},
        {"/g/game.z80 >> Screen <snap:6>", "game.z80/Screen", "/g/game.z80", "game.z80/Screen", "/g/game.z80/Screen",
         "game.z80/Screen", "game"},
        {"/g/games.zip >> 2 GAMES/disk.trd >> SCREEN   <zip1:16 disk4096,6912:8>",
         "games.zip/2 GAMES/disk.trd/SCREEN  ", "/g/games.zip", "games.zip/2 GAMES/disk.trd/SCREEN  ",
         "/g/games.zip/2 GAMES/disk.trd/SCREEN  ", "games.zip/2 GAMES/disk.trd/SCREEN  ",
         "games-2 GAMES_disk.trd-SCREEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const EntryLabel label = entryLabel(c.entry);
        EXPECT_EQ(label.name, c.caption);
        EXPECT_EQ(label.hint, c.hint);
        EXPECT_EQ(overlayName(c.entry), c.overlay);
        EXPECT_EQ(fileListName(c.entry), c.entry);
        EXPECT_EQ(entryFileName(c.entry), c.fileName);
        EXPECT_EQ(listLineName(c.entry), c.listLine);
        EXPECT_EQ(pictureName(c.entry), c.picture);
    }
}

TEST(EntryNames, PictureNameIsTheBaseNameAndTheSafeStoredName)
{
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {
        {"/pics/Game.scr", "Game"},
        {"/pics/noext", "noext"},
        {"/a.b/c", "c"},
        {"/pics/archive.tar.scr", "archive.tar"},
        {"/pics/.scr", ".scr"},
        {"/pics/Caf\xC3\xA9.scr", "Caf\xC3\xA9"},
        {"/disks/game.trd/SCREEN   > 8192,6912", "game-SCREEN"},
        {"/disks/game.trd/Unknown > 9,6912", "game-Unknown"},
        {"/disks/game.trd/scr.1    > 256,6912", "game-scr.1"},
        {"/disks/game.trd/a/b:c*?  > 256,6912", "game-a_b_c__"},
        {"/disks/game.trd/..       > 256,6912", "game-_"},
        {"/disks/nodot/SCREEN   > 8192,6912", "nodot-SCREEN"},
        // Spectrum codes: block graphics, user-defined graphics, keywords.
        {"/disks/game.trd/\x80\x8F\x90\xA4\xA5" "AB  > 256,6912", "game-##AU_AB"},
        {"/t/g.tap >> 1 \x90" "BC <tape0:5>", "g-1 ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureName(c.entry), c.name) << c.entry;
}

// Two stored files of one name are two lines of the file list but one
// picture name, which PictureNames numbers where they would collide.
TEST(EntryNames, StoredFilesOfOneNameDifferOnlyInTheList)
{
    const std::string first = "/d/game.trd/SCREEN   > 4096,6912";
    const std::string second = "/d/game.trd/SCREEN   > 11008,6912";
    EXPECT_NE(fileListName(first), fileListName(second));
    EXPECT_EQ(pictureName(first), pictureName(second));
    PictureNames names;
    EXPECT_EQ(names.claim("out/", first, ".png"), "out/game-SCREEN.png");
    EXPECT_EQ(names.claim("out/", second, ".png"), "out/game-SCREEN-2.png");
}

// Spectrum codes of stored and tape names show as printable text wherever
// the entry is named; archive member names are the file system's UTF-8.
TEST(EntryNames, SpectrumCodesShowAsPrintableText)
{
    const std::string disk = "/d/game.trd/\x80\x90\xFF" "ABCD  > 256,6912";
    const std::string tape = "/d/g.tap >> 1 \x8F\x91 <tape0:4>";
    const std::string zip = "/d/g.zip >> 1 \xD0\x96.scr <zip0:8>";
    EXPECT_EQ(listLineName(disk), "game.trd/#A?ABCD");
    EXPECT_EQ(overlayName(disk), "game.trd/#A?ABCD ");
    EXPECT_EQ(entryLabel(disk).name, "#A?ABCD ");
    EXPECT_EQ(listLineName(tape), "g.tap/1 #B");
    EXPECT_EQ(entryFileName(tape), "/d/g.tap/1 #B");
    EXPECT_EQ(listLineName(zip), "g.zip/1 \xD0\x96.scr");
}

// Output names are cut to the file system's 255 bytes between UTF-8
// characters, keeping the extension and a collision's number.
TEST(EntryNames, ClaimedNamesFitOneFileNameComponent)
{
    std::string stem;
    for (int i = 0; i < 200; ++i)
        stem += "\xD0\x96";  // two bytes each
    const std::string entry = "/d/" + stem + ".scr";
    PictureNames names;
    const std::string first = names.claim("out/", entry, ".png");
    const std::string second = names.claim("out/", entry, ".png");
    for (const std::string& path : {first, second}) {
        const std::string file = path.substr(4);
        EXPECT_LE(file.size(), kFileNameBytes) << file;
        EXPECT_GE(file.size(), kFileNameBytes - 1) << file;  // cut at a character boundary
        EXPECT_EQ(safeFileName(file), file) << "still whole UTF-8";
    }
    EXPECT_TRUE(first.ends_with("\x96.png"));
    EXPECT_TRUE(second.ends_with("\x96-2.png"));
    EXPECT_NE(first, second);
    EXPECT_EQ(names.claim("", "/d/short.scr", ".png"), "short.png");
}

TEST(EntryNames, StoredNamesBecomeSafeFileNames)
{
    const struct {
        std::string stored;
        std::string file;
    } cases[] = {
        {"SCREEN  ", "SCREEN"}, {"a/b:c*? ", "a_b_c__"}, {"<>|\"\\x  ", "_____x"},
        {"  lead  ", "  lead"}, {"        ", "_"},       {"..      ", "_"},
        {".       ", "_"},      {"...     ", "..."},     {std::string("ab\x01\x7F\xC3\xA9", 6), "ab__\xC3\xA9"},
        // Bytes that are no well-formed UTF-8: a lone lead or continuation
        // byte, an overlong "/", a surrogate, a value past U+10FFFF.
        {"a\xC3", "a_"}, {"\x80z", "_z"}, {"\xC0\xAF", "__"}, {"\xED\xA0\x80", "___"},
        {"\xF4\x90\x80\x80", "____"}, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"Unknown", "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(c.stored), c.file) << c.stored;
}

TEST(EntryNames, FileBaseNameDropsFolderAndLastExtension)
{
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"/disks/game.trd", "game"}, {"pic.$c", "pic"},       {"dir/archive.tar.scl", "archive.tar"},
        {"noext", "noext"},          {"/a.b/noext", "noext"}, {".scr", ".scr"},
        {"screens/", "screens"},     {"/x/Game.SCR", "Game"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileBaseName(c.path), c.base) << c.path;
}

TEST(EntryNames, RepeatedPictureNamesGetNumbers)
{
    PictureNames names;
    EXPECT_EQ(names.claim("out/", "/a/SCREEN.scr", ".png"), "out/SCREEN.png");
    EXPECT_EQ(names.claim("out/", "/b/SCREEN.scr", ".png"), "out/SCREEN-2.png");
    EXPECT_EQ(names.claim("out/", "/c/SCREEN.s", ".png"), "out/SCREEN-3.png");
    EXPECT_EQ(names.claim("out/", "/a/SCREEN-2.scr", ".png"), "out/SCREEN-2-2.png");
    EXPECT_EQ(names.claim("other/", "/a/SCREEN.scr", ".png"), "other/SCREEN.png");
    EXPECT_EQ(names.claim("out/", "/a/SCREEN.scr", ".gif"), "out/SCREEN.gif");
    EXPECT_EQ(names.claim("", "x.scr", ".png"), "x.png");
}

}  // namespace
}  // namespace pxw
