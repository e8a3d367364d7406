#pragma once
// An append-only file of JSON lines that stays readable whatever happens to the process: each line
// goes out whole in one write, straight to the system (nothing is buffered here), so a crash
// leaves at most one torn last line. Appending first drops such a torn tail, so later lines never
// glue onto it. The file never grows past `maxBytes`: a line that would take it over moves the
// file to its old name (replacing the older one) and starts a new one. POSIX.
#include "engine/core/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Analytics {

class JsonLinesFile {
public:
    static constexpr std::size_t DefaultMaxBytes = std::size_t{1} << 20;

    // `oldPath` receives the file when it is full.
    JsonLinesFile(std::string path, std::string oldPath, std::size_t maxBytes = DefaultMaxBytes);

    // Appends `line` (one JSON value, no newline of its own) and its newline. The folder is made
    // when missing. A failed or short write is taken back, so the file keeps only whole lines.
    Engine::Result<void> Append(std::string_view line);

    const std::string& Path() const { return _path; }
    const std::string& OldPath() const { return _oldPath; }

private:
    std::string _path;
    std::string _oldPath;
    std::size_t _maxBytes;
    std::string _buffer; // line + newline, for the one write
};

// "<folder>/<stem>.1<extension>": where a full "<folder>/<stem><extension>" goes.
std::string RotatedPath(const std::string& path);

} // namespace Analytics
