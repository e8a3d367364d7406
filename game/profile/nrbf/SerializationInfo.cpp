/*
 * Keeps primitive values as a name, a type tag and a 64-bit pattern, so one list can hold them all
 * in order. The AddValue overloads encode, and the getters go through Find and decode with the
 * reverse cast. FromObject fills the same list from a parsed class record, so loaded values are
 * read like added ones.
 */
#include "game/profile/nrbf/SerializationInfo.h"

#include "game/profile/nrbf/Graph.h"

#include <bit>

namespace Profile::Nrbf {

void SerializationInfo::AddValue(std::string name, bool value) {
    _entries.push_back({std::move(name), PrimitiveType::Boolean, value ? 1u : 0u});
}

void SerializationInfo::AddValue(std::string name, std::int32_t value) {
    // Widened through int64 so the sign fills the upper half: -1 becomes 64 one bits, and the low
    // 32 bits alone restore it.
    _entries.push_back(
        {std::move(name), PrimitiveType::Int32, static_cast<std::uint64_t>(std::int64_t{value})});
}

void SerializationInfo::AddValue(std::string name, std::int64_t value) {
    _entries.push_back({std::move(name), PrimitiveType::Int64, static_cast<std::uint64_t>(value)});
}

void SerializationInfo::AddValue(std::string name, float value) {
    _entries.push_back({std::move(name), PrimitiveType::Single, std::bit_cast<std::uint32_t>(value)});
}

const SerializationInfo::Entry* SerializationInfo::Find(std::string_view name, PrimitiveType type) const {
    // The first entry with the name decides. A later duplicate is not looked at, even if its type
    // would match.
    for (const Entry& entry : _entries) {
        if (entry.Name == name) {
            return entry.Type == type ? &entry : nullptr;
        }
    }
    return nullptr;
}

std::optional<bool> SerializationInfo::GetBoolean(std::string_view name) const {
    const Entry* e = Find(name, PrimitiveType::Boolean);
    return e ? std::optional<bool>(e->Bits != 0) : std::nullopt;
}

std::optional<std::int32_t> SerializationInfo::GetInt32(std::string_view name) const {
    const Entry* e = Find(name, PrimitiveType::Int32);
    return e ? std::optional<std::int32_t>(static_cast<std::int32_t>(e->Bits)) : std::nullopt;
}

std::optional<std::int64_t> SerializationInfo::GetInt64(std::string_view name) const {
    const Entry* e = Find(name, PrimitiveType::Int64);
    return e ? std::optional<std::int64_t>(static_cast<std::int64_t>(e->Bits)) : std::nullopt;
}

std::optional<float> SerializationInfo::GetSingle(std::string_view name) const {
    const Entry* e = Find(name, PrimitiveType::Single);
    return e ? std::optional<float>(std::bit_cast<float>(static_cast<std::uint32_t>(e->Bits))) : std::nullopt;
}

SerializationInfo SerializationInfo::FromObject(const Graph& graph, const Object& object) {
    SerializationInfo info;
    if (object.Kind != ObjectKind::Class) {
        return info;
    }
    const ClassInfo& cls = graph.ClassOf(object);
    // Members and values are paired by index, so the loop stops at the shorter list. Names are
    // copied because the graph's names point into the input bytes, which the result may outlive.
    for (std::size_t i = 0; i < cls.Members.size() && i < object.Values.size(); ++i) {
        const Value& v = object.Values[i];
        if (v.IsPrimitive()) {
            info._entries.push_back({std::string(cls.Members[i].Name), v.Type, v.Bits});
        }
    }
    return info;
}

} // namespace Profile::Nrbf
