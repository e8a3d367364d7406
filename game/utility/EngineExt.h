#pragma once
// Small helpers over engine types. ComponentName forms the prefix of component error lines
// ("AutoPooler:: (Pools) ..."); IsActive is the liveness test of components that run routines.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeName.h"
#include "engine/data/Asset.h"
#include "engine/data/EnumNames.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Utility::EngineExt {

inline constexpr int SortHashMult = 100;

// A value of E picked uniformly with the engine's random source. E's values are the names the
// data registry knows for it (Engine::Data::EnumNames), which run from 0 without gaps.
template <typename E>
requires std::is_enum_v<E> E RandomEnumValue() {
    constexpr int count = static_cast<int>(Engine::Data::EnumNames<E>::Names.size());
    static_assert(count > 0, "RandomEnumValue: give the enum its EnumNames");
    return static_cast<E>(Engine::Random::Range(0, count));
}

// Without includeInActive: the engine's search over the object and its active ancestors; with it,
// inactive ones count too.
template <typename T>
T* GetComponentInParent(const Engine::Component& behaviour, bool includeInActive) {
    return behaviour.Owner().GetComponentInParent<T>(includeInActive);
}

template <typename T, typename... Args>
T* AddComponent(Engine::Transform& transform, Args&&... args) {
    return transform.Owner().AddComponent<T>(std::forward<Args>(args)...);
}

template <typename T>
T* GetAddComponent(Engine::GameObject& object) {
    if (T* existing = object.GetComponent<T>()) {
        return existing;
    }
    return object.AddComponent<T>();
}

// "TypeName:: (ObjectName) ": the start of every component error line.
std::string ComponentName(const Engine::Component& component);
// "TypeName:: (AssetName) ".
std::string AssetName(const Engine::Data::Asset& asset);
// Logs ComponentName + "Component not assigned in the inspector" as an error.
void ComponentNotAssigned(const Engine::Component& component);

// Local placement back to identity.
void Clear(Engine::Transform& transform);

// Limits the X angle of a rotation to [minX, maxX] degrees. The result has w = 1 and is not
// normalised, as look-at code that feeds it back expects.
glm::quat ClampXAxis(glm::quat q, float minX, float maxX);

// Whether `layer` (0..31) is in `mask`; layers outside that range are in no mask.
bool Contains(int mask, int layer);
// The index of the highest layer in the mask (the layer of a one-layer mask); -1 for an empty mask.
int MaskToLayer(int mask);

// "RRGGBB" (no '#') to an opaque colour; nothing when the text is not six hexadecimal digits.
std::optional<glm::vec4> HexToColor(std::string_view hex);
// Each channel moves towards `desired` by at most `speed`.
glm::vec4 MoveTowards(const glm::vec4& current, const glm::vec4& desired, float speed);

// Exists, is active and enabled (and not being destroyed).
bool IsActive(const Engine::Component* behaviour);
// Exists and is active in the hierarchy (and not being destroyed).
bool IsActive(const Engine::GameObject* object);

// Stops the routine on the behaviour when there is one; the handle is cleared either way.
void Stop(Engine::RoutineHandle& routine, Engine::Component* behaviour);

// Object name + "_" + a new random identifier in the hyphenated 8-4-4-4-12 form (version 4).
std::string GenerateUniqueId(const Engine::GameObject& object);
// Object name + "_" + (instance id + a random integer in [0, 2147483647)), wrapping at 32 bits.
std::string GenerateUniqueIdByName(const Engine::GameObject& object);

// Insets of a rectangle from its anchors, as a layout names them: SetLeft moves the lower-left
// corner's x to v, SetRight the upper-right corner's x to -v, SetTop its y to -v, SetBottom the
// lower-left corner's y to v. The opposite corner stays where it is.
void SetLeft(Engine::UI::RectTransform& rt, float v);
void SetRight(Engine::UI::RectTransform& rt, float v);
void SetTop(Engine::UI::RectTransform& rt, float v);
void SetBottom(Engine::UI::RectTransform& rt, float v);

// Sort key of a screen position: (int)(y * SortHashMult).
int ToSortHash(const glm::vec3& position);

// The point of the (unbounded) line through `origin` along `direction` nearest to `point`.
glm::vec3 FindNearestPointOnRay(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& point);

} // namespace Utility::EngineExt
