// The format table against the files that name its extensions and types by
// hand: the shared MIME description, the desktop entry, the thumbnailer, the
// metainfo, the open dialog's patterns, the usage texts and the documents. A
// new row that one of them leaves out fails here, and so does a document
// whose list of export formats lags behind the program's.
#include "core/convert/ConvertOptions.h"
#include "core/export/Export.h"
#include "core/formats/Formats.h"
#include "core/program/CommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace pxw {
namespace {

std::string sourceFile(const std::string& relative)
{
    std::ifstream in(std::string(PIXWELL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every extension of the table, and every MIME type its rows claim.
std::vector<std::string_view> allExtensions()
{
    std::vector<std::string_view> out;
    for (const PictureFormat* f : pictureFormats())
        out.insert(out.end(), f->extensions.begin(), f->extensions.end());
    for (const ContainerFormat* f : containerFormats())
        out.insert(out.end(), f->extensions.begin(), f->extensions.end());
    return out;
}

// Types of rows Pixwell opens but does not claim on the desktop: a ZIP
// archive mostly holds other things, and a claim would make Pixwell the
// opener of every archive where no default is configured.
const std::set<std::string> kOpenedNotClaimed{"application/zip"};

std::set<std::string> claimedTypes()
{
    std::set<std::string> out;
    for (const PictureFormat* f : pictureFormats())
        out.emplace(f->mimeType);
    for (const ContainerFormat* f : containerFormats()) {
        if (!f->mimeType.empty())
            out.emplace(f->mimeType);
    }
    return out;
}

// The types of a desktop file's "MimeType=" line.
std::set<std::string> mimeTypeLine(const std::string& text)
{
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex("\nMimeType=([^\n]*)")));
    std::set<std::string> out;
    std::stringstream line(m[1].str());
    for (std::string t; std::getline(line, t, ';');) {
        if (!t.empty())
            out.insert(t);
    }
    return out;
}

// True when text names ext in any letter case as a whole extension: not
// followed by a letter, digit or "!" (so ".s" is not ".scr", ".$c" not ".$c!").
bool namesExtension(const std::string& text, std::string_view ext)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t at = lower.find(ext); at != std::string::npos; at = lower.find(ext, at + 1)) {
        const std::size_t end = at + ext.size();
        if (end == lower.size() || !(std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '!'))
            return true;
    }
    return false;
}

// The MIME description: one type of our own per row that claims one, with a
// glob for each of its extensions but ".s" (the name of assembler sources,
// which a viewer must not take over on the desktop), and no other types;
// a base type it does not claim only gains magic that tells its files
// from ours.
TEST(FormatTable, SharedMimeDescriptionDefinesEveryRowsType)
{
    const std::string xml = sourceFile("data/pixwell-mime.xml");
    std::set<std::string> defined;
    const std::regex type("<mime-type type=\"([^\"]+)\">([\\s\\S]*?)</mime-type>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), type); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        const std::string body = (*it)[2].str();
        if (body.find("<comment>") == std::string::npos) {
            EXPECT_EQ(name, "application/x-raw-disk-image");
            EXPECT_EQ(body.find("<glob"), std::string::npos) << name;
            EXPECT_NE(body.find("<magic"), std::string::npos) << name;
            continue;
        }
        defined.insert(name);
        std::set<std::string> globs;
        const std::regex glob("<glob pattern=\"\\*([^\"]+)\"(?: weight=\"[0-9]+\")?/>");
        for (auto g = std::sregex_iterator(body.begin(), body.end(), glob); g != std::sregex_iterator(); ++g)
            globs.insert((*g)[1].str());
        std::set<std::string> expected;
        const auto addRow = [&](std::string_view mime, std::span<const std::string_view> extensions) {
            if (mime != name)
                return;
            for (const std::string_view e : extensions) {
                if (e != ".s")
                    expected.emplace(e);
            }
        };
        for (const PictureFormat* f : pictureFormats())
            addRow(f->mimeType, f->extensions);
        for (const ContainerFormat* f : containerFormats())
            addRow(f->mimeType, f->extensions);
        EXPECT_EQ(globs, expected) << name;
    }
    std::set<std::string> ours;
    for (const std::string& t : claimedTypes()) {
        if (t.find("/x-") != std::string::npos)
            ours.insert(t);
    }
    EXPECT_EQ(defined, ours);
}

// Every row's type but those opened and not claimed, which must be some
// row's (an exception for a type no row has any more is stale).
std::set<std::string> desktopTypes()
{
    std::set<std::string> out;
    for (const std::string& t : claimedTypes()) {
        if (!kOpenedNotClaimed.contains(t))
            out.insert(t);
    }
    return out;
}

TEST(FormatTable, DesktopEntryAndThumbnailerClaimEveryRowsTypeButTheUnclaimed)
{
    for (const std::string& t : kOpenedNotClaimed)
        EXPECT_TRUE(claimedTypes().contains(t)) << t << " is no row's type";
    EXPECT_EQ(mimeTypeLine(sourceFile("data/pixwell.desktop")), desktopTypes());
    EXPECT_EQ(mimeTypeLine(sourceFile("data/pixwell.thumbnailer")), desktopTypes());
}

// The metainfo tells software centres the same types the desktop entry
// claims.
TEST(FormatTable, MetainfoProvidesTheDesktopEntrysTypes)
{
    const std::string xml = sourceFile("data/org.pixwell.Pixwell.metainfo.xml");
    std::set<std::string> provided;
    const std::regex mediatype("<mediatype>([^<]+)</mediatype>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), mediatype); it != std::sregex_iterator(); ++it)
        provided.insert((*it)[1].str());
    EXPECT_EQ(provided, desktopTypes());
}

// An SCL archive without an extension gets its type from its signature, as
// tapes and snapshots do.
TEST(FormatTable, SharedMimeDescriptionKnowsTheSclSignature)
{
    const std::string xml = sourceFile("data/pixwell-mime.xml");
    const ContainerFormat* scl = containerFormatByExtension("a.scl");
    ASSERT_NE(scl, nullptr);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        xml, m, std::regex("<mime-type type=\"" + std::string(scl->mimeType) + "\">([\\s\\S]*?)</mime-type>")));
    const std::string body = m[1].str();
    EXPECT_TRUE(std::regex_search(body, std::regex("<match type=\"string\" offset=\"0\" value=\"SINCLAIR\"/>")))
        << body;
    EXPECT_NE(body.find("<magic priority=\"50\">"), std::string::npos) << body;
}

// The open dialog offers every extension, a Hobeta one first; the usage
// text and the documents name every extension.
TEST(FormatTable, DialogUsageAndDocumentsNameEveryExtension)
{
    const std::string patterns = ";" + openDialogPatterns() + ";";
    EXPECT_EQ(patterns.rfind(";*.$c;", 0), 0u) << patterns;
    const struct {
        const char* what;
        std::string text;
    } documents[] = {
        {"usage", convertUsage()},
        {"pixwell --help", usageText()},
        {"README.md", sourceFile("README.md")},
        {"man/pixwell.1", sourceFile("man/pixwell.1")},
        {"man/pixwell-convert.1", sourceFile("man/pixwell-convert.1")},
    };
    for (const std::string_view e : allExtensions()) {
        EXPECT_NE(patterns.find(";*" + std::string(e) + ";"), std::string::npos) << e;
        for (const auto& d : documents)
            EXPECT_TRUE(namesExtension(d.text, e)) << e << " in " << d.what;
    }
}

// The export formats' names as the documents write them.
std::string formatName(ExportFormat format)
{
    std::string name(formatExtension(format).substr(1));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "JPG" ? "JPEG" : name;
}

// Every sentence that says what the picture is exported as names every
// format the export offers (each filter of the save dialog).
TEST(FormatTable, DocumentsNameEveryExportFormat)
{
    std::set<std::string> formats;
    for (int filter = 1; filter <= 8; ++filter)
        formats.insert(formatName(exportFormat(filter, "picture")));
    EXPECT_EQ(formats, (std::set<std::string>{"BMP", "GIF", "JPEG", "PNG"}));
    const struct {
        const char* what;
        std::string text;
    } documents[] = {
        {"README.md", sourceFile("README.md")},
        {"man/pixwell.1", sourceFile("man/pixwell.1")},
        {"metainfo", sourceFile("data/org.pixwell.Pixwell.metainfo.xml")},
    };
    // To the sentence's end: a full stop before a blank or line end (not the
    // one in "0.32 s"), or the end of an XML element.
    const std::regex sentence("export(s)?\\s+the\\s+picture\\s+as\\s+([\\s\\S]*?)(\\.\\s|<)", std::regex::icase);
    for (const auto& d : documents) {
        std::size_t sentences = 0;
        for (auto it = std::sregex_iterator(d.text.begin(), d.text.end(), sentence); it != std::sregex_iterator();
             ++it, ++sentences) {
            const std::string said = (*it)[2].str();
            for (const std::string& f : formats)
                EXPECT_NE(said.find(f), std::string::npos) << f << " in " << d.what << ": " << said;
        }
        EXPECT_GT(sentences, 0u) << d.what << " says no export format";
    }
}

}  // namespace
}  // namespace pxw
