// pixwell-convert: screens, Hobeta files, the screens inside containers and
// folders of screens converted to pictures through the export path the
// window uses, in parallel; also --list, --thumbnail and --sheet (the
// contact sheet the window saves). No Qt, no display.
#pragma once

#include "core/convert/ConvertOptions.h"

#include <atomic>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace pxw {

class StreamInputs;

inline constexpr int kExitConverted = 0;  // every output written (or left as it was)
inline constexpr int kExitFailed = 1;     // some input or output failed
inline constexpr int kExitUsage = 2;      // the command line was not valid
inline constexpr int kExitInterrupted = 130;  // stopped by SIGINT (128 + the signal's number)
inline constexpr int kExitTerminated = 143;   // stopped by SIGTERM

// One screen to convert: the entry to read, the file to write, the text
// that names it in messages.
struct ConvertItem {
    std::string entry;
    std::string output;
};

// The screens of the inputs with their output files: a screen or Hobeta
// file gives itself; a container (every kind the window's open lists, by
// the shared containerEntries) its entries that hold a picture (a disk file
// big enough for its pixels); a folder its screen files (its subfolders'
// too when recursive, by screenFilesIn), sorted by path. Outputs of
// different inputs never share a name:
// - a screen file's output is its pictureName with the format's extension,
//   in the output folder or else beside it; a folder's tree is mirrored
//   under the output folder (in/x/title.scr gives OUT/x/title.png);
// - a container's screens go into a folder named after its whole file name
//   (containerFolderName: odd.trd/ and odd.tap/ apart), in the output
//   folder or else beside the container; where a file has that name (beside
//   the container: the container itself), ".d" is added (odd.trd.d/). Each
//   is named by pictureNameInside (odd.trd/SCREEN.png);
// - names that still repeat in one folder (two stored files of one name, two
//   screen files of one base name given as inputs) get "-2", "-3", ... in
//   input order (PictureNames).
// A stream input's copy (streams) writes to the current folder without an
// output folder. An input that cannot be read is reported through failures
// ("<input>: <error>") and gives nothing.
std::vector<ConvertItem> convertItems(const ConvertOptions& options, std::vector<std::string>& failures,
                                      const StreamInputs* streams = nullptr);

// The --list line of an entry: its listLineName (a container's file name,
// "/" and the stored name without trailing blanks; the file name and the
// labels joined by "/" inside a tape, snapshot or archive; or the path of a
// plain file), its offset ("block N" for a tape's block N counted from 1,
// "snapshot" for a snapshot's screen) and its size, tab separated, and
// "mono" when it holds pixels only. The name is printable (printableText),
// so a control byte in it cannot split the line.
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
// the exit status. Every name printed is printable (printableText); "-" and
// pipes are read once, through StreamInputs, and named as given.
//
// Every output is written to a temporary file in its folder and renamed
// into place once complete; the file systems written to are synced once at
// the end, not file by file. A write failure names the system's reason
// ("Cannot create file X: No space left on device"); one that every further
// output would meet too (no space, a read-only file system, a folder the
// user may not write in, a file where the output folder should be) stops
// the run after its one message: the outputs not yet started are not tried.
//
// stopSignal, when given, holds the number of a signal that asks the run to
// stop (0 while none has; a signal handler may set it). The jobs then finish
// or drop the output at hand, dropped temporary files are removed, the
// summary is printed and the status is 128 and the signal's number (130
// for SIGINT, 143 for SIGTERM). Outputs already complete stay, so a new run
// (without --force) converts the rest.
int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal,
               const std::atomic<int>* stopSignal = nullptr);

}  // namespace pxw
