/*
 * Gathers helpers for engine objects and the values around them: error prefixes, rotations, layer
 * masks, colours, ids and rectangle insets. They work directly on their arguments, and the
 * IsActive overloads test that an object is usable before asking it anything. The only state kept
 * here between calls is the generator inside GenerateUniqueId; GenerateUniqueIdByName draws from
 * the engine's shared source, so it advances that sequence for other users.
 */
#include "game/utility/EngineExt.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace Utility::EngineExt {

std::string ComponentName(const Engine::Component& component) {
    return component.TypeName() + ":: (" + component.Name() + ") ";
}

std::string AssetName(const Engine::Data::Asset& asset) {
    return Engine::ShortTypeName(typeid(asset)) + ":: (" + asset.Name() + ") ";
}

void ComponentNotAssigned(const Engine::Component& component) {
    Engine::Log::Error(ComponentName(component) + "Component not assigned in the inspector");
}

void Clear(Engine::Transform& transform) {
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
}

glm::quat ClampXAxis(glm::quat q, float minX, float maxX) {
    // Dividing by w turns x into the tangent of half the X angle, which the arctangent below can
    // read back. This needs a non-zero w.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    // The factors are 360 / pi and pi / 360, converting between a half angle in radians and a full
    // angle in degrees. An x of 1 reads as 90 degrees; limited to 60 it becomes tan(30 degrees),
    // about 0.577. The clamp requires minX <= maxX.
    float angleX = 114.59156f * std::atan(q.x);
    angleX = std::clamp(angleX, minX, maxX);
    q.x = std::tan(0.008726646f * angleX);
    return q;
}

bool Contains(int mask, int layer) {
    // Shifting a 32-bit value by a negative count or by 32 or more is undefined, so such layers
    // return before the shift.
    if (layer < 0 || layer > 31) {
        return false;
    }
    const auto bits = static_cast<std::uint32_t>(mask);
    return (bits | (1u << layer)) == bits;
}

int MaskToLayer(int mask) {
    const auto bits = static_cast<std::uint32_t>(mask);
    // bit_width is the top set bit's index plus one: mask 256 has width 9, so layer 8. The
    // unsigned copy lets a negative mask report layer 31.
    return bits == 0 ? -1 : static_cast<int>(std::bit_width(bits)) - 1;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
} // namespace

std::optional<glm::vec4> HexToColor(std::string_view hex) {
    // Only the first six characters are read; longer text is accepted and the rest ignored.
    if (hex.size() < 6) {
        return std::nullopt;
    }
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(hex[static_cast<std::size_t>(2 * i)]);
        const int lo = HexDigit(hex[static_cast<std::size_t>(2 * i + 1)]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], 1.0f);
}

glm::vec4 MoveTowards(const glm::vec4& current, const glm::vec4& desired, float speed) {
    glm::vec4 out;
    for (int i = 0; i < 4; ++i) {
        const float delta = desired[i] - current[i];
        // Landing on the target once it is within reach prevents overshoot: with speed 0.25, 0.9
        // towards 1 gives 1, while 0 towards 1 gives 0.25.
        out[i] = std::abs(delta) <= speed ? desired[i] : current[i] + std::copysign(speed, delta);
    }
    return out;
}

bool IsActive(const Engine::Component* behaviour) {
    return Engine::IsUsable(behaviour) && behaviour->IsActiveAndEnabled();
}

bool IsActive(const Engine::GameObject* object) {
    return Engine::IsUsable(object) && object->ActiveInHierarchy();
}

void Stop(Engine::RoutineHandle& routine, Engine::Component* behaviour) {
    if (behaviour != nullptr) {
        behaviour->StopRoutine(routine);
    }
    routine = {};
}

std::string GenerateUniqueId(const Engine::GameObject& object) {
    // Seeded once, on the first call; later calls continue the sequence. The generator has no
    // lock, so calls must not run concurrently.
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t hi = generator();
    std::uint64_t lo = generator();
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL; // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL; // variant 1
    // 32 digits, 4 hyphens and the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return object.Name() + "_" + text;
}

std::string GenerateUniqueIdByName(const Engine::GameObject& object) {
    // Added as unsigned because signed overflow would be undefined; the cast back may make the
    // printed number negative.
    const auto sum = static_cast<std::uint32_t>(object.InstanceId()) +
                     static_cast<std::uint32_t>(Engine::Random::Range(0, 2147483647));
    return object.Name() + "_" + std::to_string(static_cast<std::int32_t>(sum));
}

void SetLeft(Engine::UI::RectTransform& rt, float v) {
    rt.SetOffsetMin({v, rt.OffsetMin().y});
}

void SetRight(Engine::UI::RectTransform& rt, float v) {
    // The sign flips so that a positive inset moves the corner inwards: 10 puts it 10 units left
    // of its anchor. SetTop does the same downwards.
    rt.SetOffsetMax({-v, rt.OffsetMax().y});
}

void SetTop(Engine::UI::RectTransform& rt, float v) {
    rt.SetOffsetMax({rt.OffsetMax().x, -v});
}

void SetBottom(Engine::UI::RectTransform& rt, float v) {
    rt.SetOffsetMin({rt.OffsetMin().x, v});
}

int ToSortHash(const glm::vec3& position) {
    // The cast drops the fraction, so y = 1.239 gives 123, and heights that differ by less than
    // 0.01 can share a key.
    return static_cast<int>(position.y * static_cast<float>(SortHashMult));
}

glm::vec3 FindNearestPointOnRay(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& point) {
    const float length = glm::length(direction);
    if (length <= 0.0f) {
        return origin; // no line to project on
    }
    const glm::vec3 d = direction / length;
    // With d of unit length the dot product is the signed distance along the line. From the origin
    // along (2, 0, 0), the point (3, 4, 0) gives 3 and so (3, 0, 0); a negative distance lands
    // behind the origin.
    return origin + d * glm::dot(point - origin, d);
}

} // namespace Utility::EngineExt
