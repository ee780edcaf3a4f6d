// pixwell-convert run as a whole on files made by code: a disk image with
// repeated and odd stored names converted and compared pixel for pixel,
// --list, exit statuses, outputs kept without --force, a bad input among
// good ones, parallel jobs, folders, --palette, thumbnails and the contact
// sheet (--sheet); tapes, snapshots and ZIP archives listed, converted and
// thumbnailed.
#include "core/convert/Converter.h"
#include "core/export/PictureExport.h"
#include "core/formats/StandardScreen.h"
#include "core/picture/Picture.h"
#include "core/settings/SettingsFile.h"
#include "core/sheet/SheetImage.h"
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"
#include "core/sources/EntryList.h"
#include "core/sources/EntryNames.h"
#include "core/sources/Scans.h"
#include "support/ConvertRun.h"
#include "support/DiskImages.h"
#include "support/PictureFiles.h"
#include "support/SpectrumFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <unistd.h>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <sys/wait.h>


namespace pxw {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using Outcome = test::ConvertRun;

using Png = test::DecodedPicture;

// Decodes a written PNG file into its width, height and BGR bytes for comparison.
Png readPng(const std::string& path) { return test::decodePng(test::fileBytes(path)); }

// The renderer's picture of screen bytes (6144 of them: white on black), scaled.
Bytes expectedPixels(const Bytes& screen, int scale, const Palette& palette = defaultPalette())
{
    // A full 6912-byte screen: 6144 pixel bytes, then 768 attribute bytes set to 7, ink 7 on paper
    // 0, which gives the white on black used for pixels-only screens.
    Bytes s(6912, 0);
    std::fill(s.begin() + 6144, s.begin() + 6912, std::uint8_t{7});
    // The given bytes overwrite the start, so a 6912-byte screen replaces the default attributes
    // as well.
    std::copy(screen.begin(), screen.end(), s.begin());
    DisplayOptions options;
    // Screens shorter than kScreenBytes are rendered with all three display switches false, which
    // is what outputs of pixels-only screens must match.
    if (screen.size() < kScreenBytes)
        options = {false, false, false};
    // One 256 x 192 picture at 3 bytes per pixel; its row stride is passed below as kScreenWidth *
    // 3.
    Bytes one(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    renderPictureBgr(decodeStandardScreen(s), palette, 0, options, one.data(), kScreenWidth * 3);
    Bytes out;
    // Nearest-neighbour enlargement: output pixel (x, y) copies source pixel (x / scale, y /
    // scale), so at scale 2 output (5, 3) comes from (2, 1).
    for (int y = 0; y < kScreenHeight * scale; ++y)
        for (int x = 0; x < kScreenWidth * scale; ++x) {
            const std::uint8_t* p = &one[(static_cast<std::size_t>(y / scale) * kScreenWidth + x / scale) * 3];
            out.insert(out.end(), p, p + 3);
        }
    return out;
}

class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time in separate folders, and
        // remove_all clears a folder left by an earlier run that died.
        dir_ = fs::temp_directory_path() / ("pxw_convert_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Creates the parent folders first, so names such as "pics/deeper/three.s" can be written
    // directly.
    void write(const std::string& name, const Bytes& bytes) const
    {
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    }

    std::string contents(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs the converter through the test helper and returns its status and captured standard
    // output and error.
    Outcome run(const std::vector<std::string>& args) const { return test::runConverter(args); }

    // Every file under folder, as paths relative to it.
    std::set<std::string> filesUnder(const std::string& folder) const
    {
        std::set<std::string> out;
        // Only regular files are collected, so folders never appear; paths are relative to folder,
        // e.g. "game.trd/SCREEN.png".
        for (const auto& e : fs::recursive_directory_iterator(path(folder)))
            if (e.is_regular_file())
                out.insert(fs::relative(e.path(), path(folder)).string());
        return out;
    }

    // A disk with repeated names, names unsafe as file names, a deleted file,
    // a pixels-only screen and a short file that is no screen.
    std::vector<test::StoredFile> oddDisk() const
    {
        // Cut to 6144 bytes: pixels without attributes.
        Bytes pixelsOnly = test::patternScreen(5);
        pixelsOnly.resize(6144);
        Bytes deleted = test::patternScreen(6);
        // Seven stored files, six of them screens; the 300-byte boot is the one no output is made
        // for.
        return {
            {"SCREEN", test::patternScreen(1)},
            {"SCREEN", test::patternScreen(2)},
            {"a/b:c*?", test::patternScreen(3)},
            {"boot    ", Bytes(300, 0xAA)},
            {"..", test::patternScreen(4)},
            {"pixels", pixelsOnly},
            {"\x01" "gone", deleted},
        };
    }

    fs::path dir_;
};

TEST_F(ConverterTest, DiskEntriesConvertPixelForPixelUnderSafeNumberedNames)
{
    const auto files = oddDisk();
    write("game.trd", test::trdImage(files));
    // -s 2 doubles every output to 512 x 384.
    const Outcome r = run({"-s", "2", "-o", path("out"), path("game.trd")});
    EXPECT_EQ(r.status, kExitConverted) << r.err;
    EXPECT_EQ(r.out, "converted 6, skipped 0, failed 0\n");
    // Maps each output to the stored file it must reproduce: "a/b:c*?" becomes "a_b_c__" with one
    // "_" per replaced byte, ".." becomes "_", the second SCREEN gets "-2", and the file whose
    // stored name starts with byte 1 comes out as Unknown.
    const struct {
        const char* file;
        std::size_t stored;
    } expected[] = {
        {"game.trd/SCREEN.png", 0}, {"game.trd/SCREEN-2.png", 1}, {"game.trd/a_b_c__.png", 2},
        {"game.trd/_.png", 4},      {"game.trd/pixels.png", 5},   {"game.trd/Unknown.png", 6},
    };
    std::set<std::string> names;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        names.insert(e.file);
        const Png png = readPng(path("out/") + e.file);
        ASSERT_EQ(png.width, 512);
        ASSERT_EQ(png.height, 384);
        // Compared with the renderer's output for the same bytes, so conversion and rendering must
        // agree pixel for pixel.
        EXPECT_TRUE(png.bgr == expectedPixels(files[e.stored].data, 2));
    }
    EXPECT_EQ(filesUnder("out"), names);  // the 300-byte file is no screen
}

TEST_F(ConverterTest, ListPrintsOneLinePerScreen)
{
    write("game.trd", test::trdImage(oddDisk()));
    Bytes pixelsOnly = test::patternScreen(7);
    pixelsOnly.resize(6144);
    write("p.scr", pixelsOnly);
    const Outcome r = run({"--list", path("game.trd"), path("p.scr")});
    EXPECT_EQ(r.status, kExitConverted) << r.err;
    // Each line is name, byte offset in the image, length, and "mono" for 6144-byte screens.
    // Offsets advance by whole 256-byte sectors: 4096 + 6912 = 11008, and the 300-byte boot takes
    // two sectors, so ".." starts at 17920 + 6912 + 512 = 25344. A plain file shows offset 0.
    EXPECT_EQ(r.out, "game.trd/SCREEN\t4096\t6912\n"
                     "game.trd/SCREEN\t11008\t6912\n"
                     "game.trd/a/b:c*?\t17920\t6912\n"
                     "game.trd/..\t25344\t6912\n"
                     "game.trd/pixels\t32256\t6144\tmono\n"
                     "game.trd/Unknown\t38400\t6912\n" +
                         path("p.scr") + "\t0\t6144\tmono\n");
    EXPECT_EQ(filesUnder(""), (std::set<std::string>{"game.trd", "p.scr"}));  // nothing converted
}

// Each screen file is written under the name the export offers for it, a
// container's screens in a folder named after the container under the
// names it adds; only a name that repeats within a folder gets a number.
TEST_F(ConverterTest, OutputsAreNamedAsTheExportNamesThem)
{
    write("game.trd", test::trdImage(oddDisk()));
    // A ZIP holding a tape and a screen, a Z80 snapshot, a gzipped tape and a folder cover every
    // kind of input.
    test::writeZip(path("games.zip"), {{"game.tap", test::sampleTap()}, {"title.scr", test::patternScreen(2)}});
    write("shot.z80", test::z80v1(test::seededScreen(4)));
    write("manic.tap.gz", test::gzipOf(test::sampleTap()));
    write("pics/one.scr", test::patternScreen(1));
    ConvertOptions options;
    options.inputs = {path("game.trd"), path("games.zip"), path("shot.z80"), path("manic.tap.gz"), path("pics")};
    options.outputFolder = path("out");
    std::vector<std::string> failures;
    const std::vector<ConvertItem> items = convertItems(options, failures);
    EXPECT_TRUE(failures.empty());
    // 6 disk screens, 4 from the ZIP (3 in its tape plus title.scr), 1 snapshot screen, 3 from the
    // gzipped tape and 1 in the folder.
    ASSERT_EQ(items.size(), 6u + 4u + 1u + 3u + 1u);
    const std::string repeated = containerEntries(path("game.trd")).at(1);  // the second SCREEN
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ConvertItem& item = items[i];
        SCOPED_TRACE(item.entry);
        // Only the repeated SCREEN gets a number; every other name in its folder is already
        // unique.
        const std::string number = item.entry == repeated ? "-2" : "";
        const auto inner = parseEntry(item.entry);
        // parseEntry succeeds only for entries inside a container, whose outputs go into a folder
        // named after it; the folder's plain file lands directly in out.
        const std::string folder = inner ? containerFolderName(inner->path) + "/" : "";
        EXPECT_EQ(item.output, path("out/") + folder + pictureNameInside(item.entry) + number + ".png");
    }
    EXPECT_EQ(items[0].output, path("out/game.trd/SCREEN.png"));
    EXPECT_EQ(items[10].output, path("out/shot.z80/shot.png"));
    // Tape entries are named with their number before the header name, e.g. "1 SCREEN".
    EXPECT_EQ(items[11].output, path("out/manic.tap.gz/1 SCREEN.png"));
    EXPECT_EQ(items[14].output, path("out/one.png"));
}

// Outputs of different inputs never share a name: -r -o mirrors a folder's
// tree, containers of one base name get folders of their whole names, and
// without -o a container's folder, beside it, gets ".d".
TEST_F(ConverterTest, OutputPathsOfInputsThatShareNames)
{
    write("tree/x/title.scr", test::patternScreen(1));
    write("tree/y/title.scr", test::patternScreen(2));
    write("tree/title.scr", test::patternScreen(3));
    write("tree/y/z/deep.scr", test::patternScreen(4));
    write("odd.trd", test::trdImage({{"SCREEN", test::patternScreen(5)}}));
    // screens.scl comes from the source tree's samples; its three screens are testcard, pixels and
    // bands, as the expected outputs show.
    fs::copy_file(std::string(PIXWELL_SOURCE_DIR) + "/samples/screens.scl", path("odd.scl"));
    write("odd.tap", test::sampleTap());
    test::writeZip(path("odd.zip"), {{"SCREEN.scr", test::patternScreen(7)}});
    write("odd.scr", test::patternScreen(8));
    write("other/odd.scr", test::patternScreen(9));
    const std::string out = path("out") + "/";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> outputs;  // in the order of the items
    } cases[] = {
        {"-r -o mirrors the tree",
         {"-r", "-o", path("out"), path("tree")},
         {out + "title.png", out + "x/title.png", out + "y/title.png", out + "y/z/deep.png"}},
        {"a folder given with a trailing slash",
         {"-r", "-o", path("out"), path("tree") + "/"},
         {out + "title.png", out + "x/title.png", out + "y/title.png", out + "y/z/deep.png"}},
        {"a subfolder given as the folder",
         {"-r", "-o", path("out"), path("tree/y")},
         {out + "title.png", out + "z/deep.png"}},
        {"without -o each beside its file",
         {"-r", path("tree")},
         {path("tree/title.png"), path("tree/x/title.png"), path("tree/y/title.png"), path("tree/y/z/deep.png")}},
        {"containers of one base name",
         {"-o", path("out"), path("odd.trd"), path("odd.scl"), path("odd.tap"), path("odd.zip"), path("odd.scr")},
         {out + "odd.trd/SCREEN.png", out + "odd.scl/testcard.png", out + "odd.scl/pixels.png",
          out + "odd.scl/bands.png", out + "odd.tap/1 SCREEN.png",
          out + "odd.tap/2 SCREEN.png", out + "odd.tap/3 SCREEN.png", out + "odd.zip/1 SCREEN.scr.png",
          out + "odd.png"}},
        {"containers beside themselves",
         {path("odd.trd"), path("odd.tap")},
         {path("odd.trd.d/SCREEN.png"), path("odd.tap.d/1 SCREEN.png"), path("odd.tap.d/2 SCREEN.png"),
          path("odd.tap.d/3 SCREEN.png")}},
        {"-o the containers' own folder",
         {"-o", path(""), path("odd.trd")},
         {path("odd.trd.d/SCREEN.png")}},
        {"two screen files of one name given as inputs",
         {"-o", path("out"), path("odd.scr"), path("other/odd.scr")},
         {out + "odd.png", out + "odd-2.png"}},
    };
    // Each case checks the outputs convertItems plans, then that a real run writes exactly those
    // files.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedArguments parsed = parseConvertArguments(c.args);
        ASSERT_EQ(parsed.error, "");
        std::vector<std::string> failures;
        std::vector<std::string> outputs;
        for (const ConvertItem& item : convertItems(parsed.options, failures))
            outputs.push_back(item.output);
        EXPECT_EQ(failures, std::vector<std::string>{});
        EXPECT_EQ(outputs, c.outputs);
        // And the run writes exactly those, each a picture.
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, kExitConverted) << r.err;
        for (const std::string& o : c.outputs) {
            // Width 256 shows each is a 1x picture; removing it keeps the next case from finding
            // an existing output and skipping it.
            EXPECT_EQ(readPng(o).width, 256) << o;
            fs::remove(o);
        }
    }
}

// Names holding control bytes, on disk (Linux allows all but NUL and "/")
// and in a TR-DOS catalogue (NUL too), are printed with each control as
// "?": --list keeps one line of four fields per screen, messages one line
// each, and no ESC reaches the terminal.
TEST_F(ConverterTest, NamesWithControlBytesArePrintedPrintable)
{
    using namespace std::string_literals;
    // A tab, a newline and an ESC starting a colour sequence, all allowed in a Linux file name.
    const std::string odd = "a\tb\nc\x1B[31md";
    write(odd + ".scr", test::patternScreen(1));
    // 100 bytes, too short to read as a screen, so its failure message must also be printed in
    // printable form.
    write(odd + "-short.scr", Bytes(100, 1));
    // The s suffix makes std::string literals that keep the NUL inside "nu\0l", which a plain C
    // string would cut short.
    write("cat.trd", test::trdImage({{"t\tab"s, test::patternScreen(2)},
                                      {"n\nl"s, test::patternScreen(3)},
                                      {"e\x1B[31m"s, test::patternScreen(4)},
                                      {"nu\0l"s, test::patternScreen(5)}}));
    const Outcome list = run({"--list", path(odd + ".scr"), path("cat.trd")});
    EXPECT_EQ(list.status, kExitConverted) << list.err;
    // The temporary folder's own path goes through the same filter when printed, so it is compared
    // in its printed form.
    const std::string shownDir = printableText(path(""));
    // In printed text each control byte becomes "?"; in output file names (below) it becomes "_".
    EXPECT_EQ(list.out, shownDir + "a?b?c?[31md.scr\t0\t6912\n"
                        "cat.trd/t?ab\t4096\t6912\n"
                        "cat.trd/n?l\t11008\t6912\n"
                        "cat.trd/e?[31m\t17920\t6912\n"
                        "cat.trd/nu?l\t24832\t6912\n");

    const Outcome r = run({"-o", path("out"), path(odd + ".scr"), path(odd + "-short.scr"), path("cat.trd")});
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(r.out, "converted 5, skipped 0, failed 1\n");
    EXPECT_EQ(r.err, "pixwell-convert: " + shownDir + "a?b?c?[31md-short.scr: Read beyond end of file\n");
    EXPECT_EQ(filesUnder("out"), (std::set<std::string>{"a_b_c_[31md.png", "cat.trd/t_ab.png", "cat.trd/n_l.png",
                                                         "cat.trd/e_[31m.png", "cat.trd/nu_l.png"}));
    // Skipped outputs are named the same way.
    const Outcome again = run({"-o", path("out"), path(odd + ".scr")});
    EXPECT_EQ(again.err, "pixwell-convert: " + printableText(path("out/")) +
                             "a_b_c_[31md.png: exists, not replaced (--force replaces it)\n");
    // No stream of the three runs may carry an ESC, and no standard output a NUL.
    for (const Outcome* o : {&list, &r, &again}) {
        EXPECT_EQ(o->out.find('\x1B'), std::string::npos);
        EXPECT_EQ(o->err.find('\x1B'), std::string::npos);
        EXPECT_EQ(o->out.find('\0'), std::string::npos);
    }
}

// "-" reads one input from standard input, and so does /dev/stdin when it is
// a pipe: a screen or any container, told by its content, named "stdin".
TEST_F(ConverterTest, StandardInputIsOneInputOfAnyKind)
{
    // The copies of standard input are kept in a folder of this test's.
    fs::create_directories(path("tmp"));
    // TMPDIR is saved and restored at the end, since setenv changes it for the whole test process.
    const char* oldTmp = std::getenv("TMPDIR");
    const std::optional<std::string> savedTmp = oldTmp != nullptr ? std::optional<std::string>(oldTmp) : std::nullopt;
    ::setenv("TMPDIR", path("tmp").c_str(), 1);
    // Runs args with bytes on standard input through a pipe.
    const auto piped = [this](const Bytes& bytes, std::vector<std::string> args) {
        // The bytes go through a real pipe, so standard input cannot be seeked or sized the way a
        // file can.
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const int saved = ::dup(STDIN_FILENO);
        // A separate writer lets inputs larger than the pipe's buffer flow while the converter
        // reads; writing everything before the run could block forever.
        std::thread writer([&] {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(fds[1], bytes.data() + done, bytes.size() - done);
                // Stops on an error or a zero-byte write, e.g. when the read end was closed before
                // everything was taken.
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            ::close(fds[1]);
        });
        ::dup2(fds[0], STDIN_FILENO);
        ::close(fds[0]);
        // Standard input now reads the pipe until the writer closes its end; the converter runs in
        // this thread.
        const Outcome r = run(std::move(args));
        // Joined only after the run, which has read to the end of its input or stopped reading.
        writer.join();
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        return r;
    };
    const Bytes screen = test::patternScreen(3);
    // A single screen read from "-" is named stdin.png.
    const Outcome one = piped(screen, {"-", "-o", path("s")});
    EXPECT_EQ(one.status, kExitConverted) << one.err;
    EXPECT_EQ(filesUnder("s"), std::set<std::string>{"stdin.png"});
    EXPECT_TRUE(readPng(path("s/stdin.png")).bgr == expectedPixels(screen, 1));

    // A container read from standard input gets a folder named stdin, its screens named as they
    // would be in a file.
    const Outcome tape = piped(test::sampleTap(), {"-o", path("t"), "-"});
    EXPECT_EQ(tape.status, kExitConverted) << tape.err;
    EXPECT_EQ(filesUnder("t"),
              (std::set<std::string>{"stdin/1 SCREEN.png", "stdin/2 SCREEN.png", "stdin/3 SCREEN.png"}));
    EXPECT_TRUE(readPng(path("t/stdin/2 SCREEN.png")).bgr == expectedPixels(test::seededScreen(2), 1));

    std::ifstream scl(std::string(PIXWELL_SOURCE_DIR) + "/samples/screens.scl", std::ios::binary);
    const Bytes archive{std::istreambuf_iterator<char>(scl), std::istreambuf_iterator<char>()};
    // /dev/stdin on a pipe behaves as "-": the SCL is recognised by its content and its outputs
    // land under stdin.
    const Outcome dev = piped(archive, {"-o", path("d"), "/dev/stdin"});
    EXPECT_EQ(dev.status, kExitConverted) << dev.err;
    EXPECT_EQ(filesUnder("d"), (std::set<std::string>{"stdin/testcard.png", "stdin/pixels.png", "stdin/bands.png"}));

    // Listed and reported under the name it was given; no copy stays behind.
    EXPECT_EQ(piped(screen, {"--list", "-"}).out, "-\t0\t6912\n");
    // --list shows a screen under "-" but a container's entries under "stdin/"; tape entries give
    // their block number instead of an offset.
    EXPECT_EQ(piped(test::sampleTap(), {"--list", "-"}).out,
              "stdin/1 SCREEN\tblock 4\t6912\nstdin/2 SCREEN\tblock 5\t6912\nstdin/3 SCREEN\tblock 6\t6144\tmono\n");
    // Empty standard input is a failed read, not an empty picture.
    const Outcome empty = piped({}, {"-o", path("e"), "-"});
    EXPECT_EQ(empty.status, kExitFailed);
    EXPECT_EQ(empty.err, "pixwell-convert: -: Read beyond end of file\n");
    // --thumbnail also takes "-" as its input.
    const Outcome thumb = piped(screen, {"--thumbnail", "256", "-", path("thumb.png")});
    EXPECT_EQ(thumb.status, kExitConverted) << thumb.err;
    EXPECT_EQ(readPng(path("thumb.png")).width, 256);

    // Every copy of standard input made under TMPDIR was removed again.
    EXPECT_TRUE(fs::is_empty(path("tmp")));
    if (savedTmp)
        ::setenv("TMPDIR", savedTmp->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(ConverterTest, ExitStatuses)
{
    write("a.scr", test::patternScreen(1));
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"all converted", {"-o", path("o1"), path("a.scr")}, kExitConverted},
        {"missing input", {"-o", path("o2"), path("missing.scr")}, kExitFailed},
        {"unknown option", {"--bogus", path("a.scr")}, kExitUsage},
        {"scale out of range", {"-s", "9", path("a.scr")}, kExitUsage},
        {"no input", {"-o", path("o3")}, kExitUsage},
        {"missing palette file", {"--palette", path("none.ini"), path("a.scr")}, kExitUsage},
        {"help", {"--help"}, kExitConverted},
        {"version", {"--version"}, kExitConverted},
    };
    // A missing --palette file counts as a usage error while a missing input is a conversion
    // failure; --help and --version succeed.
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    }
    EXPECT_TRUE(run({"--help"}).out.starts_with("Usage: pixwell-convert [options] INPUT...\n"));
    EXPECT_TRUE(run({"--version"}).out.starts_with("pixwell-convert "));
    // A usage error prints the message, then a pointer to --help, on standard error.
    EXPECT_EQ(run({"--bogus"}).err,
              "pixwell-convert: unknown option --bogus\nTry 'pixwell-convert --help' for more information.\n");
}

TEST_F(ConverterTest, ExistingOutputIsReplacedOnlyWithForce)
{
    write("a.scr", test::patternScreen(1));
    write("out/a.png", Bytes{'k', 'e', 'e', 'p'});
    // Without --force the existing file is skipped, and a skip still exits with kExitConverted.
    const Outcome kept = run({"-o", path("out"), path("a.scr")});
    EXPECT_EQ(kept.status, kExitConverted);
    EXPECT_EQ(kept.out, "converted 0, skipped 1, failed 0\n");
    EXPECT_NE(kept.err.find(path("out/a.png") + ": exists, not replaced"), std::string::npos) << kept.err;
    EXPECT_EQ(contents("out/a.png"), "keep");

    const Outcome forced = run({"--force", "-o", path("out"), path("a.scr")});
    EXPECT_EQ(forced.status, kExitConverted);
    EXPECT_EQ(forced.out, "converted 1, skipped 0, failed 0\n");
    EXPECT_TRUE(readPng(path("out/a.png")).bgr == expectedPixels(test::patternScreen(1), 1));
}

TEST_F(ConverterTest, BadInputAmongGoodOnesFailsAloneAndIsNamed)
{
    write("a.scr", test::patternScreen(1));
    write("b.scr", test::patternScreen(2));
    write("short.scr", Bytes(100, 1));
    write("broken.trd", Bytes(1000, 0));
    // Inputs fail in three ways: missing, too short, and a disk image of 1000 zero bytes that
    // cannot be read; the two good ones around them still convert.
    const Outcome r = run({"-o", path("out"), path("a.scr"), path("missing.scr"), path("short.scr"), path("broken.trd"),
                       path("b.scr")});
    EXPECT_EQ(r.status, kExitFailed);
    // Each bad input counts once among the failures and gets its own message line naming it.
    EXPECT_EQ(r.out, "converted 2, skipped 0, failed 3\n");
    EXPECT_NE(r.err.find("pixwell-convert: " + path("broken.trd") + ": Read beyond end of file\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("pixwell-convert: " + path("missing.scr") + ": File not found\n"), std::string::npos);
    EXPECT_NE(r.err.find("pixwell-convert: " + path("short.scr") + ": Read beyond end of file\n"), std::string::npos);
    EXPECT_EQ(filesUnder("out"), (std::set<std::string>{"a.png", "b.png"}));
}

TEST_F(ConverterTest, ParallelJobsWriteTheSameFiles)
{
    std::vector<test::StoredFile> files;
    // Twenty screens, each from its own seed, with the second argument alternating with k's
    // parity.
    for (int k = 0; k < 20; ++k)
        files.push_back({"S" + std::to_string(k), test::patternScreen(k, k % 2 == 0)});
    write("many.trd", test::trdImage(files));
    // For every format, a run with one job and one with four must write the same names with
    // identical bytes.
    for (const char* format : {"png", "gif", "bmp", "jpg"}) {
        SCOPED_TRACE(format);
        const Outcome one = run({"-j", "1", "-f", format, "-s", "2", "-o", path("j1"), path("many.trd")});
        const Outcome four = run({"-j", "4", "-f", format, "-s", "2", "-o", path("j4"), path("many.trd")});
        EXPECT_EQ(one.status, kExitConverted);
        EXPECT_EQ(four.status, kExitConverted);
        const auto names = filesUnder("j1");
        EXPECT_EQ(names.size(), 20u);
        EXPECT_EQ(filesUnder("j4"), names);
        for (const std::string& n : names)
            EXPECT_EQ(contents("j1/" + n), contents("j4/" + n)) << n;
        // Both folders are cleared, so the next format starts with no existing outputs to skip.
        fs::remove_all(path("j1"));
        fs::remove_all(path("j4"));
    }
}

TEST_F(ConverterTest, FoldersGiveTheirScreenFilesAndSubfoldersWithR)
{
    write("pics/one.scr", test::patternScreen(1));
    // A 17-byte header before the screen; the pixel check on two.png shows that the screen after
    // it is what gets converted.
    write("pics/two.$c", [] {
        Bytes h{'t', 'w', 'o', ' ', ' ', ' ', ' ', ' ', '$', 'C', 0, 0, 0, 0, 0, 27, 0};
        const Bytes s = test::patternScreen(2);
        h.insert(h.end(), s.begin(), s.end());
        return h;
    }());
    // A screen's size does not make notes.txt an input: only one.png and two.png come from this
    // folder.
    write("pics/notes.txt", Bytes(6912, 0));
    write("pics/deeper/three.s", test::patternScreen(3));
    // Without -r the subfolder deeper is passed over.
    EXPECT_EQ(run({"-o", path("flat"), path("pics")}).status, kExitConverted);
    EXPECT_EQ(filesUnder("flat"), (std::set<std::string>{"one.png", "two.png"}));
    EXPECT_TRUE(readPng(path("flat/two.png")).bgr == expectedPixels(test::patternScreen(2), 1));
    EXPECT_EQ(run({"-r", "-o", path("deep"), path("pics")}).status, kExitConverted);
    EXPECT_EQ(filesUnder("deep"), (std::set<std::string>{"one.png", "two.png", "deeper/three.png"}));
    // Without -o each output goes beside its input.
    EXPECT_EQ(run({path("pics/one.scr")}).status, kExitConverted);
    EXPECT_TRUE(fs::exists(path("pics/one.png")));
}

TEST_F(ConverterTest, PaletteComesFromASettingsFile)
{
    SettingsState settings;
    // Distinct values per entry, 0x010203 x (k + 1): 0x010203 for the first entry and 0x020406 for
    // the second, so the default palette cannot pass the check.
    for (int k = 0; k < kPaletteEntries; ++k)
        setPaletteColorValue(settings.palette, k, static_cast<std::uint32_t>(0x010203 * (k + 1)));
    writeSettingsFile(path("pxw.ini"), settings);
    write("a.scr", test::patternScreen(1));
    EXPECT_EQ(run({"--palette", path("pxw.ini"), "-o", path("out"), path("a.scr")}).status, kExitConverted);
    EXPECT_TRUE(readPng(path("out/a.png")).bgr == expectedPixels(test::patternScreen(1), 1, settings.palette));
    // A file that is not a settings file is refused as a usage error, like a missing one.
    write("foreign.ini", Bytes{'x'});
    EXPECT_EQ(run({"--palette", path("foreign.ini"), path("a.scr")}).status, kExitUsage);
}

TEST_F(ConverterTest, ThumbnailIsTheFirstScreenAtTheLargestFittingScale)
{
    // The 300-byte boot comes first but is not a screen, so the thumbnail shows "first".
    write("game.trd", test::trdImage({{"boot", Bytes(300, 1)}, {"first", test::patternScreen(8)},
                                      {"second", test::patternScreen(9)}}));
    const struct {
        int size;
        int width;
        int height;
    } cases[] = {{128, 128, 96}, {100, 85, 64}, {256, 256, 192}, {600, 512, 384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Outcome r = run({"--thumbnail", std::to_string(c.size), path("game.trd"), path("thumb.png")});
        ASSERT_EQ(r.status, kExitConverted) << r.err;
        const Png png = readPng(path("thumb.png"));
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
    }
    // At 512 the thumbnail is the first screen at 2x.
    run({"--thumbnail", "512", path("game.trd"), path("thumb.png")});
    EXPECT_TRUE(readPng(path("thumb.png")).bgr == expectedPixels(test::patternScreen(8), 2));
    write("empty.trd", test::trdImage({{"boot", Bytes(300, 1)}}));
    // A disk with no screen has nothing to show and fails.
    EXPECT_EQ(run({"--thumbnail", "128", path("empty.trd"), path("t2.png")}).status, kExitFailed);
}

// A thumbnail smaller than the picture averages what each of its pixels
// covers: single-pixel lines of bright white on black become the grey of
// their mean in linear light (sRGB 188), not the black or white of every
// second line; at the picture's own size and above it stays exact.
TEST_F(ConverterTest, ThumbnailsBelowThePicturesSizeAverageDithering)
{
    const struct {
        const char* name;
        bool columns;  // alternating columns, else alternating rows
    } cases[] = {{"columns.scr", true}, {"rows.scr", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes screen(kScreenBytes, 0x47);  // BRIGHT, white ink on black paper
        // 0xAA sets every second pixel of every row, giving columns; otherwise even rows are fully
        // set and odd rows clear.
        for (int y = 0; y < kScreenHeight; ++y)
            for (int col = 0; col < 32; ++col)
                screen[pixelOffset(y, col)] = c.columns ? 0xAA : (y % 2 == 0 ? 0xFF : 0x00);
        write(c.name, screen);
        ASSERT_EQ(run({"--thumbnail", "128", path(c.name), path("thumb.png")}).status, kExitConverted);
        const Png half = readPng(path("thumb.png"));
        ASSERT_EQ(half.width, 128);
        ASSERT_EQ(half.height, 96);
        // Each thumbnail pixel covers 2 x 2 screen pixels, two lit and two dark, so all three
        // channels of every pixel come out as 188.
        EXPECT_TRUE(half.bgr == Bytes(static_cast<std::size_t>(128) * 96 * 3, 188));
        // At 1x and 2x nothing is averaged: the result is the plain render and its pixel doubling.
        for (const auto& [size, scale] : {std::pair{256, 1}, std::pair{512, 2}}) {
            ASSERT_EQ(run({"--thumbnail", std::to_string(size), path(c.name), path("thumb.png")}).status,
                      kExitConverted);
            EXPECT_TRUE(readPng(path("thumb.png")).bgr == expectedPixels(screen, scale)) << size;
        }
    }
}

TEST_F(ConverterTest, ListOfATapeAndASnapshotNamesBlocksAndMono)
{
    // sampleTap: blocks 4 and 5 hold screens after the header "SCREEN",
    // block 6 pixels only.
    write("game.tap", test::sampleTap());
    write("shot.z80", test::z80v1(test::seededScreen(4)));
    // A tape holding only a header block, so it has no screens.
    write("none.tap", [] {
        test::Bytes tap;
        test::appendTapBlock(tap, 0x00, test::headerData(0, "loader", 5));
        return tap;
    }());
    const Outcome r = run({"--list", path("game.tap"), path("shot.z80"), path("none.tap")});
    // The other two files are listed, but none.tap having no screens makes the status a failure.
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(r.out, "game.tap/1 SCREEN\tblock 4\t6912\n"
                     "game.tap/2 SCREEN\tblock 5\t6912\n"
                     "game.tap/3 SCREEN\tblock 6\t6144\tmono\n"
                     "shot.z80/Screen\tsnapshot\t6912\n");
    EXPECT_EQ(r.err, "pixwell-convert: " + path("none.tap") + ": No screens in none.tap\n");
}

// Every kind of container without screens says so and fails alike, in a
// conversion and in --list; an empty compressed content is no blank picture.
TEST_F(ConverterTest, ContainersWithoutScreensFailAlike)
{
    // An empty catalogue, a catalogue with only a non-screen file, and a gzip with empty content.
    write("empty.trd", test::trdImage({}));
    write("short.trd", test::trdImage({{"boot", Bytes(300, 1)}}));
    write("empty.scr.gz", test::gzipOf({}));
    for (const char* name : {"empty.trd", "short.trd"}) {
        for (const bool list : {false, true}) {
            SCOPED_TRACE(std::string(name) + (list ? " --list" : ""));
            std::vector<std::string> args{"-o", path("out"), path(name)};
            if (list)
                args.insert(args.begin(), "--list");
            const Outcome r = run(args);
            EXPECT_EQ(r.status, kExitFailed);
            // Conversion and --list both report "No screens in" with the file's base name.
            EXPECT_NE(r.err.find(path(name) + ": No screens in " + name + "\n"), std::string::npos) << r.err;
        }
    }
    const Outcome gz = run({"-o", path("out"), path("empty.scr.gz")});
    EXPECT_EQ(gz.status, kExitFailed);
    EXPECT_NE(gz.err.find("Read beyond end of file"), std::string::npos) << gz.err;
    // Reading the gzip's single entry directly throws PlatformError rather than giving a blank
    // picture.
    EXPECT_THROW(readEntryPicture(containerEntries(path("empty.scr.gz")).at(0)), PlatformError);
    // No output folder is made when nothing was converted.
    EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(ConverterTest, ZipOfATapeAndADiskConvertsPixelForPixel)
{
    const Bytes picture = test::patternScreen(5);
    test::writeZip(path("games.zip"),
                   {{"game.tap", test::sampleTap()},
                    {"readme.txt", Bytes{'h', 'i'}},
                    {"disk.trd", test::trdImage({{"PICTURE", picture}, {"boot", Bytes(300, 1)}})}});
    const Outcome r = run({"-o", path("out"), path("games.zip")});
    EXPECT_EQ(r.status, kExitConverted) << r.err;
    // Four pictures: the three tape screens and the disk's PICTURE; the text file and the 300-byte
    // boot give none.
    EXPECT_EQ(r.out, "converted 4, skipped 0, failed 0\n");
    // Names begin with the member's position in the ZIP, so disk.trd, the third member, becomes "3
    // disk.trd", with each inner entry name joined after "-".
    const struct {
        const char* file;
        Bytes screen;
    } expected[] = {
        {"games.zip/1 game.tap-1 SCREEN.png", test::seededScreen(1)},
        {"games.zip/1 game.tap-2 SCREEN.png", test::seededScreen(2)},
        {"games.zip/1 game.tap-3 SCREEN.png", test::seededScreen(3, 6144)},
        {"games.zip/3 disk.trd-PICTURE.png", picture},
    };
    std::set<std::string> names;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        names.insert(e.file);
        const Png png = readPng(path("out/") + e.file);
        ASSERT_EQ(png.width, 256);
        ASSERT_EQ(png.height, 192);
        EXPECT_TRUE(png.bgr == expectedPixels(e.screen, 1));
    }
    EXPECT_EQ(filesUnder("out"), names);  // neither the text nor the short file
}

// The thumbnail shows what opening the file shows first: the first complete
// picture in the window's list order, passing over short files.
TEST_F(ConverterTest, ThumbnailIsTheFirstCompletePictureInListOrder)
{
    write("game.tap", test::sampleTap());
    Bytes monoFirst;
    // A pixels-only screen comes first, then a complete one; the thumbnail must pass over the
    // first.
    test::appendTapBlock(monoFirst, 0xFF, test::seededScreen(6, 6144));
    test::appendTapBlock(monoFirst, 0xFF, test::seededScreen(7));
    write("mono.tap", monoFirst);
    Bytes monoOnly;
    test::appendTapBlock(monoOnly, 0xFF, test::seededScreen(8, 6144));
    // Holds only a pixels-only screen, so the thumbnail falls back to it.
    write("monoonly.tap", monoOnly);
    // In catalogue order: a BASIC program of nearly a screen's size, then two
    // screens; in name order "boot" still comes first, then "screen".
    write("disk.trd", test::trdImage({{"zz", test::patternScreen(1)},
                                      {"boot", test::seededScreen(9, 6400)},
                                      {"screen", test::patternScreen(2)}}));
    const struct {
        const char* input;
        Bytes screen;
    } cases[] = {
        {"game.tap", test::seededScreen(1)},
        {"mono.tap", test::seededScreen(7)},
        {"monoonly.tap", test::seededScreen(8, 6144)},  // none complete: the first
        {"disk.trd", test::patternScreen(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome r = run({"--thumbnail", "512", path(c.input), path("thumb.png")});
        ASSERT_EQ(r.status, kExitConverted) << r.err;
        const Png png = readPng(path("thumb.png"));
        EXPECT_EQ(png.width, 512);
        // At size 512 each thumbnail is the chosen screen at 2x.
        EXPECT_TRUE(png.bgr == expectedPixels(c.screen, 2));
    }
    const Bytes tap = test::sampleTap();
    // The first 40 bytes of the tape hold no whole screen, so the thumbnail fails and writes no
    // file.
    write("cut.tap", Bytes(tap.begin(), tap.begin() + 40));
    const Outcome cut = run({"--thumbnail", "128", path("cut.tap"), path("t2.png")});
    EXPECT_EQ(cut.status, kExitFailed);
    EXPECT_FALSE(fs::exists(path("t2.png")));
}

// Member names that are long or not ASCII make output names the file system
// takes, and a run whose writes fail leaves no folder behind.
TEST_F(ConverterTest, OutputNamesFitTheFileSystemAndFailedRunsLeaveNothing)
{
    const std::string longName = std::string(240, 'x') + ".scr";  // 244 bytes, as a ZIP may hold
    test::writeZip(path("games.zip"), {{longName, test::patternScreen(1)},
                                       {"utf8-\xD0\x96\xD1\x83\xD0\xBA.scr", test::patternScreen(2)}});
    const Outcome r = run({"-o", path("out"), path("games.zip")});
    ASSERT_EQ(r.status, kExitConverted) << r.err;
    std::set<std::string> files = filesUnder("out");
    ASSERT_EQ(files.size(), 2u);
    // The UTF-8 member name is kept byte for byte in the output name, after its position "2 ".
    EXPECT_TRUE(files.count("games.zip/2 utf8-\xD0\x96\xD1\x83\xD0\xBA.scr.png")) << *files.begin();
    for (const std::string& f : files) {
        // Each name component must stay within 255 bytes, the common file system limit, and end in
        // .png.
        EXPECT_LE(fs::path(f).filename().string().size(), 255u) << f;
        EXPECT_TRUE(f.ends_with(".png")) << f;
        EXPECT_EQ(readPng(path("out/") + f).width, 256) << f;
    }

    // Every write fails (files may not grow past 16 bytes): the run fails
    // and the output folder it made is gone again.
    write("title.scr", test::patternScreen(3));
    // A child process takes the file size limit and the signal setting, so this test process keeps
    // its own.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits of 16 bytes, which any PNG write grows past; SIGXFSZ was ignored
        // just before, so the oversize write fails with an error instead of ending the child.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // _exit passes runConvert's status straight out and skips the test framework's exit
        // handlers in the child; the captured streams are dropped.
        std::ostringstream out, err;
        ::_exit(runConvert({"-o", path("new/deeper"), path("title.scr")}, out, err, false));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit: had SIGXFSZ ended the child, WIFEXITED would be false.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitFailed);
    // Neither new nor new/deeper, both made by the run, remains.
    EXPECT_FALSE(fs::exists(path("new")));
}

// The contact sheet of a disk: the PNG decodes to exactly the composition
// the window saves, is byte for byte what the window's save writes for the
// same entries and switches, and its first thumbnail is the screen sampled
// to the scale.
TEST_F(ConverterTest, SheetIsTheWindowsCompositionOfTheDisksEntries)
{
    const auto files = oddDisk();
    write("game.trd", test::trdImage(files));
    // A palette of 0x0F0E0D x (k + 1), so the full-size case can tell it from the default.
    SettingsState settings;
    for (int k = 0; k < kPaletteEntries; ++k)
        setPaletteColorValue(settings.palette, k, static_cast<std::uint32_t>(0x0F0E0D * (k + 1)));
    writeSettingsFile(path("pxw.ini"), settings);
    // The file list's order: sorted ignoring letter case, not stored order.
    const std::vector<std::string> stored = containerEntries(path("game.trd"));
    EntryList list;
    // addAbsent builds the file list's order from the stored names.
    list.addAbsent(stored);
    const std::vector<std::string> entries = list.entries();
    ASSERT_EQ(entries.size(), files.size());
    // The sorted order must differ from the stored one, or the test could not tell the two apart.
    ASSERT_NE(entries, stored);
    std::vector<std::string> failures;
    ConvertOptions options;
    options.inputs = {path("game.trd")};
    // sheetEntries gives the same order as the window's list.
    EXPECT_EQ(sheetEntries(options, failures), entries);
    EXPECT_TRUE(failures.empty());
    // Where the first stored file sits in list order; its cell is the one sampled below.
    const int firstStored = static_cast<int>(std::find(entries.begin(), entries.end(), stored[0]) - entries.begin());
    // Each case gives extra arguments, columns, the divisor --sheet-scale sets (2 by default), and
    // the palette and switches the sheet must be drawn with.
    const struct {
        const char* name;
        std::vector<std::string> options;
        int columns;
        int divisor;
        Palette palette;
        DisplayOptions display;
    } cases[] = {
        {"defaults", {}, 3, 2, defaultPalette(), DisplayOptions{}},
        {"quarter size, one column", {"--sheet-scale", "4"}, 1, 4, defaultPalette(), DisplayOptions{}},
        {"full size, switches and palette",
         {"--sheet-scale", "1", "--inverse", "--no-bright", "--palette", path("pxw.ini")},
         4,
         1,
         settings.palette,
         DisplayOptions{true, false, true}},
        {"mono", {"--mono"}, 64, 2, defaultPalette(), DisplayOptions{false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // --force, so each case replaces the sheet the case before it wrote.
        std::vector<std::string> args = {"--sheet", std::to_string(c.columns), path("game.trd"),
                                         "-o",      path("sheet.png"),         "--force"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome r = run(args);
        ASSERT_EQ(r.status, kExitConverted) << r.err;
        // All seven catalogue entries are counted, the boot and the deleted file included, not
        // only the six screens.
        EXPECT_EQ(r.out, "wrote " + path("sheet.png") + ": 7 entries\n");

        // Composed from entryCells and composeSheet directly, as the window composes it, to
        // compare with what the converter wrote.
        const SheetPicture expected = composeSheet(static_cast<int>(entries.size()), c.columns, c.divisor,
                                                   entryCells(entries, c.palette, c.display, c.divisor));
        const Png png = readPng(path("sheet.png"));
        ASSERT_EQ(png.width, expected.width);
        ASSERT_EQ(png.height, expected.height);
        EXPECT_TRUE(png.bgr == expected.pixels);
        const std::string bytes = contents("sheet.png");
        // The file's bytes must equal sheetPng's, the function the window's save calls, so the
        // encoding matches as well as the pixels.
        EXPECT_TRUE(Bytes(bytes.begin(), bytes.end()) == sheetPng(entries, c.palette, c.display, c.columns, c.divisor));

        // The first stored file's thumbnail: every divisor-th pixel of its screen.
        ExportSource source;
        source.picture = decodeStandardScreen(files[0].data);
        source.palette = c.palette;
        source.options = c.display;
        const Bytes full = bgrPixels(exportPicture(source, 1));
        // The first stored file's cell rectangle for this divisor, position and column count.
        const Rect t = thumbnailRect(sheetImageLayout(c.divisor), firstStored, c.columns);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(t.top + y) * png.width + t.left + x) * 3;
                // Sampling, not averaging: at divisor 2, thumbnail pixel (x, y) must equal
                // full-size pixel (2x, 2y); at divisor 1 the copy is exact.
                const std::size_t from = (static_cast<std::size_t>(y * c.divisor) * kScreenWidth + x * c.divisor) * 3;
                ASSERT_TRUE(std::equal(&png.bgr[at], &png.bgr[at] + 3, &full[from])) << x << "," << y;
            }
    }
}

TEST_F(ConverterTest, SheetOfFoldersFilesAndFailures)
{
    write("pics/one.scr", test::patternScreen(1));
    write("pics/two.scr", test::patternScreen(2));
    write("short.scr", Bytes(100, 1));
    write("broken.trd", Bytes(1000, 0));
    std::vector<std::string> failures;
    ConvertOptions options;
    options.inputs = {path("pics"), path("short.scr"), path("broken.trd")};
    // The folder gives its two screens in order; short.scr stays an entry, shown with a
    // placeholder, while broken.trd cannot be listed and goes to failures.
    EXPECT_EQ(sheetEntries(options, failures),
              (std::vector<std::string>{path("pics/one.scr"), path("pics/two.scr"), path("short.scr")}));
    EXPECT_EQ(failures, std::vector<std::string>{path("broken.trd") + ": Read beyond end of file"});

    // The short file shows its placeholder; the disk that cannot be read
    // is named and makes the status 1, the sheet written all the same.
    const Outcome r = run({"--sheet", "2", path("pics"), path("short.scr"), path("broken.trd"), "-o", path("out.PNG")});
    // out.PNG is accepted despite its upper-case extension; the status is kExitFailed only because
    // of broken.trd.
    EXPECT_EQ(r.status, kExitFailed);
    EXPECT_EQ(r.err, "pixwell-convert: " + path("broken.trd") + ": Read beyond end of file\n");
    const std::vector<std::string> shown = {path("pics/one.scr"), path("pics/two.scr"), path("short.scr")};
    // Three entries in two columns at divisor 2, short.scr's cell included.
    const SheetPicture expected = composeSheet(3, 2, 2, entryCells(shown, defaultPalette(), DisplayOptions{}, 2));
    EXPECT_TRUE(readPng(path("out.PNG")).bgr == expected.pixels);

    // An existing picture is kept without --force; nothing to show fails.
    write("kept.png", Bytes{'k'});
    const Outcome kept = run({"--sheet", "2", path("pics"), "-o", path("kept.png")});
    // Keeping an existing sheet is no failure.
    EXPECT_EQ(kept.status, kExitConverted);
    EXPECT_EQ(kept.err, "pixwell-convert: " + path("kept.png") + ": exists, not replaced (--force replaces it)\n");
    EXPECT_EQ(contents("kept.png"), "k");
    fs::create_directories(path("empty"));
    const Outcome none = run({"--sheet", "2", path("empty"), "-o", path("none.png")});
    EXPECT_EQ(none.status, kExitFailed);
    // An empty folder gives no entries, so the run fails and writes nothing.
    EXPECT_EQ(none.err, "pixwell-convert: " + path("none.png") + ": no entries to show\n");
    EXPECT_FALSE(fs::exists(path("none.png")));
}

TEST_F(ConverterTest, SheetUsageErrors)
{
    write("a.scr", test::patternScreen(1));
    const std::string in = path("a.scr");
    const std::string out = path("s.png");
    // -o must end in .png with something before it, so ".png" alone is refused; -s and -f conflict
    // with --sheet, and --sheet-scale needs --sheet.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--sheet", "0", in, "-o", out}, "option --sheet takes a number from 1 to 64, not '0'"},
        {{"--sheet", "65", in, "-o", out}, "option --sheet takes a number from 1 to 64, not '65'"},
        {{"--sheet", "x", in, "-o", out}, "option --sheet takes a number from 1 to 64, not 'x'"},
        {{"--sheet"}, "option --sheet needs a number"},
        {{"--sheet", "3", in}, "--sheet needs -o FILE.png"},
        {{"--sheet", "3", in, "-o", path("s.gif")},
         "--sheet writes a PNG picture: -o " + path("s.gif") + " must end in .png"},
        {{"--sheet", "3", in, "-o", ".png"}, "--sheet writes a PNG picture: -o .png must end in .png"},
        {{"--sheet", "3", "-o", out}, "no input given"},
        {{"--sheet", "3", in, "-o", out, "--sheet-scale", "3"}, "option --sheet-scale takes 1, 2 or 4, not '3'"},
        {{"--sheet-scale", "2", in}, "--sheet-scale applies to --sheet only"},
        {{"--sheet", "3", in, "-o", out, "-s", "2"},
         "--sheet writes one PNG; -s does not apply (--sheet-scale sets the thumbnail size)"},
        {{"--sheet", "3", in, "-o", out, "-f", "png"},
         "--sheet writes one PNG; -f does not apply (--sheet-scale sets the thumbnail size)"},
        {{"--sheet", "3", in, "-o", out, "--list"}, "--sheet does not go with --list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const Outcome r = run(c.args);
        // Every sheet usage error exits with kExitUsage, prints the --help hint and writes no
        // sheet.
        EXPECT_EQ(r.status, kExitUsage);
        EXPECT_EQ(r.err, "pixwell-convert: " + c.error + "\nTry 'pixwell-convert --help' for more information.\n");
        EXPECT_FALSE(fs::exists(out));
    }
    // --help lists the sheet's form of the command.
    EXPECT_NE(run({"--help"}).out.find("--sheet COLUMNS INPUT... -o FILE.png"), std::string::npos);
}

}  // namespace
}  // namespace pxw
