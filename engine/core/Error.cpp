#include "engine/core/Error.h"

namespace Engine {

// Never inlined: the recorded stack drops exactly this frame, so the thrower's comes first. Inlined
// into the thrower (clang does at -O1), the skip would drop the thrower instead.
[[gnu::noinline]] Error::Error(const std::string& message)
    : std::runtime_error(message), _stack(CurrentStacktrace(1)) {}

CaughtError DescribeCurrentException() {
    try {
        throw;
    } catch (const Error& e) {
        return {e.what(), e.Stack()};
    } catch (const std::exception& e) {
        return {e.what(), CurrentStacktrace(1)};
    } catch (...) {
        return {"unknown exception", CurrentStacktrace(1)};
    }
}

} // namespace Engine
