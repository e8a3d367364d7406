#pragma once
// Named primitive values of one object, in the order they were added: what a serialisation
// surrogate writes for a type and reads back from a class record.
#include "game/profile/nrbf/Format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Profile::Nrbf {

struct Graph;
struct Object;

class SerializationInfo {
public:
    struct Entry {
        std::string Name;
        PrimitiveType Type = PrimitiveType::None;
        std::uint64_t Bits = 0; // as Value::Bits
    };

    void AddValue(std::string name, bool value);
    void AddValue(std::string name, std::int32_t value);
    void AddValue(std::string name, std::int64_t value);
    void AddValue(std::string name, float value);

    // Empty when the name is missing or holds another type.
    std::optional<bool> GetBoolean(std::string_view name) const;
    std::optional<std::int32_t> GetInt32(std::string_view name) const;
    std::optional<std::int64_t> GetInt64(std::string_view name) const;
    std::optional<float> GetSingle(std::string_view name) const;

    const std::vector<Entry>& Entries() const { return _entries; }

    // The primitive members of a class object read from a stream; other members are left out.
    static SerializationInfo FromObject(const Graph& graph, const Object& object);

private:
    const Entry* Find(std::string_view name, PrimitiveType type) const;
    std::vector<Entry> _entries;
};

} // namespace Profile::Nrbf
