// analytics: counts the events of an analytics file, for testers and support.
//   analytics FILE   prints "<event> <count>" per event name, in the order they first appear
// A torn last line (what a crash mid-write leaves) is reported and skipped; a damaged line, a
// missing or unreadable file gets a one-line reason on stderr and exit code 2.
#include "engine/core/Log.h"
#include "game/analytics/JsonLinesReader.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int BadInput = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "analytics: %s\n", message.c_str());
    return BadInput;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return Fail("usage: analytics FILE");
    }
    const std::string path = argv[1];
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr) {
        return Fail(path + ": no such file");
    }
    std::fclose(probe);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning); // the reader's warning goes to the console
    const auto read = Analytics::ReadJsonLines(path);
    if (!read) {
        return Fail(read.Error());
    }
    if (read.Value().DamagedLines > 0) {
        return Fail(path + ": " + std::to_string(read.Value().DamagedLines) + " damaged line(s)");
    }
    std::vector<std::pair<std::string, int>> counts;
    for (const Engine::Data::Node& record : read.Value().Records) {
        const Engine::Data::Node* event = record.Get("event");
        const std::string name = event != nullptr && event->Type == Engine::Data::Node::Kind::String
                                     ? event->String
                                     : std::string("(no event)");
        auto it = counts.begin();
        while (it != counts.end() && it->first != name) {
            ++it;
        }
        if (it == counts.end()) {
            counts.emplace_back(name, 1);
        } else {
            ++it->second;
        }
    }
    for (const auto& [name, count] : counts) {
        std::printf("%s %d\n", name.c_str(), count);
    }
    return 0;
}
