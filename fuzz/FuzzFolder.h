// A folder of its own for each fuzzing process, so that parallel jobs never
// share files; emptied and removed when the process exits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& tag)
    {
        std::string pattern = "/tmp/pxw_fuzz_" + tag + "_XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern + "/";
    }
    ~FuzzFolder()
    {
        clear();
        ::rmdir(path_.c_str());
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // The folder's path, ending in "/".
    const std::string& path() const { return path_; }

    // Writes bytes to the file name in the folder and returns its path.
    std::string write(const std::string& name, std::span<const std::uint8_t> bytes)
    {
        const std::string file = path_ + name;
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f)
            std::abort();
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
            std::abort();
        if (std::fclose(f) != 0)
            std::abort();
        written_.push_back(file);
        return file;
    }

    // Removes every file written so far.
    void clear()
    {
        for (const std::string& file : written_)
            ::unlink(file.c_str());
        written_.clear();
    }

private:
    std::string path_;
    std::vector<std::string> written_;
};
