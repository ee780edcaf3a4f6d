// The error texts that name a file: "NAME: message" once, never twice, and
// the two wordings of a container without screens.
#include "core/platform/PlatformError.h"

#include <gtest/gtest.h>

namespace pxw {
namespace {

TEST(PlatformError, AnErrorOfAFileNamesItOnce)
{
    const struct {
        const char* name;
        const char* message;
        const char* shown;
    } cases[] = {
        {"C.scr", "File not found", "C.scr: File not found"},
        {"/home/me/.config/pixwell/pxw.ini", "Disk full", "/home/me/.config/pixwell/pxw.ini: Disk full"},
        // A stored name's trailing blanks are left out.
        {"DISK.TRD/SCREEN  ", "Read beyond end of file", "DISK.TRD/SCREEN: Read beyond end of file"},
        // A message that names the file already keeps its own words.
        {"game.tzx", "Cannot read game.tzx: more than 65536 tape blocks",
         "Cannot read game.tzx: more than 65536 tape blocks"},
        {"C.scr", "C.scr: File not found", "C.scr: File not found"},
        {"Bad.mlt", "bad.mlt is not a multicolour picture: 12000 bytes, expected 12288",
         "bad.mlt is not a multicolour picture: 12000 bytes, expected 12288"},  // the listed spelling
        {"pic.mlt", "pic.mlt is not a multicolour picture: 12000 bytes, expected 12288",
         "pic.mlt is not a multicolour picture: 12000 bytes, expected 12288"},
        // A name that is only a part of the message's words is no naming.
        {"e", "File not found", "e: File not found"},
        {"C.sc", "Cannot read C.scr: damaged", "C.sc: Cannot read C.scr: damaged"},
        {"/x/pxw.ini", "Cannot create file /x/pxw.ini", "Cannot create file /x/pxw.ini"},
        // Nothing to name: the message alone.
        {"", "File not found", "File not found"},
        {"   ", "File not found", "File not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(PlatformError::ofFile(c.name, c.message).what(), c.shown);
        // Naming it again changes nothing.
        EXPECT_STREQ(PlatformError::ofFile(c.name, PlatformError::ofFile(c.name, c.message).what()).what(), c.shown);
    }
}

TEST(PlatformError, AContainerWithoutScreensIsWordedForEachProgram)
{
    const NoScreensError none("slideshow.scl");
    EXPECT_STREQ(none.what(), "No screens in slideshow.scl");
    EXPECT_EQ(none.name(), "slideshow.scl");
    const PlatformError& asPlatformError = none;  // caught where any failure is
    EXPECT_STREQ(asPlatformError.what(), "No screens in slideshow.scl");
    EXPECT_STREQ(PlatformError::holdsNoScreens(none.name()).what(), "slideshow.scl holds no screens");
}

}  // namespace
}  // namespace pxw
