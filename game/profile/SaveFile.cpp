/*
 * Reads a save file whole within a size limit and replaces it through a temporary file. A write
 * goes to a new file beside the target, is synced, renamed over the target and followed by a
 * directory sync, so an interruption leaves either the old or the new contents under the real
 * name. Failures come back as text in the outcome, with close errors in a field of their own.
 * Temporaries share a name marker, by which leftovers are found and removed later.
 */
#include "game/profile/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fmt/core.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Profile::SaveFile {
namespace {

// Used both to name temporaries and to find stale ones, so the two stay in step.
constexpr const char* TemporaryMarker = ".tmp-";

// Empty unless a test installs a hook, in which case Reached calls it at each step of a write.
std::function<void(Step)>& StepHook() {
    static std::function<void(Step)> hook;
    return hook;
}

void Reached(Step step) {
    if (StepHook()) {
        StepHook()(step);
    }
}

std::string Reason(int error) {
    return std::strerror(error);
}

// A bare file name has no parent path; "." then stands for the current directory.
std::string DirectoryOf(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// A rename changes the directory, so the directory itself has to be synced for the new name to
// survive a power loss.
Engine::Result<void> SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Engine::Result<void>::Failure(fmt::format("cannot open directory {}: {}", dir, Reason(errno)));
    }
    Engine::Result<void> synced = Engine::Result<void>::Success();
    if (::fsync(fd) != 0) {
        synced =
            Engine::Result<void>::Failure(fmt::format("cannot sync directory {}: {}", dir, Reason(errno)));
    }
    ::close(fd);
    return synced;
}

// write may accept fewer bytes than offered. With 300 bytes and a first write of 200, the next
// pass offers the remaining 100 from offset 200. An interrupted call is repeated without moving
// on.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Reason(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ReadOutcome ReadWhole(const std::string& path, std::size_t maxBytes) {
    ReadOutcome out;
    struct stat info {};
    // Only ENOENT counts as absent. Any other stat failure goes on with Exists set, so the caller
    // doesn't mistake an inaccessible file for a first launch.
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        return out;
    }
    out.Exists = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.Error = fmt::format("cannot open the file: {}", Reason(errno));
        return out;
    }
    // Inspects the opened descriptor, so type and size belong to the file being read even if the
    // path was replaced since stat.
    if (::fstat(fd, &info) != 0) {
        out.Error = fmt::format("cannot inspect the file: {}", Reason(errno));
    } else if (!S_ISREG(info.st_mode)) {
        out.Error = "not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        out.Error = fmt::format("the file is too large ({} bytes)", info.st_size);
    } else {
        // The size check has passed, so this allocates at most maxBytes; a file of exactly
        // maxBytes is accepted.
        out.Bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // Ends on an error or on a confirmed end of file. An empty file goes straight to the end
        // check and counts as read, with no bytes.
        while (out.Error.empty()) {
            if (done == out.Bytes.size()) {
                // The file may have grown since fstat; one more byte tells.
                std::uint8_t extra = 0;
                const ssize_t n = ::read(fd, &extra, 1);
                if (n == 0) {
                    out.Read = true;
                    break;
                }
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                out.Error = n < 0 ? fmt::format("cannot read the file: {}", Reason(errno))
                                  : std::string("the file changed while it was read");
                break;
            }
            const ssize_t n = ::read(fd, out.Bytes.data() + done, out.Bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                out.Error = fmt::format("cannot read the file: {}", Reason(errno));
            } else if (n == 0) {
                // If fstat said 400 but the data ends after 300, the buffer is cut to 300 and the
                // next pass runs the end check.
                out.Bytes.resize(done); // shrank since fstat: what was read is the whole file
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
    }
    if (::close(fd) != 0) {
        out.CloseError = Reason(errno);
    }
    // Partial contents are never handed out.
    if (!out.Read) {
        out.Bytes.clear();
    }
    return out;
}

WriteOutcome WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    WriteOutcome out;
    // mkostemp replaces the six X characters in place. Building on the full path keeps the
    // temporary in the target's directory, so the rename stays within one file system.
    std::string pattern = path + TemporaryMarker + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        out.Error = fmt::format("cannot create {}: {}", pattern, Reason(errno));
        return out;
    }
    const std::string temporary = pattern;
    // mkostemp creates the file private; the profile is an ordinary file.
    bool ok = ::fchmod(fd, 0644) == 0;
    if (!ok) {
        out.Error = fmt::format("cannot set the mode of {}: {}", temporary, Reason(errno));
    }
    if (ok) {
        std::string error;
        ok = WriteAll(fd, bytes, error);
        if (!ok) {
            out.Error = fmt::format("cannot write {}: {}", temporary, error);
        }
    }
    if (ok) {
        Reached(Step::TemporaryWritten);
        // Synced before the rename; otherwise a power loss could leave the real name pointing at
        // data that never reached the disk.
        ok = ::fsync(fd) == 0;
        if (!ok) {
            out.Error = fmt::format("cannot sync {}: {}", temporary, Reason(errno));
        }
    }
    // The descriptor is closed in every case, but a close error is reported only if nothing failed
    // earlier.
    if (::close(fd) != 0 && ok) {
        out.CloseError = Reason(errno);
        ok = false;
    }
    // The target has not been touched yet, so giving up only means removing the temporary.
    if (!ok) {
        ::unlink(temporary.c_str());
        return out;
    }
    Reached(Step::TemporarySynced);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        out.Error = fmt::format("cannot replace {}: {}", path, Reason(errno));
        ::unlink(temporary.c_str());
        return out;
    }
    Reached(Step::Renamed);
    // A failure here is reported although the new contents are already in place under the real
    // name.
    if (const Engine::Result<void> synced = SyncDirectory(DirectoryOf(path)); !synced) {
        out.Error = synced.Error();
    }
    return out;
}

// An earlier kept file under the same name is replaced, as rename does.
Engine::Result<void> KeepAside(const std::string& path, const std::string& keptPath) {
    if (::rename(path.c_str(), keptPath.c_str()) != 0) {
        return Engine::Result<void>::Failure(Reason(errno));
    }
    return SyncDirectory(DirectoryOf(path));
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    // For PlayerData.dat the prefix is "PlayerData.dat.tmp-", which matches neither the save
    // itself nor the copy kept as .bad.
    const std::string prefix = file.filename().string() + TemporaryMarker;
    std::error_code ec;
    std::filesystem::directory_iterator it(DirectoryOf(path), ec);
    // The error_code forms end the loop instead of throwing, so a directory that doesn't exist yet
    // simply means nothing to remove.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

// Passing an empty function turns the hook off again.
void SetStepHookForTests(std::function<void(Step)> hook) {
    StepHook() = std::move(hook);
}

} // namespace Profile::SaveFile
