#pragma once
// Serialisation surrogates: objects that write and read a type the serialiser can't handle itself,
// as named values. The selector finds the surrogate registered for a type.
#include "game/profile/nrbf/SerializationInfo.h"

#include <optional>
#include <typeindex>
#include <unordered_map>

namespace Profile::Surrogates {

template <typename T>
class ISerializationSurrogate {
public:
    virtual ~ISerializationSurrogate() = default;
    virtual void GetObjectData(const T& object, Nrbf::SerializationInfo& info) const = 0;
    // Empty when `info` lacks a value the type needs.
    virtual std::optional<T> SetObjectData(const Nrbf::SerializationInfo& info) const = 0;
};

// Holds surrogates it does not own: they must outlive the selector (the profile's are static).
class SurrogateSelector {
public:
    template <typename T>
    void AddSurrogate(const ISerializationSurrogate<T>& surrogate) {
        _surrogates[std::type_index(typeid(T))] = static_cast<const void*>(&surrogate);
    }

    template <typename T>
    const ISerializationSurrogate<T>* GetSurrogate() const {
        const auto found = _surrogates.find(std::type_index(typeid(T)));
        return found == _surrogates.end() ? nullptr
                                          : static_cast<const ISerializationSurrogate<T>*>(found->second);
    }

    void Clear() { _surrogates.clear(); }

private:
    std::unordered_map<std::type_index, const void*> _surrogates;
};

} // namespace Profile::Surrogates
