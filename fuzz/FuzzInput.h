// A fuzz input read as a few choices and numbers followed by the bytes that
// are the data, so that one input can drive every path of a target. Past the
// end of the input every choice reads as zero.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next count bytes (at most 8) as an unsigned number, first byte lowest.
    std::uint64_t bytes(int count)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < count && pos_ < size_; ++i)
            value |= static_cast<std::uint64_t>(data_[pos_++]) << (8 * i);
        return value;
    }

    // A number in lo..hi, from as many bytes as the range needs.
    std::int64_t inRange(std::int64_t lo, std::int64_t hi)
    {
        const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
        int count = 0;
        for (std::uint64_t s = span; s != 0; s >>= 8)
            ++count;
        std::uint64_t value = bytes(count);
        if (span != UINT64_MAX)
            value %= span + 1;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + value);
    }

    bool flag() { return (bytes(1) & 1) != 0; }

    // The next count bytes (fewer at the end of the input) as a text.
    std::string text(std::size_t count)
    {
        count = std::min(count, size_ - pos_);
        std::string out(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return out;
    }

    // Everything not read yet.
    std::span<const std::uint8_t> rest()
    {
        const std::span<const std::uint8_t> out(data_ + pos_, size_ - pos_);
        pos_ = size_;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
