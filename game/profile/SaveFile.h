#pragma once
// Whole-file reads and crash-safe replacement of small files (POSIX). A replaced file is written
// to a temporary file in the same directory, synced, renamed over the old one, and the directory
// is synced: a crash at any point leaves either the old or the new file whole.
#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Profile::SaveFile {

struct ReadOutcome {
    bool Exists = false;
    bool Read = false; // Bytes holds the whole file
    std::vector<std::uint8_t> Bytes;
    std::string Error;      // why it could not be read
    std::string CloseError; // closing failed after the read
};

// Files above `maxBytes` are refused without reading them.
ReadOutcome ReadWhole(const std::string& path, std::size_t maxBytes);

struct WriteOutcome {
    std::string Error;      // creating, writing, syncing or renaming failed; the old file is intact
    std::string CloseError; // closing the temporary file failed; the old file is intact
    bool Ok() const { return Error.empty() && CloseError.empty(); }
};

WriteOutcome WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Renames `path` to `keptPath` (replacing an older one) and syncs the directory.
Engine::Result<void> KeepAside(const std::string& path, const std::string& keptPath);

// Removes temporary files a crash left behind next to `path`.
void RemoveStaleTemporaries(const std::string& path);

// Points inside WriteAtomically where tests simulate a crash (the hook may end the process).
enum class Step { TemporaryWritten, TemporarySynced, Renamed };
void SetStepHookForTests(std::function<void(Step)> hook);

} // namespace Profile::SaveFile
