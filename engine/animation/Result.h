/*
 * Holds either a value or an error text, built only through Success or Failure because the
 * constructor is private. Presence of the value alone decides Ok(), so a failure with an empty
 * message is still a failure.
 */
#pragma once
// Outcome of loading or building animation data: a value, or a message naming what was wrong.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace Engine::Animation {

template <typename T>
class Result {
public:
    static Result Success(T value) {
        Result r;
        r._value.emplace(std::move(value));
        return r;
    }
    static Result Failure(std::string error) {
        Result r;
        r._error = std::move(error);
        return r;
    }

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return _error; }

    // Callers must check Ok() first: under NDEBUG the assert disappears, and dereferencing an
    // empty optional is undefined.
    T& Value() {
        assert(Ok() && "Result::Value() on a failed result: check Ok() and read Error()");
        return *_value;
    }
    const T& Value() const {
        assert(Ok() && "Result::Value() on a failed result: check Ok() and read Error()");
        return *_value;
    }

private:
    Result() = default;
    std::optional<T> _value;
    std::string _error;
};

} // namespace Engine::Animation
