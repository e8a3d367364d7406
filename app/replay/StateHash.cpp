/*
 * Folds the state a run ends in into one 64-bit number and formats it for printing. GameStateHash
 * feeds every value into a single Fnv in a fixed order, and each step builds on the bytes before
 * it. Adding, removing or reordering a field therefore changes the result, so only builds that
 * feed the same list give comparable hashes. It reads live scene objects, which is why main calls
 * it before World::Reset.
 */
#include "app/replay/StateHash.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/enemies/Enemy.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"

#include <cmath>
#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace App {
namespace {

// FNV-1a, 64 bits, over values widened to 64 bits so the hash doesn't depend on their types.
struct Fnv {
    std::uint64_t Value = 0xcbf29ce484222325ull;
    void Byte(std::uint8_t b) {
        Value ^= b;
        Value *= 0x100000001b3ull;
    }
    void Add(std::int64_t v) {
        // -1 becomes eight 0xff bytes; shifting out the low byte first gives the same hash
        // whatever the machine's byte order.
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            Byte(static_cast<std::uint8_t>(u >> (8 * i)));
        }
    }
    void Add(std::string_view text) {
        // The length goes first so neighbouring strings can't run together: "ab", "c" and "a",
        // "bc" feed different bytes.
        Add(static_cast<std::int64_t>(text.size()));
        for (const char c : text) {
            Byte(static_cast<std::uint8_t>(c));
        }
    }
    // Hundredths: a centimetre, a hundredth of a health point.
    void Rounded(float v) {
        // 1.234 is added as 123 and -0.004 as 0; NaN and the infinities have no integer to round
        // to, so they share one fixed value.
        Add(std::isfinite(v) ? static_cast<std::int64_t>(std::lround(static_cast<double>(v) * 100.0))
                             : std::int64_t{0x7ff0000000000000});
    }
};

} // namespace

std::uint64_t GameStateHash() {
    using Profile::PlayerProfile;
    Fnv h;
    h.Add(Engine::Time::FrameCount());
    h.Add(PlayerProfile::VisualLevelIndex());
    h.Add(PlayerProfile::ActualLevelIndex());
    h.Add(PlayerProfile::MaxActualLevelIndex());
    h.Add(PlayerProfile::SoftCurrency());
    h.Add(PlayerProfile::PlaceInLeaderboard());
    h.Add(PlayerProfile::Killings());
    h.Add(PlayerProfile::VibroDisabled() ? 1 : 0);
    h.Add(PlayerProfile::SoundDisabled() ? 1 : 0);
    h.Add(PlayerProfile::TotalSessionsPlayed());
    h.Add(PlayerProfile::PrimaryTutorialPassed() ? 1 : 0);
    // The rate-us cancel time is the real world's clock, which no replay repeats; the rest counts.
    const Data::RateUs::RateUsData rateUs = PlayerProfile::RateUsData();
    h.Add(rateUs.RateUsDeniedCompletely ? 1 : 0);
    h.Add(rateUs.RateUsFirstCancel ? 1 : 0);
    h.Add(rateUs.RateUsSecondCancel ? 1 : 0);
    h.Add(rateUs.RateUsLevels);
    h.Add(rateUs.RateUsSessionsPlayed);

    h.Add(Engine::SceneManager::SceneCount());
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) {
        const Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i);
        h.Add(scene != nullptr ? std::string_view(scene->Name()) : std::string_view());
    }
    const Levels::LevelManager* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    // -1 tells a run without a level manager from one at control point 0.
    h.Add(manager != nullptr ? manager->CurrentControlPointIndex() : -1);
    std::vector<Enemies::Enemy*> enemies;
    Engine::FindObjectsOfType(enemies, true);
    h.Add(static_cast<std::int64_t>(enemies.size()));
    // Enemies go in as the search returns them, so the same enemies in another order give another
    // hash.
    for (const Enemies::Enemy* enemy : enemies) {
        h.Rounded(enemy->CurrentHealth());
        const glm::vec3 at = enemy->GetTransform().Position();
        h.Rounded(at.x);
        h.Rounded(at.y);
        h.Rounded(at.z);
    }
    return h.Value;
}

std::string StateHashLine(std::uint64_t hash) {
    // Zero padding keeps the width fixed: 255 prints as 00000000000000ff.
    return fmt::format("state hash: {:016x}", hash);
}

} // namespace App
