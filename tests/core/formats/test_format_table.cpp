// The format table against the files that name its extensions and types by
// hand: the shared MIME description, the desktop entry, the thumbnailer, the
// open dialog's patterns, pixwell-convert's usage text and the documents. A
// new row that one of them leaves out fails here.
#include "core/convert/ConvertOptions.h"
#include "core/formats/Formats.h"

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
// which a viewer must not take over on the desktop), and no other types.
TEST(FormatTable, SharedMimeDescriptionDefinesEveryRowsType)
{
    const std::string xml = sourceFile("data/pixwell-mime.xml");
    std::set<std::string> defined;
    const std::regex type("<mime-type type=\"([^\"]+)\">([\\s\\S]*?)</mime-type>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), type); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        const std::string body = (*it)[2].str();
        defined.insert(name);
        std::set<std::string> globs;
        const std::regex glob("<glob pattern=\"\\*([^\"]+)\"/>");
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

TEST(FormatTable, DesktopEntryAndThumbnailerClaimEveryRowsType)
{
    EXPECT_EQ(mimeTypeLine(sourceFile("data/pixwell.desktop")), claimedTypes());
    EXPECT_EQ(mimeTypeLine(sourceFile("data/pixwell.thumbnailer")), claimedTypes());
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

}  // namespace
}  // namespace pxw
