#pragma once
// A reference that reads as absent once its target is freed. Use it for anything kept across
// frames that can die first. Get() is valid until the end of the current frame at least, unless
// the caller itself frees the target immediately.
#include "engine/core/Object.h"

#include <type_traits>

namespace Engine {

template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) { Reset(target); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Weak(const Weak<U>& other) : Weak(other.Get()) {}

    void Reset(T* target = nullptr) {
        _ptr = target;
        _id = target != nullptr ? AsObject(target)->Id() : ObjectId{};
    }

    T* Get() const { return _ptr != nullptr && Object::IsAlive(_id) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }

private:
    static const Object* AsObject(const T* t) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return t;
        } else {
            return dynamic_cast<const Object*>(t); // interfaces implemented by components
        }
    }
    T* _ptr = nullptr;
    ObjectId _id;
};

} // namespace Engine
