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

#include <algorithm>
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

// The words of a manual page's DESCRIPTION, its font escapes and escaped
// hyphens made plain.
std::string manDescription(const std::string& page)
{
    const std::string text = sourceFile(page);
    const std::size_t from = text.find(".SH DESCRIPTION");
    EXPECT_NE(from, std::string::npos) << page << " has no DESCRIPTION";
    const std::size_t to = text.find("\n.SH ", from + 1);
    std::string section = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    section = std::regex_replace(section, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(section, std::regex(R"(\\-)"), "-");
}

// The rows of README's picture tables (those whose heading starts
// "| Picture |"), each as its cells.
std::vector<std::vector<std::string>> readmePictureTable()
{
    std::vector<std::vector<std::string>> rows;
    std::stringstream readme(sourceFile("README.md"));
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (!line.starts_with("|")) {
            inTable = false;
            continue;
        }
        if (line.starts_with("| Picture |")) {
            inTable = true;
            continue;
        }
        if (!inTable || line.starts_with("|---"))
            continue;
        std::vector<std::string> cells;
        std::stringstream cellText(line.substr(1));
        for (std::string cell; std::getline(cellText, cell, '|');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

bool namesNumber(const std::string& text, std::size_t number)
{
    return std::regex_search(text, std::regex("(^|[^0-9])" + std::to_string(number) + "([^0-9]|$)"));
}

// Where a picture row is missing from a place that names formats, each gap
// said as "data/pixwell.desktop MimeType lacks image/x-zx-spectrum-border".
std::vector<std::string> gapsOf(const PictureFormat& row)
{
    std::vector<std::string> gaps;
    const auto gap = [&gaps](const std::string& text) { gaps.push_back(text); };
    const std::string type(row.mimeType);

    // The MIME description defines its type with a glob for each extension
    // but ".s" (see SharedMimeDescriptionDefinesEveryRowsType).
    const std::string xml = sourceFile("data/pixwell-mime.xml");
    std::smatch defined;
    if (!std::regex_search(xml, defined, std::regex("<mime-type type=\"" + type + "\">([\\s\\S]*?)</mime-type>"))) {
        gap("data/pixwell-mime.xml lacks " + type);
    } else {
        for (const std::string_view e : row.extensions) {
            if (e != ".s" && defined[1].str().find("<glob pattern=\"*" + std::string(e) + "\"") == std::string::npos)
                gap("data/pixwell-mime.xml's " + type + " lacks the glob *" + std::string(e));
        }
    }
    const struct {
        const char* what;
        std::set<std::string> types;
    } typeLists[] = {
        {"data/pixwell.desktop MimeType", mimeTypeLine(sourceFile("data/pixwell.desktop"))},
        {"data/pixwell.thumbnailer MimeType", mimeTypeLine(sourceFile("data/pixwell.thumbnailer"))},
        {"data/org.pixwell.Pixwell.metainfo.xml's mediatypes", [] {
             const std::string metainfo = sourceFile("data/org.pixwell.Pixwell.metainfo.xml");
             std::set<std::string> out;
             const std::regex mediatype("<mediatype>([^<]+)</mediatype>");
             for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), mediatype);
                  it != std::sregex_iterator(); ++it)
                 out.insert((*it)[1].str());
             return out;
         }()},
    };
    for (const auto& list : typeLists) {
        if (!kOpenedNotClaimed.contains(type) && !list.types.contains(type))
            gap(std::string(list.what) + " lacks " + type);
    }

    // The extensions, and for a row without any its size.
    const std::string patterns = ";" + openDialogPatterns() + ";";
    const struct {
        const char* what;
        std::string text;
    } texts[] = {
        {"pixwell --help", usageText()},
        {"pixwell-convert --help", convertUsage()},
        {"man/pixwell.1's DESCRIPTION", manDescription("man/pixwell.1")},
        {"man/pixwell-convert.1's DESCRIPTION", manDescription("man/pixwell-convert.1")},
    };
    for (const std::string_view e : row.extensions) {
        if (patterns.find(";*" + std::string(e) + ";") == std::string::npos)
            gap("the open dialog's patterns lack *" + std::string(e));
        for (const auto& t : texts) {
            if (!namesExtension(t.text, e))
                gap(std::string(t.what) + " lacks " + std::string(e));
        }
    }
    if (row.extensions.empty()) {
        for (const auto& t : texts) {
            const bool listsNoSizes = std::string_view(t.what) == "pixwell --help";
            if (!listsNoSizes && !namesNumber(t.text, row.exactBytes))
                gap(std::string(t.what) + " lacks " + std::to_string(row.exactBytes) + " bytes (" +
                    std::string(row.name) + ")");
        }
    }

    // README's table: a line naming each extension (the standard screen's
    // for a row without its own) and, for a row of an exact size, one naming
    // them with that size.
    const auto table = readmePictureTable();
    std::span<const std::string_view> extensions = row.extensions;
    if (extensions.empty())
        extensions = standardScreenFormat().extensions.first(1);
    const auto names = [&extensions](const std::vector<std::string>& cells) {
        return cells.size() > 2 && std::all_of(extensions.begin(), extensions.end(), [&cells](std::string_view e) {
                   return namesExtension(cells[1], e);
               });
    };
    for (const std::string_view e : extensions) {
        if (std::none_of(table.begin(), table.end(), [e](const auto& cells) {
                return cells.size() > 1 && namesExtension(cells[1], e);
            }))
            gap("README.md's table lacks " + std::string(e));
    }
    if (row.exactBytes != 0 && std::none_of(table.begin(), table.end(), [&](const auto& cells) {
            return names(cells) && namesNumber(cells[2], row.exactBytes);
        }))
        gap("README.md's table has no line of " + std::string(row.name) + " (" + std::string(extensions.front()) +
            ", " + std::to_string(row.exactBytes) + " bytes)");
    return gaps;
}

// Every place that names formats by hand names every picture row: its type
// in the data files, its extensions in the open dialog, the usage texts,
// the manual pages' descriptions and README's table (with its size there).
TEST(FormatTable, EveryPlaceNamesEveryPictureRow)
{
    for (const PictureFormat* row : pictureFormats()) {
        for (const std::string& gap : gapsOf(*row))
            ADD_FAILURE() << gap;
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
