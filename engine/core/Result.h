#pragma once
// Outcome of loading, parsing or writing something: a value, or a message saying what was wrong
// (naming the file and field where there is one). The one result type of every load and I/O path;
// Result<void> is the outcome of an action that gives nothing back.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace Engine {

template <typename T>
class [[nodiscard]] Result {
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
    // Empty on success.
    const std::string& Error() const { return _error; }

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

template <>
class [[nodiscard]] Result<void> {
public:
    static Result Success() { return Result(true, {}); }
    static Result Failure(std::string error) { return Result(false, std::move(error)); }

    bool Ok() const { return _ok; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return _error; }

private:
    Result(bool ok, std::string error) : _ok(ok), _error(std::move(error)) {}
    bool _ok = false;
    std::string _error;
};

} // namespace Engine
