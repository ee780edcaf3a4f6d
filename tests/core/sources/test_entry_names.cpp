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

// The three codes where the Spectrum's characters are not ASCII's show as
// the Unicode characters they are in stored and tape names, and as ASCII in
// the names written; a plain path and an archive member's name are the file
// system's text, whose ^ and ` stay.
TEST(EntryNames, SpectrumsOwnCharactersShowAsUnicode)
{
    const std::string up = "\xE2\x86\x91", pound = "\xC2\xA3", copyright = "\xC2\xA9";
    const struct {
        std::string text;
        std::string unicode, ascii;
    } texts[] = {
        {"^", up, "^"},
        {"`", pound, "`"},
        {"\x7F", copyright, "?"},
        {"\x7F" "1984 A^B`C", copyright + "1984 A" + up + "B" + pound + "C", "?1984 A^B`C"},
        {"\x80\x90\x01 ]_", "#A? ]_", "#A? ]_"},  // block graphics, UDGs and control codes as before
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(spectrumText(t.text), t.unicode);
        EXPECT_EQ(spectrumText(t.text, SpectrumCharacters::Ascii), t.ascii);
    }
    const std::string disk = "/d/game.trd/A^B`C\x7F   > 256,6912";
    EXPECT_EQ(entryLabel(disk).name, "A" + up + "B" + pound + "C" + copyright + "  ");
    EXPECT_EQ(overlayName(disk), "game.trd/A" + up + "B" + pound + "C" + copyright + "  ");
    EXPECT_EQ(overlayName(disk, SpectrumCharacters::Ascii), "game.trd/A^B`C?  ");
    EXPECT_EQ(entryFileName(disk), "/d/game.trd/A" + up + "B" + pound + "C" + copyright + "  ");
    EXPECT_EQ(listLineName(disk), "game.trd/A" + up + "B" + pound + "C" + copyright);
    EXPECT_EQ(pictureName(disk), "game-A^B`C_");
    EXPECT_EQ(pictureNameInside(disk), "A^B`C_");
    for (const std::string plain : {"/d/a^b`c.scr", "/d/g.zip >> 1 a^b`c.scr <zip0:11>"}) {
        SCOPED_TRACE(plain);
        EXPECT_NE(overlayName(plain).find("a^b`c.scr"), std::string::npos);
        EXPECT_NE(entryLabel(plain).name.find("a^b`c.scr"), std::string::npos);
    }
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

// Output names keep every well-formed UTF-8 letter; only "/", the
// characters unsafe on common file systems, control characters (C0, DEL,
// C1) and bytes of no well-formed UTF-8 character are replaced, one "_"
// each.
TEST(EntryNames, OutputNamesKeepLettersAndReplaceOnlyWhatIsUnsafe)
{
    const struct {
        std::string path;
        std::string picture;
    } cases[] = {
        {"/pics/\xD0\x97\xD0\xB0\xD1\x81\xD1\x82\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0.scr",
         "\xD0\x97\xD0\xB0\xD1\x81\xD1\x82\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0"},  // Заставка
        {"/pics/caf\xC3\xA9.scr", "caf\xC3\xA9"},
        {"/pics/\xE6\x97\xA5\xE6\x9C\xAC.scr", "\xE6\x97\xA5\xE6\x9C\xAC"},  // CJK
        {"/pics/\xF0\x9F\x8E\xAE game.scr", "\xF0\x9F\x8E\xAE game"},           // outside the BMP
        {"/pics/a\tb\nc.scr", "a_b_c"},
        {"/pics/\x1B[31mred.scr", "_[31mred"},
        {"/pics/del\x7F.scr", "del_"},
        {"/pics/c1\xC2\x9B" "x.scr", "c1_x"},                 // U+009B, a C1 control (CSI)
        {"/pics/nbsp\xC2\xA0x.scr", "nbsp\xC2\xA0x"},        // U+00A0 is no control
        {"/pics/lone\xFF\xFE.scr", "lone__"},                 // invalid bytes, one "_" each
        {"/pics/cut\xD0.scr", "cut_"},                         // a lead byte without its continuation
        {"/pics/over\xC1\xBF.scr", "over__"},                 // an overlong two-byte form
        {"/pics/over\xE0\x80\xAF.scr", "over___"},           // an overlong three-byte "/"
        {"/pics/sur\xED\xB2\x80.scr", "sur___"},             // a surrogate
        {"/pics/a\\b:c*d?e\"f<g>h|i.scr", "a_b_c_d_e_f_g_h_i"},
        {"/pics/dots...scr", "dots.."},                         // dots stay: an extension follows
        {"/pics/blank  .scr", "blank"},                         // trailing blanks go
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pictureName(c.path), c.picture);
        EXPECT_EQ(safeFileName(c.picture), c.picture) << "safe names stay as they are";
    }
}

// Names printed (--list, messages) show each control character and each
// byte of no well-formed UTF-8 as "?", as Spectrum text shows its control
// codes; letters stay.
TEST(EntryNames, PrintedTextShowsControlsAsSpectrumTextDoes)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string printed;
    } cases[] = {
        {"a\tb", "a?b"},
        {"a\nb\r", "a?b?"},
        {"\x1B[31mred\x1B[0m", "?[31mred?[0m"},
        {"nul\0here"s, "nul?here"},
        {"del\x7F", "del?"},
        {"csi\xC2\x9B" "1m", "csi?1m"},
        {"\xFF\xC0\xAF", "???"},
        {"\xD0\x97\xD0\xB0 caf\xC3\xA9 /x\\y:*?", "\xD0\x97\xD0\xB0 caf\xC3\xA9 /x\\y:*?"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printableText(c.text), c.printed);
    }
    // One rule for both kinds of text: a control code is "?" in each; 127,
    // the Spectrum's copyright sign, only where Spectrum text is ASCII.
    for (const char code : "\x00\x09\x0A\x1B"s) {
        const std::string one(1, code);
        EXPECT_EQ(printableText(one), spectrumText(one)) << static_cast<int>(code);
    }
    EXPECT_EQ(printableText("\x7F"), spectrumText("\x7F", SpectrumCharacters::Ascii));
    // --list names: a file's path, a ZIP member, a stored name.
    EXPECT_EQ(listLineName("/d/a\tb\n\x1B[31m.scr"), "/d/a?b??[31m.scr");
    EXPECT_EQ(listLineName("/d/g\x1B.zip >> 1 x\ty.scr <zip0:9>"), "g?.zip/1 x?y.scr");
    // A path with an ESC is no disk entry, but prints as printable all the same.
    EXPECT_EQ(listLineName("/d/t\x1B.trd/ab      > 256,6912"), "/d/t?.trd/ab      > 256,6912");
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

// Inside its container's folder a picture is named by what the container
// adds to the name; the folder is the container's whole file name.
TEST(EntryNames, NamesInsideAContainersFolder)
{
    const struct {
        const char* entry;
        const char* inside;
    } cases[] = {
        {"/d/odd.trd/SCREEN   > 8192,6912", "SCREEN"},
        {"/d/odd.scl/a/b:c    > 9,6912", "a_b_c"},
        {"/g/games.zip >> 03 MANIC.TAP >> 1 SCREEN <zip2:12 tape1:8>", "03 MANIC.TAP-1 SCREEN"},
        {"/g/manic.tap.gz >> manic.tap >> 1 Block 1 <gz:9 tape0:9>", "1 Block 1"},
        {"/g/game.z80 >> Screen <snap:6>", "game"},
        {"/g/pic.scr.gz >> pic.scr <gz:7>", "pic.scr"},
        {"/pics/plain.scr", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureNameInside(c.entry), c.inside) << c.entry;
    const struct {
        const char* path;
        const char* folder;
    } folders[] = {
        {"/d/odd.trd", "odd.trd"}, {"odd.tap", "odd.tap"}, {"/d/noext", "noext"},
        {"/d/x/", "x"},            {"/d/a:b.zip", "a_b.zip"},
    };
    for (const auto& f : folders)
        EXPECT_EQ(containerFolderName(f.path), f.folder) << f.path;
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
