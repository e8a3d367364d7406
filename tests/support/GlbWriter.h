#pragma once
// Writes small binary glTF files for tests: data lists go into the one binary chunk, each behind
// its own buffer view and accessor; the rest of the JSON is given as text, section by section, so
// a test can write exactly the (broken) file it needs.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

class GlbWriter {
public:
    static constexpr int Byte = 5120, UByte = 5121, Short = 5122, UShort = 5123, UInt = 5125, Float = 5126;

    // Appends the values as `componentType` elements of `type` ("SCALAR", "VEC3", "MAT4", ...);
    // returns the accessor's index. `extra` joins the accessor's JSON (e.g. "\"normalized\": true").
    template <typename T>
    int Accessor(std::initializer_list<T> values, int componentType, const std::string& type,
                 const std::string& extra = "") {
        return Accessor(std::vector<T>(values), componentType, type, extra);
    }
    template <typename T>
    int Accessor(const std::vector<T>& values, int componentType, const std::string& type,
                 const std::string& extra = "") {
        while (_bin.size() % 4 != 0) {
            _bin.push_back(0);
        }
        const std::size_t offset = _bin.size();
        const std::size_t bytes = values.size() * sizeof(T);
        _bin.resize(offset + bytes);
        std::memcpy(_bin.data() + offset, values.data(), bytes);
        const int view = static_cast<int>(_views.size());
        _views.push_back("{\"buffer\": 0, \"byteOffset\": " + std::to_string(offset) +
                         ", \"byteLength\": " + std::to_string(bytes) + "}");
        const int per = type == "SCALAR" ? 1
                        : type == "VEC2" ? 2
                        : type == "VEC3" ? 3
                        : type == "VEC4" ? 4
                                         : 16;
        _accessors.push_back("{\"bufferView\": " + std::to_string(view) +
                             ", \"componentType\": " + std::to_string(componentType) +
                             ", \"count\": " + std::to_string(values.size() / static_cast<std::size_t>(per)) +
                             ", \"type\": \"" + type + "\"" + (extra.empty() ? "" : ", " + extra) + "}");
        return static_cast<int>(_accessors.size()) - 1;
    }

    // A top-level section: Set("meshes", "[...]").
    GlbWriter& Set(const std::string& name, const std::string& json) {
        _sections.emplace_back(name, json);
        return *this;
    }

    std::string Json() const {
        std::string json = "{\"asset\": {\"version\": \"2.0\"}";
        if (!_bin.empty()) {
            json += ", \"buffers\": [{\"byteLength\": " + std::to_string(_bin.size()) + "}]";
            json += ", \"bufferViews\": [" + Join(_views) + "]";
            json += ", \"accessors\": [" + Join(_accessors) + "]";
        }
        for (const auto& [name, text] : _sections) {
            json += ", \"" + name + "\": " + text;
        }
        return json + "}";
    }

    std::string Build() const { return Pack(Json(), _bin); }

    // The container around any JSON text and binary chunk.
    static std::string Pack(std::string json, std::vector<std::uint8_t> bin) {
        while (json.size() % 4 != 0) {
            json.push_back(' ');
        }
        while (bin.size() % 4 != 0) {
            bin.push_back(0);
        }
        std::string out;
        const auto word = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        out.append("glTF");
        word(2);
        word(static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
        word(static_cast<std::uint32_t>(json.size()));
        word(0x4E4F534Au);
        out += json;
        if (!bin.empty()) {
            word(static_cast<std::uint32_t>(bin.size()));
            word(0x004E4942u);
            out.append(reinterpret_cast<const char*>(bin.data()), bin.size());
        }
        return out;
    }

    const std::vector<std::uint8_t>& Bin() const { return _bin; }

private:
    static std::string Join(const std::vector<std::string>& items) {
        std::string out;
        for (const std::string& item : items) {
            out += (out.empty() ? "" : ", ") + item;
        }
        return out;
    }

    std::vector<std::uint8_t> _bin;
    std::vector<std::string> _views;
    std::vector<std::string> _accessors;
    std::vector<std::pair<std::string, std::string>> _sections;
};

} // namespace Testing
