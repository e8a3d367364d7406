/*
 * Captures the calling thread's stack with backtrace, up to 48 frames, and turns it into text,
 * passing each symbol line through Demangle.
 */
#include "engine/core/Stacktrace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>

namespace Engine {
namespace {

// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; demangle the part between '(' and '+'.
std::string Demangle(const char* symbol) {
    std::string line(symbol);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // An entry without a name, such as "app(+0x12)", is kept as it is; "app(_Z3foov+0x12)" goes on
    // and becomes "app(foo()+0x12)".
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) {
        return line;
    }
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    // Plain C names such as main don't demangle, so their line stays unchanged.
    if (status != 0 || !demangled) {
        return line;
    }
    return line.substr(0, open + 1) + demangled.get() + line.substr(plus);
}

} // namespace

std::string CurrentStacktrace(int skip) {
    constexpr int MaxFrames = 48;
    void* frames[MaxFrames];
    const int count = backtrace(frames, MaxFrames);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string out;
    // Frame 0 is this function, so skip = 2 starts at frame 3.
    for (int i = 1 + skip; i < count; ++i) {
        out += "  at ";
        out += symbols ? Demangle(symbols.get()[i]) : std::string("?");
        out += '\n';
    }
    return out;
}

} // namespace Engine
