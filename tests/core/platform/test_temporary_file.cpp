// Temporary file names, the writer they name, and when a leftover is stale.
#include "core/platform/TemporaryFile.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace pxw {
namespace {

// Each name is five characters, then the decimal id of this process, one separator, sixteen random
// digits and four more characters. The third folder, 300 bytes long, shows that the folder does
// not change the name's own length.
TEST(TemporaryFile, NamesCarryThisProcessAndAFixedLength)
{
    const std::string self = std::to_string(::getpid());
    std::set<std::string> seen;
    for (const std::string& folder : {std::string(), std::string("/some/folder/"), std::string(300, 'f') + "/"}) {
        SCOPED_TRACE(folder);
        const std::string path = temporaryFileName(folder);
        ASSERT_TRUE(path.starts_with(folder));
        const std::string name = path.substr(folder.size());
        // For a process id of 1234 the expected length is 5 + 4 + 1 + 16 + 4 = 30.
        EXPECT_EQ(name.size(), 5 + self.size() + 1 + 16 + 4) << name;
        // 36 leaves room for an id of ten digits: 5 + 10 + 1 + 16 + 4 = 36.
        EXPECT_LE(name.size(), 36u);
        EXPECT_EQ(temporaryFileWriter(name), ::getpid()) << name;
        seen.insert(name);
    }
    // A set of size 3 means the three calls gave three different names after their folders.
    EXPECT_EQ(seen.size(), 3u);  // random digits differ from call to call
}

// temporaryFileWriter returns the process id written in a name. It returns 0 for the form with no
// id, and nullopt for a name it did not make.
TEST(TemporaryFile, WriterOfAName)
{
    struct Case {
        const char* name;
        std::optional<pid_t> writer;
    };
    // The id must be decimal with no leading zero and lie from 1 to 2147483647. The random part
    // must be exactly sixteen lower-case hex digits, followed by .tmp and nothing after it.
    const Case cases[] = {
        {".pxw-1234-0123456789abcdef.tmp", 1234},
        {".pxw-1-ffffffffffffffff.tmp", 1},
        {".pxw-2147483647-0000000000000000.tmp", 2147483647},
        {".pxw-0123456789abcdef.tmp", 0},  // the form without a process id
        // Not ours: other digits, lengths, letter case or ids.
        {".pxw-2147483648-0000000000000000.tmp", std::nullopt},
        {".pxw-99999999999-0000000000000000.tmp", std::nullopt},
        {".pxw-0-0123456789abcdef.tmp", std::nullopt},
        {".pxw-01-0123456789abcdef.tmp", std::nullopt},
        {".pxw--0123456789abcdef.tmp", std::nullopt},
        {".pxw--1-0123456789abcdef.tmp", std::nullopt},
        {".pxw-12a-0123456789abcdef.tmp", std::nullopt},
        {".pxw-12_0123456789abcdef.tmp", std::nullopt},
        {".pxw-12-0123456789ABCDEF.tmp", std::nullopt},
        {".pxw-12-0123456789abcde.tmp", std::nullopt},
        {".pxw-12-0123456789abcdefa.tmp", std::nullopt},
        {".pxw-12-0123456789abcdef.tmp~", std::nullopt},
        {".pxw-12-0123456789abcdef.TMP", std::nullopt},
        {"pxw-12-0123456789abcdef.tmp", std::nullopt},
        {".PXW-12-0123456789abcdef.tmp", std::nullopt},
        {".pxw-.tmp", std::nullopt},
        {".pxw-", std::nullopt},
        {"pxw.ini.Ab12Cd", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(temporaryFileWriter(k.name), k.writer);
    }
}

TEST(TemporaryFile, StaleWhenTheWriterIsGoneOrTheFileIsOld)
{
    // The child exits at once. After waitpid has reaped it, its id names no running process, which
    // gives a real dead writer to test against.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    // Reaping removes the zombie, so the id no longer refers to any process at all.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const pid_t dead = child;

    struct Case {
        const char* name;
        pid_t writer;
        std::time_t age;
        bool stale;
    };
    // A dead writer's file becomes stale once its age reaches kDeadWriterGrace. A file whose
    // writer still runs (this process, or pid 1), or whose name holds no writer, becomes stale
    // only at kAbandonedTemporaryAge. A negative age from a dead writer is not stale.
    const Case cases[] = {
        {"dead writer, past the grace", dead, kDeadWriterGrace, true},
        {"dead writer, within the grace", dead, kDeadWriterGrace - 1, false},
        {"dead writer, just written", dead, 0, false},
        {"this process", ::getpid(), kAbandonedTemporaryAge - 1, false},
        {"this process, a day old", ::getpid(), kAbandonedTemporaryAge, true},
        {"init, which always runs", 1, kDeadWriterGrace * 10, false},
        {"init, a day old", 1, kAbandonedTemporaryAge, true},
        {"no writer in the name", 0, kAbandonedTemporaryAge - 1, false},
        {"no writer in the name, a day old", 0, kAbandonedTemporaryAge, true},
        {"written in the future", dead, -kAbandonedTemporaryAge, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(isStaleTemporaryFile(k.writer, k.age), k.stale);
    }
}

}  // namespace
}  // namespace pxw
