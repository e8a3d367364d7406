#pragma once
#include <string>

namespace Engine {

// The calling thread's stack, one frame per line, demangled where symbols allow.
// `skip` drops this many innermost frames (the capture itself is always dropped).
std::string CurrentStacktrace(int skip = 0);

} // namespace Engine
