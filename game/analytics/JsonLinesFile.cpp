/*
 * Appends lines to a size-limited file, opening and closing it on every call so that no descriptor
 * is held in between. Append goes through Open, which has DropTornTail repair the end of the file
 * and report the usable size. That size then decides whether the file is moved aside, and it is
 * also the length to cut back to if the write comes up short. Failures come back as a Result
 * carrying the path and the system's reason.
 */
#include "game/analytics/JsonLinesFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Analytics {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Closes on every path out.
struct Fd {
    // -1 means nothing is held, which is also what a failed open leaves here.
    int Value = -1;
    ~Fd() {
        if (Value >= 0) {
            ::close(Value);
        }
    }
};

// The size of the file once a torn last line (bytes after the last newline) is cut off.
Engine::Result<off_t> DropTornTail(int fd, off_t size, const std::string& path) {
    // An empty file has no last byte, and the read below would ask for offset -1.
    if (size == 0) {
        return Engine::Result<off_t>::Success(off_t{0});
    }
    char last = '\n';
    // One byte settles the usual case, a file that ends in a newline, without scanning.
    if (::pread(fd, &last, 1, size - 1) != 1) {
        return Engine::Result<off_t>::Failure(fmt::format("cannot read {}: {}", path, Reason(errno)));
    }
    if (last == '\n') {
        return Engine::Result<off_t>::Success(size);
    }
    char chunk[4096];
    off_t end = size;
    // 0 means "no newline found yet", as a found one gives at least 1. If it is still 0 at the
    // end, the file held only a torn line and is emptied.
    off_t keep = 0;
    // Searches backwards a chunk at a time. With size 10000 and the last newline at offset 5000,
    // the first pass reads 5904 to 9999 and finds nothing; the second reads 1808 to 5903, finds it
    // at i = 3192 and sets keep to 5001.
    while (end > 0 && keep == 0) {
        const off_t start =
            end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
        const auto want = static_cast<std::size_t>(end - start);
        if (::pread(fd, chunk, want, start) != static_cast<ssize_t>(want)) {
            return Engine::Result<off_t>::Failure(fmt::format("cannot read {}: {}", path, Reason(errno)));
        }
        for (std::size_t i = want; i-- > 0;) {
            if (chunk[i] == '\n') {
                keep = start + static_cast<off_t>(i) + 1;
                break;
            }
        }
        end = start;
    }
    if (::ftruncate(fd, keep) != 0) {
        return Engine::Result<off_t>::Failure(
            fmt::format("cannot cut the torn end of {}: {}", path, Reason(errno)));
    }
    Engine::Log::Warning("{}: cut off a torn last line ({} bytes) left by an earlier run", path, size - keep);
    return Engine::Result<off_t>::Success(keep);
}

Engine::Result<void> Open(const std::string& path, Fd& fd, off_t& size) {
    // Read access is for the tail check. O_APPEND puts each write at the current end, so cutting
    // the tail needs no seek afterwards. The descriptor is stored before any check, so the
    // caller's Fd closes it if a later step fails.
    fd.Value = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd.Value < 0) {
        return Engine::Result<void>::Failure(fmt::format("cannot open {}: {}", path, Reason(errno)));
    }
    struct stat st {};
    if (::fstat(fd.Value, &st) != 0) {
        return Engine::Result<void>::Failure(
            fmt::format("cannot read the size of {}: {}", path, Reason(errno)));
    }
    const Engine::Result<off_t> kept = DropTornTail(fd.Value, st.st_size, path);
    if (!kept) {
        return Engine::Result<void>::Failure(kept.Error());
    }
    size = kept.Value();
    return Engine::Result<void>::Success();
}

} // namespace

std::string RotatedPath(const std::string& path) {
    // "data/analytics.jsonl" has the stem "analytics" and becomes "data/analytics.1.jsonl".
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + ".1" + p.extension().string())).string();
}

JsonLinesFile::JsonLinesFile(std::string path, std::string oldPath, std::size_t maxBytes)
    : _path(std::move(path)), _oldPath(std::move(oldPath)), _maxBytes(maxBytes) {}

Engine::Result<void> JsonLinesFile::Append(std::string_view line) {
    _buffer.assign(line);
    _buffer.push_back('\n');

    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    std::error_code ec;
    // A bare file name has no parent folder, so there is nothing to make.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return Engine::Result<void>::Failure(
                fmt::format("cannot make the folder {}: {}", folder.string(), ec.message()));
        }
    }

    Fd fd;
    off_t size = 0;
    if (Engine::Result<void> opened = Open(_path, fd, size); !opened) {
        return opened;
    }
    // The newline counts too: with a limit of 100 and 90 bytes in the file, a 9-byte line fits
    // exactly, while a 10-byte one moves the file. The `size > 0` test keeps an empty file from
    // replacing the old one.
    if (size > 0 && static_cast<std::size_t>(size) + _buffer.size() > _maxBytes) {
        // After the rename the descriptor still refers to the moved file, so it is closed and the
        // path opened again, which creates the new file.
        if (::rename(_path.c_str(), _oldPath.c_str()) != 0) {
            return Engine::Result<void>::Failure(
                fmt::format("cannot move {} to {}: {}", _path, _oldPath, Reason(errno)));
        }
        ::close(std::exchange(fd.Value, -1));
        // Also refreshes `size`, so a short write is cut back to the new file's length and not the
        // old one's.
        if (Engine::Result<void> opened = Open(_path, fd, size); !opened) {
            return opened;
        }
    }

    const ssize_t written = ::write(fd.Value, _buffer.data(), _buffer.size());
    if (written != static_cast<ssize_t>(_buffer.size())) {
        // A short write sets no errno, so it is reported as a full disk. The value is saved before
        // ftruncate can overwrite it.
        const int error = written < 0 ? errno : ENOSPC;
        // Take a partial line back: the file holds whole lines only.
        if (written > 0) {
            (void)::ftruncate(fd.Value, size);
        }
        return Engine::Result<void>::Failure(fmt::format("cannot write {}: {}", _path, Reason(error)));
    }
    return Engine::Result<void>::Success();
}

} // namespace Analytics
