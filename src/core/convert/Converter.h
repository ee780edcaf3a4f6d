// pixwell-convert: screens, Hobeta files, the screens inside containers and
// folders of screens converted to pictures through the export path the
// window uses, in parallel; also --list, --thumbnail and --sheet (the
// contact sheet the window saves). No Qt, no display.
#pragma once

#include "core/convert/ConvertOptions.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace pxw {

inline constexpr int kExitConverted = 0;  // every output written (or left as it was)
inline constexpr int kExitFailed = 1;     // some input or output failed
inline constexpr int kExitUsage = 2;      // the command line was not valid

// One screen to convert: the entry to read, the file to write, the text
// that names it in messages.
struct ConvertItem {
    std::string entry;
    std::string output;
};

// The screens of the inputs with their output files: a screen or Hobeta
// file gives itself; a container (every kind the window's open lists, by
// the shared containerEntries) its entries that hold a picture (a disk file
// big enough for its pixels); a folder
// its screen files (its subfolders' too when recursive, by screenFilesIn),
// sorted by path. Each output is the entry's pictureName, the name the
// export offers (game-SCREEN for a stored file SCREEN of game.trd), with
// the format's extension, in the output folder or else beside its input;
// names that repeat get "-2", "-3", ... (PictureNames). An input that
// cannot be read is reported through failures ("<input>: <error>") and
// gives nothing.
std::vector<ConvertItem> convertItems(const ConvertOptions& options, std::vector<std::string>& failures);

// The --list line of an entry: its listLineName (a container's file name,
// "/" and the stored name without trailing blanks; the file name and the
// labels joined by "/" inside a tape, snapshot or archive; or the path of a
// plain file), its offset ("block N" for a tape's block N counted from 1,
// "snapshot" for a snapshot's screen) and its size, tab separated, and
// "mono" when it holds pixels only.
std::string listLine(const std::string& entry);

// The largest integer scale at which a picture whose wider side is widerSide
// pixels fits in size x size: a factor up to 8 (positive), or a divisor
// (negative) when it must shrink.
int thumbnailScale(int size, int widerSide);

// Writes a PNG thumbnail of input's first screen no larger than size x size
// to output: enlarged by thumbnailScale's factor (nearest neighbour), or
// shrunk by its divisor with every pixel the area average, in linear light,
// of the pixels it covers (averagedDownBgr). Throws PlatformError when input holds no screen or a file fails.
void writeThumbnail(const std::string& input, int size, const std::string& output);

// The entries a contact sheet of the inputs shows, as the viewer's file list
// holds them after adding the inputs: a container's entries, a folder's
// screen files (its subfolders' too when recursive), any other input
// itself, each once, in the list's order (ignoring letter case). An input
// that cannot be read is reported through failures ("<input>: <error>")
// and gives nothing.
std::vector<std::string> sheetEntries(const ConvertOptions& options, std::vector<std::string>& failures);

// Runs pixwell-convert with args (those after the program's name): lists
// go to out, the summary line to out, errors and the progress bar (only
// when errIsTerminal and there is more than one output) to err. Returns
// the exit status.
int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace pxw
