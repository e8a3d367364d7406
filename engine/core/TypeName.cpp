/*
 * Turns a type's mangled name into its bare name and caches it per type; if demangling fails, the
 * mangled name is used instead.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Engine {

const std::string& ShortTypeName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> cache;
    auto it = cache.find(type);
    if (it != cache.end()) {
        return it->second;
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (const auto lt = name.find('<'); lt != std::string::npos) {
        // Arguments go first because they may hold "::" themselves: a::Box<b::Item> becomes
        // a::Box, then Box.
        name.erase(lt);
    }
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    // References into an unordered_map survive rehashing, so returned names stay valid as the
    // cache grows.
    return cache.emplace(type, std::move(name)).first->second;
}

} // namespace Engine
