/*
 * Converts a player record to ordered JSON and back by letting the profile's field visitors call a
 * lambda with each field's name and value, so no second field list is needed here. For reading,
 * Parser checks that it has an object, hands each field present to the Field overload for its
 * type, then looks for unknown names. The first problem lands in a shared error string that stops
 * further reading, and FromJson turns it into a failure.
 */
#include "tools/profile/ProfileJson.h"

#include "game/profile/PlayerDataFields.h"

#include <algorithm>
#include <fmt/core.h>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

namespace ProfileTool {
namespace {

using Data::RateUs::RateUsData;
using Json = nlohmann::json;

// The game's setters never store these below 0, so a file with a negative one is not valid.
constexpr std::string_view NonNegative[] = {"VisualLevelIndex", "ActualLevelIndex",   "MaxActualLevelIndex",
                                            "SoftCurrency",     "PlaceInLeaderboard", "Killings"};

nlohmann::ordered_json RateUsJson(const RateUsData& r) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Profile::VisitRateUsFields(r, [&](const char* name, const auto& field) { out[name] = field; });
    return out;
}

class Parser {
public:
    explicit Parser(std::string& error) : _error(error) {}

    // Walks the record's fields rather than the input's keys, so a field missing from the input
    // keeps the value it had. Nested records come back here through Field, with where as the path
    // prefix: empty at the top, the parent's name and a dot below.
    template <typename Record, typename Visit>
    void Object(const Json& json, const std::string& where, Record& record, Visit visit) {
        if (!json.is_object()) {
            Fail(fmt::format("{} must be a JSON object", where.empty() ? "the input" : where));
            return;
        }
        std::vector<std::string> known;
        visit(record, [&](const char* name, auto& field) {
            // Noted even when the input lacks it, since the pass below reports any key outside
            // this list.
            known.emplace_back(name);
            if (_error.empty() && json.contains(name)) {
                Field(json.at(name), where + name, field);
            }
        });
        for (const auto& item : json.items()) {
            if (_error.empty() && std::find(known.begin(), known.end(), item.key()) == known.end()) {
                Fail(fmt::format("unknown field \"{}{}\"", where, item.key()));
            }
        }
    }

private:
    void Fail(std::string message) {
        if (_error.empty()) {
            _error = std::move(message);
        }
    }

    // bool is an integral type too, so it is excluded here and goes to its own overload. The field
    // is written only once every check has passed.
    template <typename Int>
    requires std::is_integral_v<Int> &&
        (!std::is_same_v<Int, bool>)void Field(const Json& json, const std::string& name, Int& out) {
        // The parser stores non-negative integers as unsigned, and comparing them as such keeps
        // values above the int64 maximum from wrapping. For a 32-bit signed field, 2147483647
        // passes and 2147483648 fails.
        if (json.is_number_unsigned()) {
            if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                return Fail(fmt::format("{} is out of range", name));
            }
        } else if (json.is_number_integer()) {
            const auto v = json.get<std::int64_t>();
            if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
                return Fail(fmt::format("{} is out of range", name));
            }
            // The name is the full path, so the list matches top-level fields only. SoftCurrency
            // at -5 is refused even if its type could hold it.
            if (v < 0 &&
                std::find(std::begin(NonNegative), std::end(NonNegative), name) != std::end(NonNegative)) {
                return Fail(fmt::format("{} must not be negative", name));
            }
        } else {
            // A number written as 5.0 is stored as floating point, so it ends up here too.
            return Fail(fmt::format("{} must be an integer", name));
        }
        out = json.get<Int>();
    }

    void Field(const Json& json, const std::string& name, bool& out) {
        if (!json.is_boolean()) {
            return Fail(fmt::format("{} must be true or false", name));
        }
        out = json.get<bool>();
    }

    void Field(const Json& json, const std::string& name, RateUsData& out) {
        Object(json, name + ".", out, [](RateUsData& r, auto&& f) { Profile::VisitRateUsFields(r, f); });
    }

    std::string& _error;
};

} // namespace

nlohmann::ordered_json ToJson(const Profile::PlayerData& data) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Profile::VisitPlayerFields(data, [&](const char* name, const auto& field) {
        // The field arrives as a const reference, and without remove_cvref_t the comparison would
        // never match.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, RateUsData>) {
            out[name] = RateUsJson(field);
        } else {
            out[name] = field;
        }
    });
    return out;
}

FromJsonResult FromJson(const nlohmann::json& json) {
    std::string error; // the parser keeps its first problem here
    Profile::PlayerData data;
    Parser(error).Object(json, "", data,
                         [](Profile::PlayerData& p, auto&& f) { Profile::VisitPlayerFields(p, f); });
    // Fields read before the problem have already changed data, so the whole record is dropped
    // rather than returned half filled.
    if (!error.empty()) {
        return FromJsonResult::Failure(std::move(error));
    }
    return FromJsonResult::Success(std::move(data));
}

} // namespace ProfileTool
