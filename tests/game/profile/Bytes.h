#pragma once
// Builds byte strings by hand, straight from the format's description, so tests check the writer
// and reader against something other than themselves.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace ProfileTests {

struct Bytes {
    std::vector<std::uint8_t> Data;

    Bytes& U8(std::uint8_t b) {
        Data.push_back(b);
        return *this;
    }
    Bytes& U8s(std::initializer_list<std::uint8_t> bs) {
        Data.insert(Data.end(), bs);
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            Data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    Bytes& I64(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            Data.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        }
        return *this;
    }
    // Length-prefixed string; tests keep names under 128 bytes, so the prefix is one byte.
    Bytes& Str(std::string_view s) {
        Data.push_back(static_cast<std::uint8_t>(s.size()));
        Data.insert(Data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& End() { return U8(11); }
};

} // namespace ProfileTests
