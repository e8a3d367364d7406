/*
 * Runs one fight from set-up to its end. Init gathers the enemies under the content root,
 * subscribes to their effects and hands them to the towers. Activate then starts the chase and the
 * system updates that wait for the last death, while Update refreshes the rays and kills strays.
 * The effect handlers keep the wet list and the rays chain in step with the enemies. Init must
 * come before Activate, which takes a point with an empty enemy list for a finish.
 */
#include "game/levels/ControlPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/environment/ElectricityTower.h"
#include "game/player/PlayerController.h"
#include "game/utility/PrefabsReferences.h"

#include <algorithm>

namespace Levels {

using Data::ElementType;
using Enemies::Enemy;

ControlPoint::ControlPoint() = default;
ControlPoint::~ControlPoint() = default;

// Walks depth first, parent before children, which gives the hierarchy order. An inactive object
// cuts off its whole subtree, while a disabled Enemy is only left out itself and its children are
// still searched.
void ControlPoint::CollectEnemies(const Engine::GameObject& root, std::vector<Enemy*>& out) {
    if (!root.ActiveSelf()) {
        return;
    }
    if (Enemy* enemy = root.GetComponent<Enemy>(); enemy != nullptr && enemy->Enabled()) {
        out.push_back(enemy);
    }
    const Engine::Transform& t = root.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        CollectEnemies(t.Child(i)->Owner(), out);
    }
}

void ControlPoint::Init(Player::PlayerController* player, Engine::Render::Camera* mainCamera) {
    _player.Reset(player);
    _mainCamera.Reset(mainCamera);
    // Done once, because a second FindEnemies would subscribe to the same enemies again. The
    // player, the camera and the rays chain are replaced on every call.
    if (!_initialised && _contentRoot) {
        FindEnemies();
        // Runs after FindEnemies because the towers are handed the list it fills.
        SetupLightTowers();
    }
    _initialised = true;
    const Utility::PrefabsReferences* prefabs = Utility::PrefabsReferences::Instance();
    _lightRaysChain =
        std::make_unique<Envirnoment::RaysChain>(prefabs != nullptr ? prefabs->ElectricityRay() : nullptr);
}

void ControlPoint::FindEnemies() {
    std::vector<Enemy*> found;
    if (Engine::GameObject* root = _contentRoot.Get()) {
        CollectEnemies(*root, found);
    }
    _enemies.clear();
    _enemies.reserve(found.size());
    // One slot per enemy is enough for the wet list. With 3 enemies the scratch below gets 3 * 4 =
    // 12 slots, room for four stacked snapshots of three.
    _wetEnemies.reserve(found.size());
    // Each nested spread stacks a snapshot of at most every enemy.
    _spreadScratch.reserve(found.size() * (found.size() + 1));
    for (Enemy* enemy : found) {
        _enemies.emplace_back(enemy);
        // The callbacks hold the enemy weakly, so one that is gone by then is skipped instead of
        // being reached through a dangling pointer.
        Engine::Weak<Enemy> weak(enemy);
        // The enemy subscribed to its own effects when it was created, so it reacts first.
        Own(enemy->EffectAdded().Subscribe([this, weak](const Data::ElementEffect& effect) {
            if (Enemy* e = weak.Get()) {
                OnEnemyEffectAdded(*e, effect);
            }
        }));
        Own(enemy->EffectRemoved().Subscribe([this, weak](const Data::ElementEffect& effect) {
            if (Enemy* e = weak.Get()) {
                OnEnemyEffectRemoved(*e, effect);
            }
        }));
    }
}

namespace {

// Follows the same active and enabled rules as CollectEnemies.
void CollectTowers(const Engine::GameObject& root,
                   std::vector<Engine::Weak<Envirnoment::ElectricityTower>>& out) {
    if (!root.ActiveSelf()) {
        return;
    }
    if (auto* tower = root.GetComponent<Envirnoment::ElectricityTower>();
        tower != nullptr && tower->Enabled()) {
        out.emplace_back(tower);
    }
    const Engine::Transform& t = root.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        CollectTowers(t.Child(i)->Owner(), out);
    }
}

} // namespace

void ControlPoint::SetupLightTowers() {
    _lightTowers.clear();
    if (const Engine::GameObject* root = _contentRoot.Get()) {
        CollectTowers(*root, _lightTowers);
    }
    for (const auto& weak : _lightTowers) {
        if (Envirnoment::ElectricityTower* tower = weak.Get()) {
            tower->SetTargetEnemies(_enemies);
        }
    }
}

void ControlPoint::Activate() {
    // This counts list entries, not living enemies: a point whose enemies have all died still
    // takes the normal path and passes on its first system update.
    if (!HasEnemies()) {
        // Set before Passed goes out, so a listener that asks IsPassed already gets true.
        _isPassed = true;
        Passed.Publish();
        Data::Hub::PlayFinishAnimation.Publish();
        return;
    }
    _isActivated = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    const Player::PlayerController* player = _player.Get();
    // The target is read once, at activation; without a player the enemies head for the point
    // itself.
    const glm::vec3 target = player != nullptr ? player->Position() : GetTransform().Position();
    for (const Engine::Weak<Enemy>& weak : _enemies) {
        if (Enemy* enemy = weak.Get()) {
            enemy->Chase(target);
        }
    }
}

void ControlPoint::OnSystemUpdate(float deltaTime) {
    if (!CheckProgress(deltaTime)) {
        return;
    }
    // Stopping the updates keeps Passed from going out again on the next one, and the flags are
    // final before listeners run.
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    _isActivated = false;
    _isPassed = true;
    Passed.Publish();
}

// An entry whose enemy is gone counts as dead, and an empty list gives true.
bool ControlPoint::CheckProgress(float) const {
    for (const Engine::Weak<Enemy>& weak : _enemies) {
        if (const Enemy* enemy = weak.Get(); enemy != nullptr && enemy->IsAlive()) {
            return false;
        }
    }
    return true;
}

void ControlPoint::Update() {
    if (_lightRaysChain) {
        _lightRaysChain->Update();
    }
    if (_isActivated) {
        KillEnemiesOutsideFovAndUnderPoint();
    }
}

void ControlPoint::KillEnemiesOutsideFovAndUnderPoint() {
    for (const Engine::Weak<Enemy>& weak : _enemies) {
        Enemy* enemy = weak.Get();
        // The alive test keeps an enemy killed on one frame from being damaged again on the next.
        if (enemy != nullptr && enemy->IsAlive() && (!IsInCameraFov(*enemy) || IsUnderPoint(*enemy))) {
            enemy->TakeDamage(enemy->CurrentHealth(), ElementType::Other);
        }
    }
}

bool ControlPoint::IsInCameraFov(const glm::vec3& v) {
    // With the 0.05 margin, x = 1.04 is in view and x = 1.06 is not. The z test is needed as well,
    // since a point behind the camera can project to x and y inside the frame.
    return v.x > -FovMargin && v.x < 1.0f + FovMargin && v.y > -FovMargin && v.y < 1.0f + FovMargin &&
           v.z > 0.0f;
}

bool ControlPoint::IsInCameraFov(const Enemy& enemy) const {
    const Engine::Render::Camera* camera = _mainCamera.Get();
    const Enemies::EnemyBody* body = enemy.Body();
    if (camera == nullptr || body == nullptr) {
        return true; // nothing to judge the view by: never kill for it
    }
    // Either the main root or the middle spine in view is enough; a missing one counts as out of
    // view.
    if (const Engine::Transform* root = body->MainRoot();
        root != nullptr && IsInCameraFov(camera->WorldToViewportPoint(root->Position()))) {
        return true;
    }
    const Engine::Transform* spine = body->MiddleSpine();
    return spine != nullptr && IsInCameraFov(camera->WorldToViewportPoint(spine->Position()));
}

bool ControlPoint::IsUnderPoint(const Enemy& enemy) const {
    const Enemies::EnemyBody* body = enemy.Body();
    const Engine::Transform* spine = body != nullptr ? body->MiddleSpine() : nullptr;
    // Compares height only: with the point at y = 2, a spine at 0.4 is 1.6 below and counts as
    // fallen, one at 0.6 is 1.4 below and does not.
    return spine != nullptr && GetTransform().Position().y - spine->Position().y > UnderPointDepth;
}

void ControlPoint::OnEnemyEffectAdded(Enemy& enemy, const Data::ElementEffect& effect) {
    switch (effect.Element) {
    case ElementType::Electricity:
        // The order of effects matters: water reaching an already electrified enemy only puts it
        // on the wet list, with no link and no spread.
        if (enemy.HasEffect(ElementType::Water)) {
            if (const Enemies::EnemyBody* body = enemy.Body();
                body != nullptr && body->MiddleSpine() != nullptr) {
                _lightRaysChain->AddLink(body->MiddleSpine()->Owner());
            }
            Spread(effect);
        }
        break;
    case ElementType::Water: {
        Engine::Weak<Enemy> weak(&enemy);
        if (std::find(_wetEnemies.begin(), _wetEnemies.end(), weak) == _wetEnemies.end()) {
            _wetEnemies.push_back(weak);
        }
        break;
    }
    default:
        break;
    }
}

void ControlPoint::Spread(const Data::ElementEffect& effect) {
    // Applying the effect re-enters here for each newly electrified enemy, and their reactions may
    // change the wet list: walk a snapshot of it, stacked after any outer walk's.
    const std::size_t base = _spreadScratch.size();
    _spreadScratch.insert(_spreadScratch.end(), _wetEnemies.begin(), _wetEnemies.end());
    const std::size_t end = _spreadScratch.size();
    // Indexed, because nested walks append to this vector during the loop. If wet A is
    // electrified, its walk covers slots 0 to 2 for A, B and C; reaching B nests a walk over slots
    // 3 to 5, which electrifies C, and the outer walk then skips C.
    for (std::size_t i = base; i < end; ++i) {
        Enemy* other = _spreadScratch[i].Get();
        // Both effects are read at the visit, since reactions may have changed them after the
        // snapshot. The electricity test also ends the recursion.
        if (other != nullptr && other->HasEffect(ElementType::Water) &&
            !other->HasEffect(ElementType::Electricity)) {
            other->ApplyEffect(effect);
        }
    }
    // Cuts off this walk's slice; an outer walk's entries lie before base and stay.
    _spreadScratch.resize(base);
}

void ControlPoint::OnEnemyEffectRemoved(Enemy& enemy, const Data::ElementEffect& effect) {
    switch (effect.Element) {
    case ElementType::Electricity:
        // Water is not tested here, unlike on adding: the enemy may have dried first, and its link
        // must still go.
        if (const Enemies::EnemyBody* body = enemy.Body();
            body != nullptr && body->MiddleSpine() != nullptr) {
            _lightRaysChain->RemoveLink(body->MiddleSpine()->Owner());
        }
        break;
    case ElementType::Water: {
        const auto found = std::find(_wetEnemies.begin(), _wetEnemies.end(), Engine::Weak<Enemy>(&enemy));
        if (found != _wetEnemies.end()) {
            _wetEnemies.erase(found);
        }
        break;
    }
    default:
        break;
    }
}

void ControlPoint::ToggleContent(bool state) {
    Engine::GameObject* root = _contentRoot.Get();
    // Showing is never blocked; only hiding depends on the setting.
    if (root != nullptr && (state || _allowToDisableContent)) {
        root->SetActive(state);
    }
}

} // namespace Levels
