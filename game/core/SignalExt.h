#pragma once
// Publishing shorthands of the signals library; the same as publishing on the stream.
#include "engine/core/Stream.h"

namespace SignalsFramework {

struct SignalExt {
    static void Fire(Engine::Stream<Engine::Unit>& stream) { stream.Publish(Engine::Unit{}); }

    template <typename T, typename U>
    static void Fire(Engine::Stream<T>& stream, U&& data) {
        stream.Publish(static_cast<const T&>(T(std::forward<U>(data))));
    }
};

// A two-value payload.
template <typename T, typename T1>
struct Data {
    T X1{};
    T1 X2{};
    friend bool operator==(const Data&, const Data&) = default;
};

} // namespace SignalsFramework
