#pragma once
// The engine's exception type: it records where it was thrown, so that passes which catch
// and log failures can print the thrower's stack rather than their own.
#include "engine/core/Stacktrace.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    const std::string& Stack() const { return _stack; }

private:
    std::string _stack;
};

struct CaughtError {
    std::string Message;
    std::string Stack;
};

// Call only inside a catch block: describes the exception being handled.
// Foreign exceptions carry no stack of their own; the catching site's stack is the best left.
CaughtError DescribeCurrentException();

} // namespace Engine
