// Every name an entry goes by: the caption, the status overlay and the
// contact sheet, the file list, error messages, pixwell-convert's --list,
// and the picture file that the export offers and pixwell-convert writes.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace pxw {

// What the main window shows for an entry: the name in its caption
// ("Pixwell - [" + name + "]") and its hint.
struct EntryLabel {
    std::string name;  // the stored file's name, the file name and labels, or the path's file-name part
    std::string hint;  // the container path, or the whole plain entry
};
EntryLabel entryLabel(std::string_view entry);

// How the Spectrum's own characters in its text (stored disk names, tape
// names) are written: as the Unicode characters they are (0x5E the up
// arrow, 0x60 the pound sign, 0x7F the copyright sign), wherever names are
// shown; or as ASCII (^, ` and ?), where only ASCII will do: the picture
// names written and the contact sheet's pixel font.
enum class SpectrumCharacters { Unicode, Ascii };

// The name the status overlay and the contact sheet show: the file-name
// part of a plain entry; for a disk entry the container's file name, "/"
// and the stored name (DISK.TRD/SCREEN  ); for an inner entry the file name
// and every label (GAMES.ZIP/03 MANIC.TAP/1 SCREEN); "NO FILE" for an
// empty entry.
std::string overlayName(std::string_view entry, SpectrumCharacters characters = SpectrumCharacters::Unicode);

// The file list's line for an entry: the whole entry, since only all of it
// tells apart two stored files of one name (or two blocks of one tape)
// inside a container.
std::string fileListName(std::string_view entry);

// The file part of an entry, which error messages name: "NO FILE" for an
// empty entry, container "/" name for a disk entry, the folder, the file
// name and every label joined by "/" for an inner entry, the whole path
// for a plain one.
std::string entryFileName(std::string_view entry);

// The name pixwell-convert's --list prints: a disk entry's container file
// name, "/" and stored name without trailing blanks (game.trd/SCREEN); an
// inner entry's file name and labels joined by "/" (game.tap/1 SCREEN); a
// plain entry's path; all of it printable (printableText), so that a name
// cannot split the tab-separated line or reach the terminal as a control.
std::string listLineName(std::string_view entry);

// The name of an entry's picture without its extension: the export's
// default name and pixwell-convert's output name. It is the file's base
// name (its file-name part cut before the last "." unless that starts it)
// followed, for an entry inside the file, by "-" and the stored name or
// each label, every part made safe (safeFileName): /pics/Game.scr gives
// Game, /disks/game.trd/SCREEN   > 8192,6912 gives game-SCREEN,
// /g/games.zip >> 03 MANIC.TAP >> 1 SCREEN gives games-03 MANIC.TAP-1
// SCREEN. Steps with a single outcome add nothing: a compressed file's
// content (game.tap.gz >> game.tap >> 1 SCREEN gives game.tap-1 SCREEN)
// and a snapshot's screen (game.z80 >> Screen gives game). "" for an
// empty entry.
std::string pictureName(std::string_view entry);

// The name of an entry's picture inside the folder pixwell-convert gives
// its container (containerFolderName): the stored name or the labels that
// name it (pictureName's parts after the container's base name) joined by
// "-", each made safe; the container's base name when no step names the
// picture (game.z80 >> Screen gives game, pic.scr.gz >> pic.scr gives
// pic.scr). A plain entry's is its pictureName.
std::string pictureNameInside(std::string_view entry);

// The folder pixwell-convert writes a container's pictures into: the
// container's whole file name, extension included, made safe (game.trd and
// game.tap get game.trd and game.tap).
std::string containerFolderName(std::string_view path);

// name as a part of a file name: trailing blanks dropped, then each
// character that is unsafe in a file name on common file systems ("/",
// "\", ":", "*", "?", '"', "<", ">", "|", control characters: C0, DEL and
// C1) and each byte that is not part of a well-formed UTF-8 character
// (overlong forms and surrogates included) replaced by one "_"; every other
// UTF-8 character stays (Заставка, café). Dots stay, trailing ones too: an
// extension always follows. An empty name, "." and ".." become "_".
std::string safeFileName(std::string_view name);

// Text of the file system (a path, a member name, a message naming them) as
// it is printed: each control character (C0, DEL, C1) and each byte that is
// not part of a well-formed UTF-8 character shown as "?", the character
// spectrumText shows for Spectrum control codes; every other character as
// it is. A TAB, a line break, an ESC or a NUL in a name cannot split a line
// or reach the terminal as a control.
std::string printableText(std::string_view text);

// The longest name a file system takes for one path component, in bytes.
inline constexpr std::size_t kFileNameBytes = 255;

// stem + suffix + extension, with stem cut (between UTF-8 characters) so
// that the whole fits kFileNameBytes.
std::string fileNameWithin(std::string_view stem, std::string_view suffix, std::string_view extension);

// Spectrum text (a stored disk name, a tape name) as printable text: codes
// 32-126 as they are, except that 0x5E, 0x60 and 127 are written as
// characters asks (the up arrow, the pound and the copyright sign, or ^, `
// and ?); control codes as "?", the block graphics 0x80-0x8F as "#", the
// user-defined graphics 0x90-0xA4 as their letters A-U, and the codes
// above (keywords) as "?".
std::string spectrumText(std::string_view text, SpectrumCharacters characters = SpectrumCharacters::Unicode);

// The base name of a path: its file-name part (trailing "/" ignored) cut
// before its last "." when that is not the first character (game.trd
// gives game, .scr stays).
std::string fileBaseName(std::string_view path);

// The picture names handed out in one run of pixwell-convert, so that no
// two outputs share a path.
class PictureNames {
public:
    // folder + pictureName(entry) + extension, or when that was handed out
    // before, the same with "-2", "-3", ... before the extension, the first
    // not handed out; the file name is cut to kFileNameBytes (fileNameWithin).
    std::string claim(const std::string& folder, std::string_view entry, std::string_view extension);
    // The same for a given stem in place of pictureName(entry).
    std::string claimName(const std::string& folder, const std::string& stem, std::string_view extension);

private:
    std::set<std::string> claimed_;
};

}  // namespace pxw
