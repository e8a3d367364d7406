// profile: shows a player profile file as JSON and writes one from JSON, for testers and support.
//   profile show FILE          prints every field as JSON
//   profile write FILE < JSON  writes a valid file; fields not given keep new-record values
// Bad input gets a one-line reason on stderr and exit code 2, and no file is written.
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/SaveFile.h"
#include "tools/profile/ProfileJson.h"

#include <algorithm>
#include <cstdio>
#include <fmt/core.h>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr int BadInput = 2;
constexpr int WriteFailed = 1;

int Fail(int code, std::string message) {
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::fprintf(stderr, "profile: %s\n", message.c_str());
    return code;
}

int Show(const std::string& path) {
    const auto file = Profile::SaveFile::ReadWhole(path, Profile::PlayerDataFormat::MaxFileBytes);
    if (!file.Exists) {
        return Fail(BadInput, fmt::format("{}: no such file", path));
    }
    if (!file.Read) {
        return Fail(BadInput, fmt::format("{}: {}", path, file.Error));
    }
    const auto record = Profile::PlayerDataFormat::Read(file.Bytes);
    if (!record.Ok()) {
        return Fail(BadInput, fmt::format("{}: {}", path, record.Error()));
    }
    std::cout << ProfileTool::ToJson(record.Value()).dump(2) << '\n';
    return 0;
}

int Write(const std::string& path) {
    std::ostringstream input;
    input << std::cin.rdbuf();
    const std::string text = std::move(input).str();
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return Fail(BadInput, "the input is not valid JSON");
    }
    const auto record = ProfileTool::FromJson(json);
    if (!record.Ok()) {
        return Fail(BadInput, record.Error());
    }
    const auto bytes = Profile::PlayerDataFormat::Write(record.Value());
    const auto out = Profile::SaveFile::WriteAtomically(path, bytes);
    if (!out.Ok()) {
        return Fail(WriteFailed, out.Error.empty() ? out.CloseError : out.Error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: profile show FILE | profile write FILE < JSON";
    if (argc != 3) {
        return Fail(BadInput, usage);
    }
    const std::string command = argv[1];
    if (command == "show") {
        return Show(argv[2]);
    }
    if (command == "write") {
        return Write(argv[2]);
    }
    return Fail(BadInput, fmt::format("unknown command \"{}\"; {}", command, usage));
}
