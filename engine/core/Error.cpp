#include "engine/core/Error.h"

namespace Engine {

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
