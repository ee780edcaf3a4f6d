// Reading a screen from a file of any bytes, as a plain Hobeta entry and as a
// container slice, must never write outside the screen buffer.
#include "core/platform/PlatformError.h"
#include "core/sources/Entry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// One file per process, in a folder of its own so that parallel fuzzing
// jobs do not share it; removed when the process exits.
class InputFile {
public:
    InputFile()
    {
        char folder[] = "/tmp/pxw_fuzz_load_XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        folder_ = folder;
        path_ = folder_ + "/INPUT.$c";
    }
    ~InputFile()
    {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
};

static const std::string& inputPath()
{
    static const InputFile file;
    return file.path();
}

static void load(const std::string& entry)
{
    pxw::ScreenData screen;
    pxw::clearScreen(screen);
    try {
        (void)pxw::readEntryScreen(entry, screen);
    } catch (const pxw::PlatformError&) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    load(inputPath());
    // Offset and size from the first bytes: offsets up to 4095, sizes up to
    // 65535 so that sizes beyond a screen are tried too.
    const unsigned offset = size >= 2 ? (data[0] | data[1] << 8) & 0x0FFF : 0;
    const unsigned length = size >= 4 ? data[2] | data[3] << 8 : 6912;
    load(pxw::containerEntry(inputPath(), "INPUT   ", offset, length));
    return 0;
}
