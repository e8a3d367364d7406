/*
 * Sends each log line to the console, an optional file and every live capture. Log::Write is the
 * one path to all three: the console has its own switch and minimum level, while the file and the
 * captures take every line. The sinks and settings sit in one shared state, built on first use.
 * Captures join it in their constructor and leave it in their destructor.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> Console;
    std::shared_ptr<spdlog::logger> File;
    bool ConsoleEnabled = true;
    LogLevel ConsoleLevel = LogLevel::Info;
    // Not owned: each capture adds and removes itself, so no pointer here outlives its capture.
    std::vector<LogCapture*> Captures;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        s.Console = std::make_shared<spdlog::logger>("console",
                                                     std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s.Console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // The logger lets every level through, so ConsoleLevel in Write is the only filter.
        s.Console->set_level(spdlog::level::trace);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.ConsoleEnabled && level >= s.ConsoleLevel) {
        // The text goes in as an argument, so braces in it are not read as a format.
        s.Console->log(ToSpd(level), "{}", text);
    }
    if (s.File) {
        s.File->log(ToSpd(level), "{}", text);
        // Info lines may wait in the buffer; a warning or error pushes them out with it, so they
        // survive a crash soon after.
        if (level >= LogLevel::Warning) {
            s.File->flush();
        }
    }
    for (LogCapture* capture : s.Captures) {
        capture->_lines.push_back({level, std::string(text)});
    }
}

void SetConsoleEnabled(bool enabled) {
    State().ConsoleEnabled = enabled;
}
void SetConsoleLevel(LogLevel minimum) {
    State().ConsoleLevel = minimum;
}

bool SetFile(const std::string& path) {
    LogState& s = State();
    if (s.File) {
        s.File->flush();
        s.File.reset();
    }
    if (path.empty()) {
        return true;
    }
    try {
        s.File = std::make_shared<spdlog::logger>("file",
                                                  std::make_shared<spdlog::sinks::basic_file_sink_st>(path));
        s.File->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.File->set_level(spdlog::level::trace);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        // The old file is closed and File is still null here, so this warning reaches only the
        // console and the captures.
        Write(LogLevel::Warning, fmt::format("Log:: can't open log file {}: {}", path, e.what()));
        return false;
    }
}

} // namespace Log

LogCapture::LogCapture() {
    State().Captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().Captures;
    // Removal is by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& line : _lines) {
        if (line.Level == level) {
            out.push_back(line.Text);
        }
    }
    return out;
}

// Case-sensitive; an empty fragment matches any line of that level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& line) {
        return line.Level == level && line.Text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
                                          [&](const LogLine& line) { return line.Level == level; }));
}

} // namespace Engine
