#pragma once
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool Headless = false;
    int Frames = -1;                 // -1: run until quit
    float FrameDelta = 1.0f / 60.0f; // headless frames use this fixed delta
    std::optional<unsigned> Seed;
    std::string Scene;
    std::string DataDir;
    std::string AssetDir;
    std::string LogFile;
    bool Help = false;
};

struct ParseResult {
    Options Value;
    std::string Error; // empty when parsing succeeded
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

} // namespace App
