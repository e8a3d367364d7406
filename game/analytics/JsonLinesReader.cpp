/*
 * Reads a whole file into memory, then splits it at newlines and parses each finished line into a
 * record. Bad lines are counted and do not stop the read, so one damaged line costs only itself.
 * Only a failing open or read makes the result a failure.
 */
#include "game/analytics/JsonLinesReader.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/core.h>
#include <string_view>
#include <unistd.h>

namespace Analytics {

namespace {

bool ParseObject(std::string_view line, Engine::Data::Node& out) {
    Engine::Result<Engine::Data::Node> parsed = Engine::Data::ParseJson(line);
    // Valid JSON of another kind, such as an array or a number, is refused too; `out` is changed
    // only on success.
    if (!parsed || !parsed.Value().IsObject()) {
        return false;
    }
    out = std::move(parsed.Value());
    return true;
}

} // namespace

Engine::Result<JsonLines> ReadJsonLines(const std::string& path) {
    JsonLines out;
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Engine::Result<JsonLines>::Success(std::move(out));
        }
        return Engine::Result<JsonLines>::Failure(
            fmt::format("cannot open {}: {}", path, std::strerror(errno)));
    }
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            return Engine::Result<JsonLines>::Failure(
                fmt::format("cannot read {}: {}", path, std::strerror(error)));
        }
        if (n == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);

    int firstDamaged = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find('\n', start);
        const bool whole = end != std::string::npos;
        // A view into `text`, which must stay unchanged while the loop runs.
        const std::string_view line(text.data() + start, (whole ? end : text.size()) - start);
        start = whole ? end + 1 : text.size();
        if (line.empty()) {
            continue;
        }
        Engine::Data::Node record;
        if (!whole) {
            out.TornLastLine = true; // a line counts once its newline is written, as the writer says
        } else if (ParseObject(line, record)) {
            out.Records.push_back(std::move(record));
        } else {
            firstDamaged = firstDamaged == 0 ? lineNumber : firstDamaged;
            ++out.DamagedLines;
        }
    }
    if (out.TornLastLine || out.DamagedLines > 0) {
        std::string what = out.TornLastLine ? "a torn last line" : "";
        if (out.DamagedLines > 0) {
            what += fmt::format("{}{} damaged line(s) from line {}", what.empty() ? "" : " and ",
                                out.DamagedLines, firstDamaged);
        }
        Engine::Log::Warning("{}: skipped {}", path, what);
    }
    return Engine::Result<JsonLines>::Success(std::move(out));
}

} // namespace Analytics
