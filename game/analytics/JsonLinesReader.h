#pragma once
// Reads a JSON-lines file back (tests, tools). A line counts once its newline is written: a last
// line without one is torn (what a crash mid-write leaves) and skipped, as is a whole line that is
// not a JSON object (damage). Each read reports
// what it skipped once, as one warning naming the file.
#include "engine/core/Result.h"
#include "engine/data/Node.h"

#include <string>
#include <vector>

namespace Analytics {

struct JsonLines {
    std::vector<Engine::Data::Node> Records; // one object per whole line, in file order
    bool TornLastLine = false;               // the last line was cut short and skipped
    int DamagedLines = 0;                    // other lines skipped
};

// A missing file reads as empty; an unreadable one fails.
Engine::Result<JsonLines> ReadJsonLines(const std::string& path);

} // namespace Analytics
