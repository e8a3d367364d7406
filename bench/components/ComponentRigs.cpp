/*
 * Builds the worlds that the component benchmarks measure and changes them frame by frame. The
 * order is ResetWorld, a rig's Install, AppendObjects, LoadScene, Bind, then Frame: the scene text
 * names types that ResetWorld registers, and Bind looks up by name the objects that AppendObjects
 * described. Bind keeps raw pointers into the loaded scene, which Frame and the counting methods
 * then use, so a rig serves one loaded scene and must not be used after the world is reset. Rigs
 * can share a scene, because they add to one common string of objects.
 */
#include "bench/components/ComponentRigs.h"

#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneQueries.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioEventExt.h"
#include "game/audio/Registration.h"
#include "game/audio/SimpleAudioEvent.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/PoolingExt.h"
#include "game/pooling/Registration.h"
#include "game/utility/StringCache.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace ComponentBench {

using namespace Engine;

// Gives each benchmark the same starting point, whatever ran before it in the process. It has to
// come before a rig's Install, since it clears the world those scenes are installed for.
void ResetWorld() {
    World::Reset();
    Data::AssetDatabase::Reset();
    Log::SetConsoleLevel(LogLevel::Warning);
    // Set after the database reset, so the reset cannot undo it.
    Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
    Physics::RegisterTypes();
    Navigation::RegisterTypes();
    Animation::RegisterTypes();
    Ragdoll::RegisterTypes();
    Render::RegisterTypes();
    Engine::UI::RegisterTypes();
    Engine::Tween::RegisterTypes();
    Engine::Audio::RegisterTypes();
    Pooling::RegisterTypes();
    ::Audio::RegisterTypes();
    // Both update systems are reset before either is started, so neither starts beside state left
    // by an earlier run.
    UpdateSys::UpdateSystem::Reset();
    UpdateSys::TickUpdateSystem::Reset();
    UpdateSys::UpdateSystem::Init();
    UpdateSys::TickUpdateSystem::Init();
}

// Takes the objects as a comma-separated list without brackets and wraps them into a scene; an
// empty string gives a scene with an empty list. Returns null after printing a message if loading
// fails, so callers must check before binding.
Scene* LoadScene(const std::string& objects) {
    const std::string text = R"({"objects": [)" + objects + "]}";
    // Captured by value, because the source is handed to SceneManager and the local text ends with
    // this function.
    SceneManager::SetSceneSource([text](const std::string&, Scene& scene) {
        // The loader's message is printed here, since SceneManager::LoadScene hands back just a
        // pointer and the reason would be lost.
        Result<void> loaded = Data::LoadSceneText(text, "Components.json", scene);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.Error().c_str());
        }
        return loaded;
    });
    Scene* scene = SceneManager::LoadScene("Components", LoadSceneMode::Additive);
    if (scene == nullptr) {
        std::fprintf(stderr, "the benchmark scene did not load\n");
    }
    return scene;
}

namespace {

// Puts the separator before the new object unless the list is empty: adding A and then B gives "A,
// B". All rigs go through this, so the list stays valid JSON in whatever order they add to it.
void Append(std::string& objects, const std::string& object) {
    if (!objects.empty()) {
        objects += ", ";
    }
    objects += object;
}

// Spaces count points evenly on a circle at height 1, turned by phase in radians. Index 8 of 32
// with radius 6 and no phase is a quarter turn, so the point is about (0, 1, 6). The count must
// not be zero.
glm::vec3 Circle(int index, int count, float radius, float phase) {
    const float a = 6.2831853f * static_cast<float>(index) / static_cast<float>(count) + phase;
    return {radius * std::cos(a), 1.0f, radius * std::sin(a)};
}

} // namespace

// --- audio -----------------------------------------------------------------------------------------

void AudioRig::Install(DisposableGroup& services) {
    Engine::Audio::AudioSceneSettings settings;
    // No output device is opened, so the benchmark also runs on machines without sound.
    settings.OpenDevice = false;
    Engine::Audio::AudioScene::Install(services, settings);
    // Set before the scene is loaded, so that lookups made during loading can use the generated
    // root.
    Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
}

void AudioRig::AppendObjects(std::string& objects) const {
    Append(objects,
           R"({"name": "Listener", "position": [0, 1.7, 0], "components": [{"type": "AudioListener"}]})");
    // A short sweep interval keeps the one-shot pool small; it is what a busy level would use.
    Append(objects, R"({"name": "Pools", "components": [{"type": "AutoPooler",
        "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 0.5}]})");
    // Emitters alternate between two looping clips, and their priorities rise in steps of four
    // from 64: emitter 10 gets 104. The names have to match the ones Bind searches for.
    for (int i = 0; i < Sources; ++i) {
        Append(objects,
               fmt::format(R"({{"name": "Emitter{}", "components": [{{"type": "AudioSource", "_clip": "{}",
                   "_loop": true, "_playOnAwake": true, "_spatialBlend": 1, "_volume": 0.3, "_priority": {}}}]}})",
                           i, i % 2 == 0 ? "hydrant_spray_loop" : "fire_attack_loop", 64 + i * 4));
    }
}

// Collects the emitters and the one-shot event. Returns false at the first thing missing, in which
// case the rig is only partly filled and Frame must not be called.
bool AudioRig::Bind(Scene& scene) {
    for (int i = 0; i < Sources; ++i) {
        GameObject* o = scene.Find(fmt::format("Emitter{}", i));
        AudioSource* source = o != nullptr ? o->GetComponent<AudioSource>() : nullptr;
        // A source without a clip has nothing to play, so it would quietly make the measured frame
        // cheaper; such a scene is refused.
        if (source == nullptr || source->Clip().IsNone()) {
            std::fprintf(stderr, "emitter %d has no source or no clip\n", i);
            return false;
        }
        _emitters.push_back(o);
        _sources.push_back(source);
    }
    const auto oneShot =
        Data::AssetDatabase::Load<::Audio::Events::SimpleAudioEvent>("audio/events/Hit.json");
    if (!oneShot) {
        std::fprintf(stderr, "%s\n", oneShot.Error().c_str());
        return false;
    }
    _oneShot = oneShot.Value();
    // The one-shots in Frame are played through the pool, so a scene without a pooler does not
    // count as bound.
    return Pooling::PoolingExt::GetAutoPooler() != nullptr;
}

void AudioRig::Frame(int frame) {
    // At 0.02 radians a frame the ring of emitters takes about 314 frames to go round once. Every
    // source moves each frame, so its position has to be handled anew each time.
    const float phase = static_cast<float>(frame) * 0.02f;
    for (int i = 0; i < Sources; ++i) {
        _emitters[static_cast<std::size_t>(i)]->GetTransform().SetPosition(Circle(i, Sources, 6.0f, phase));
    }
    ::Audio::AudioEventExt::PoolPlay(_oneShot, Circle(frame % 8, 8, 3.0f, 0.0f));
}

int AudioRig::PlayingSources() const {
    int n = 0;
    for (const AudioSource* s : _sources) {
        n += s->IsPlaying() ? 1 : 0;
    }
    return n;
}

// Counts the sound objects now in use. A missing pooler, or no pool yet for its audio prefab,
// counts as 0, so this can be called before the first one-shot.
int AudioRig::PooledInUse() const {
    const Pooling::AutoPooler* pooler = Pooling::PoolingExt::GetAutoPooler();
    const Pooling::GenericPool* pool =
        pooler != nullptr ? pooler->FindPool(pooler->AudioObjectPrefab) : nullptr;
    return pool != nullptr ? pool->InUseElements().Count() : 0;
}

// Adds objects in use to those waiting: 5 playing and 3 free give 8. It also returns 0 without a
// pooler or pool.
int AudioRig::PoolSize() const {
    const Pooling::AutoPooler* pooler = Pooling::PoolingExt::GetAutoPooler();
    const Pooling::GenericPool* pool =
        pooler != nullptr ? pooler->FindPool(pooler->AudioObjectPrefab) : nullptr;
    return pool != nullptr ? pool->InUseElements().Count() + pool->AvailableElementsCount() : 0;
}

// --- interface -------------------------------------------------------------------------------------

void UiRig::Install(DisposableGroup& services) {
    // Matches the canvas's reference resolution, so the width ratio is 1080 / 1080 = 1 and layout
    // units equal pixels.
    Platform::Screen::SetSize(1080, 1920);
    UI::CanvasSystem::Install(services);
    // Number texts cycle through 0..999: the cache makes each once, before the measured frames.
    for (int v = 0; v < 1000; ++v) {
        Utility::StringCache::GetString(std::int64_t{v});
    }
}

// The images and texts are first gathered in two lists of their own, then placed inside the canvas
// as the children of Grid and Hud.
void UiRig::AppendObjects(std::string& objects) const {
    std::string children;
    // Ten images to a row, 100 units apart and 90 wide, which leaves a gap of 10. Image 23 is at
    // (340, 600). They take no raycasts, so they cannot catch the press meant for the button.
    for (int i = 0; i < Images; ++i) {
        Append(children,
               fmt::format(R"({{"name": "Image{}", "components": [
            {{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
              "_anchoredPosition": [{}, {}], "_sizeDelta": [90, 90]}},
            {{"type": "Image", "_color": [1, {}, 0.5, 1], "_raycastTarget": false}}]}})",
                           i, 40 + (i % 10) * 100, 400 + (i / 10) * 100, static_cast<float>(i) / Images));
    }
    std::string texts;
    // Two columns measured from the top left corner, so y runs negative: Text 3 is at (560, -110).
    for (int i = 0; i < Texts; ++i) {
        Append(texts, fmt::format(R"({{"name": "Text{}", "components": [
            {{"type": "RectTransform", "_anchorMin": [0, 1], "_anchorMax": [0, 1], "_pivot": [0, 1],
              "_anchoredPosition": [{}, {}], "_sizeDelta": [500, 60]}},
            {{"type": "Text", "_text": "0", "_fontSize": 36, "_raycastTarget": false}}]}})",
                                  i, 40 + (i % 2) * 520, -40 - (i / 2) * 70));
    }
    // The names and nesting here are the paths Bind uses, such as "Canvas/Hud/Text0" and
    // "Canvas/Button". Only Hud has a CanvasGroup, so the fade in Frame reaches the texts but not
    // the images or the button.
    Append(objects, R"({"name": "Canvas", "components": [
        {"type": "Canvas", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0},
        {"type": "RectTransform"}],
      "children": [
        {"name": "Grid", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
          "_sizeDelta": [0, 0]}], "children": [)" +
                        children + R"(]},
        {"name": "Hud", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
          "_sizeDelta": [0, 0]}, {"type": "CanvasGroup"}], "children": [)" +
                        texts + R"(]},
        {"name": "Button", "components": [
          {"type": "RectTransform", "_anchorMin": [0.5, 0], "_anchorMax": [0.5, 0], "_pivot": [0.5, 0],
           "_anchoredPosition": [0, 80], "_sizeDelta": [400, 160]},
          {"type": "Image"}, {"type": "Button", "_targetGraphic": "Canvas/Button"}]}
      ]})");
    Append(objects, R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]})");
}

// Finds the texts, the fading group and the button, works out where to press and starts counting
// clicks. It has to succeed before Frame, which uses all of them without checking.
bool UiRig::Bind(Scene& scene) {
    for (int i = 0; i < Texts; ++i) {
        GameObject* o = scene.Find(fmt::format("Canvas/Hud/Text{}", i));
        UI::Text* text = o != nullptr ? o->GetComponent<UI::Text>() : nullptr;
        // A text without a font has no glyphs to draw, so it would leave out the work this rig is
        // meant to cause.
        if (text == nullptr || text->GetFont() == nullptr) {
            std::fprintf(stderr, "text %d is missing or has no font\n", i);
            return false;
        }
        _texts.push_back(text);
    }
    GameObject* hud = scene.Find("Canvas/Hud");
    _fader = hud != nullptr ? hud->GetComponent<UI::CanvasGroup>() : nullptr;
    _button = scene.Find("Canvas/Button");
    UI::Button* button = _button != nullptr ? _button->GetComponent<UI::Button>() : nullptr;
    if (_fader == nullptr || button == nullptr || UI::EventSystem::Current() == nullptr) {
        std::fprintf(stderr, "the canvas is missing its group, button or event system\n");
        return false;
    }
    // The press goes to the middle of the button. The point is worked out once, so it holds only
    // as long as the button stays where it is.
    const UI::UiRect rect = _button->GetComponent<UI::RectTransform>()->ScreenRect();
    _press = {rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f};
    // The handler keeps a pointer to this rig, so the rig must stay at the same address while the
    // subscription is alive.
    _click = button->OnClick().Subscribe([this](Unit) { ++_clicks; });
    // Confirms that a raycast at the press point hits something; otherwise the presses in Frame
    // would land on nothing.
    return UI::EventSystem::Current()->RaycastTop(_press) != nullptr;
}

void UiRig::Frame(int frame) {
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        // Each text moves on by 7 a frame, so every one of them changes every frame. The remainder
        // keeps values within the 0 to 999 that Install has cached: at frame 150, text 2 shows
        // 1050 + 74 = 1124, taken down to 124.
        const auto value = static_cast<std::int64_t>((frame * 7 + static_cast<int>(i) * 37) % 1000);
        _texts[i]->SetText(Utility::StringCache::GetString(value));
    }
    // The sine is scaled to run from 0 to 1, the full range from hidden to opaque.
    _fader->SetAlpha(0.5f + 0.5f * std::sin(static_cast<float>(frame) * 0.05f));
    UI::EventSystem& events = *UI::EventSystem::Current();
    // A press is held for two frames and then released, which makes one click per round.
    // PressEvery must be above 2, or the remainder never reaches 2 and no release is sent. The
    // flag prevents a release without a press when the first frame number falls inside a round.
    if (frame % PressEvery == 0) {
        events.Press(0, _press);
        _held = true;
    } else if (_held && frame % PressEvery == 2) {
        events.Release(0, _press);
        _held = false;
    }
}

// Kept apart from Frame, so a caller decides when the interface mesh is built and can measure it
// separately.
void UiRig::Build() {
    UI::CanvasSystem::Get().BuildFrame();
}

// The size of the mesh as it stands, so the number means something only after a build.
std::size_t UiRig::Vertices() const {
    return UI::CanvasSystem::Get().Mesh().Vertices().size();
}

// --- physics, queries and navigation ---------------------------------------------------------------

void PhysicsRig::Install(DisposableGroup& services) {
    Physics::PhysicsScene::Install(services);
    Navigation::NavigationScene::Install(services);
}

void PhysicsRig::AppendObjects(std::string& objects) const {
    // Only layer 0 is baked into the navigation mesh; the walls make the agents path around.
    Append(objects, R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "_size": [40, 1, 40]},
        {"type": "NavMeshSurface", "_layerMask": 1, "_useCache": false}]})");
    Append(
        objects,
        R"({"name": "WallA", "position": [6, 1, 6], "components": [{"type": "BoxCollider", "_size": [10, 2, 1]}]})");
    Append(
        objects,
        R"({"name": "WallB", "position": [-6, 1, -2], "components": [{"type": "BoxCollider", "_size": [1, 2, 10]}]})");
    // Body 7 is in pile 1 on level 2, at x = 0 and y = 2.5. Odd levels sit 0.1 to the side, so the
    // piles are not perfectly straight. Boxes and balls alternate within each pile as well,
    // because the pile repeats every three bodies and the shape every two.
    for (int i = 0; i < Bodies; ++i) {
        // Three piles of ten, mixed boxes and balls, dropped onto each other.
        const int pile = i % 3;
        const int level = i / 3;
        const char* shape = i % 2 == 0 ? R"({"type": "BoxCollider", "_size": [0.8, 0.8, 0.8]})"
                                       : R"({"type": "SphereCollider", "_radius": 0.4})";
        // Layer 9 here and layer 8 for the agents lie outside the surface's mask of 1, which has
        // only bit 0 set, so neither shapes the baked mesh.
        Append(objects,
               fmt::format(R"({{"name": "Body{}", "layer": 9, "position": [{}, {}, {}],
            "components": [{{"type": "Rigidbody", "_mass": 2}}, {}]}})",
                           i, -4.0f + static_cast<float>(pile) * 4.0f + 0.1f * static_cast<float>(level % 2),
                           0.5f + static_cast<float>(level) * 1.0f, 10.0f, shape));
    }
    // The agents start in a line along one edge of the floor, 2.5 apart, clear of the piles.
    for (int i = 0; i < Agents; ++i) {
        Append(objects, fmt::format(R"({{"name": "Agent{}", "layer": 8, "position": [{}, 0, {}],
            "components": [{{"type": "NavMeshAgent", "_speed": 3.5, "_stoppingDistance": 0.3}},
                           {{"type": "CapsuleCollider"}}]}})",
                                    i, -12.0f + static_cast<float>(i) * 2.5f, -12.0f));
    }
}

namespace {
// The agents' round: corners of the floor, each agent starting at its own.
constexpr std::array<glm::vec3, 4> Corners{glm::vec3{-14, 0, -14}, glm::vec3{14, 0, -14},
                                           glm::vec3{14, 0, 14}, glm::vec3{-14, 0, 14}};
} // namespace

// Collects bodies and agents and sends each agent on its first leg. Any missing part ends it with
// false.
bool PhysicsRig::Bind(Scene& scene) {
    for (int i = 0; i < Bodies; ++i) {
        GameObject* o = scene.Find(fmt::format("Body{}", i));
        Physics::Rigidbody* body = o != nullptr ? o->GetComponent<Physics::Rigidbody>() : nullptr;
        if (body == nullptr) {
            return false;
        }
        _bodies.push_back(body);
    }
    // Checked before the agents get destinations, because they have nothing to plan a path on
    // without a mesh.
    if (Navigation::NavigationScene::Mesh() == nullptr) {
        std::fprintf(stderr, "no navigation mesh was baked\n");
        return false;
    }
    for (int i = 0; i < Agents; ++i) {
        GameObject* o = scene.Find(fmt::format("Agent{}", i));
        Navigation::NavMeshAgent* agent =
            o != nullptr ? o->GetComponent<Navigation::NavMeshAgent>() : nullptr;
        if (agent == nullptr) {
            return false;
        }
        _agents.push_back(agent);
        // The leg is the index of the corner an agent is heading for. Starting them at i % 4
        // spreads the agents over all four, so their paths differ from the first frame.
        _legs.push_back(i % 4);
        agent->SetDestination(Corners[static_cast<std::size_t>(i % 4)]);
    }
    return true;
}

void PhysicsRig::Frame(int frame) {
    // Every tenth frame the next body in turn is thrown upwards, which keeps disturbing the piles
    // so they do not all settle and fall asleep. Frame 120 kicks body 12. A velocity change
    // ignores mass, so the body's mass of 2 does not weaken the kick.
    if (frame % 10 == 0) {
        Physics::Rigidbody& kicked = *_bodies[static_cast<std::size_t>((frame / 10) % Bodies)];
        kicked.AddForce({0.5f, 7.0f, 0.3f}, Physics::ForceMode::VelocityChange);
    }
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        Navigation::NavMeshAgent& agent = *_agents[i];
        // The extra 0.2 on top of the stopping distance of 0.3 counts an agent as arrived within
        // 0.5, even if it halts slightly short. HasPath comes first, so the distance is not judged
        // for an agent that has no path.
        if (agent.HasPath() && agent.RemainingDistance() <= agent.StoppingDistance() + 0.2f) {
            // Wraps from corner 3 back to 0, so the walk never ends.
            _legs[i] = (_legs[i] + 1) % 4;
            agent.SetDestination(Corners[static_cast<std::size_t>(_legs[i])]);
        }
    }
    // Downward rays over a grid across the piles and the floor, as aiming and ground checks would.
    Physics::ColliderHit hit;
    // Twenty rays to a row, 1 apart in x, with rows 1.6 apart in z: ray 25 starts at (-5, 8, 3.6).
    // From height 8 a length of 20 reaches well past the floor's top at 0.
    for (int i = 0; i < Raycasts; ++i) {
        const glm::vec3 origin{-10.0f + static_cast<float>(i % 20) * 1.0f, 8.0f,
                               2.0f + static_cast<float>(i / 20) * 1.6f};
        // The hits are added up in a member so the query results are used and can be reported.
        _hits += Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, 20.0f, hit) ? 1 : 0;
    }
    // One fixed array on the stack takes the results of all the overlaps, so collecting them needs
    // no heap memory here.
    std::array<Physics::Collider*, 32> found{};
    for (int i = 0; i < Overlaps; ++i) {
        const glm::vec3 centre{-6.0f + static_cast<float>(i % 5) * 3.0f, 1.0f,
                               6.0f + static_cast<float>(i / 5) * 2.0f};
        // The call returns how many colliders it found, which joins the same total as the rays.
        // The rotation is the identity, as glm takes w first.
        _hits += static_cast<std::uint64_t>(
            Physics::OverlapBox(centre, {1.5f, 1.0f, 1.5f}, glm::quat(1, 0, 0, 0), found));
    }
}

int PhysicsRig::AwakeBodies() const {
    int n = 0;
    for (const Physics::Rigidbody* b : _bodies) {
        // Sleeping bodies cost the physics step little, so this number tells how much of the pile
        // was really being simulated.
        n += b->IsSleeping() ? 0 : 1;
    }
    return n;
}

int PhysicsRig::WalkingAgents() const {
    int n = 0;
    for (const Navigation::NavMeshAgent* a : _agents) {
        // Counts agents faster than 0.5, against a set speed of 3.5, so one that is only settling
        // or pushed slightly is left out.
        n += glm::length(a->Velocity()) > 0.5f ? 1 : 0;
    }
    return n;
}

// --- characters, tweens, particles -----------------------------------------------------------------

void CharactersRig::Install(DisposableGroup& services) {
    Render::RenderScene::Install(services);
    Tween::Install(services);
    Animation::AnimationStage::Install(services);
    Ragdoll::RagdollStage::Install(services);
}

void CharactersRig::AppendObjects(std::string& objects) const {
    // Each character is an instance of the same template, 3 apart in a row centred on x = 0 when
    // there are ten: number 4 stands at -1.5.
    for (int i = 0; i < Characters; ++i) {
        Append(objects,
               fmt::format(R"({{"template": "templates/characters/Humanoid.json", "name": "Humanoid{}",
            "position": [{}, 0, -6]}})",
                           i, -13.5f + static_cast<float>(i) * 3.0f));
    }
    // These are bare objects for the tweens to move. Places repeat after twenty, so object 25
    // starts where object 5 does.
    for (int i = 0; i < Tweens; ++i) {
        Append(objects, fmt::format(R"({{"name": "Tweened{}", "position": [{}, 3, 16]}})", i, i % 20));
    }
    // At 60 particles a second living 1.2 seconds, about 72 are alive, or about 102 just after a
    // burst of 30, so the limit of 200 is not reached. A burst is gone before the next 2-second
    // loop. Each system has its own fixed seed, so they differ but repeat between runs.
    for (int i = 0; i < ParticleSystems; ++i) {
        Append(objects, fmt::format(R"({{"name": "Particles{}", "position": [{}, 0.5, 14], "components": [
            {{"type": "ParticleSystem", "_looping": true, "_duration": 2, "_startLifetime": 1.2,
              "_startSpeed": 3, "_rateOverTime": 60, "_maxParticles": 200, "_seed": {},
              "_bursts": [{{"time": 0, "count": 30}}]}}]}})",
                                    i, -8 + i * 4, i + 1));
    }
}

// Checks the characters, then starts the tweens and particles. Those run by themselves from here
// on, which is why Frame does not touch them.
bool CharactersRig::Bind(Scene& scene) {
    for (int i = 0; i < Characters; ++i) {
        GameObject* o = scene.Find(fmt::format("Humanoid{}", i));
        auto* ragdoll = o != nullptr ? o->GetComponent<Ragdoll::RagdollController>() : nullptr;
        // The ragdoll controller is expected on the root object, while the animator may sit on a
        // child.
        auto* animator = o != nullptr ? o->GetComponentInChildren<Animation::Animator>() : nullptr;
        if (ragdoll == nullptr || !ragdoll->IsBuilt() || animator == nullptr) {
            std::fprintf(stderr, "humanoid %d did not build\n", i);
            return false;
        }
        // Every second character walks and the rest stand, so more than one animation state is
        // measured.
        animator->SetBool("IsMoving", i % 2 == 0);
        _ragdolls.push_back(ragdoll);
    }
    // A busy screen's mix of moves, scales and turns, all looping for good.
    for (int i = 0; i < Tweens; ++i) {
        // Used without a null check, so this rig's AppendObjects must have contributed to the
        // loaded scene.
        GameObject& o = *scene.Find(fmt::format("Tweened{}", i));
        // Seven durations from 0.5 to 2 seconds, so the loops drift apart instead of all turning
        // round on the same frame.
        const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
        switch (i % 3) {
        case 0:
            // The target has the x and z the object was given, so it moves only in height, from 3
            // to 5 and back.
            Tween::MoveLocal(o, {static_cast<float>(i % 20), 5, 16}, d)
                .SetEase(Tween::Ease::OutBack)
                .SetLoops(-1, Tween::LoopType::Yoyo);
            break;
        case 1:
            Tween::Scale(o, 2.0f, d).SetLoops(-1, Tween::LoopType::Yoyo);
            break;
        default:
            Tween::RotateLocal(o, {0, 180, 0}, d).SetEase(Tween::Ease::InOutSine).SetLoops(-1);
            break;
        }
    }
    for (int i = 0; i < ParticleSystems; ++i) {
        GameObject* o = scene.Find(fmt::format("Particles{}", i));
        Render::ParticleSystem* particles =
            o != nullptr ? o->GetComponent<Render::ParticleSystem>() : nullptr;
        if (particles == nullptr) {
            return false;
        }
        particles->Play();
        _particles.push_back(particles);
    }
    // At least, not exactly: tweens started by other components in the same world are counted too.
    return Tween::ActiveCount() >= Tweens;
}

void CharactersRig::Frame(int) {
    for (int i = 0; i < Knocked; ++i) {
        Ragdoll::RagdollController& r = *_ragdolls[static_cast<std::size_t>(i)];
        // A character that is already down is left alone until it regains its balance, then it is
        // hit again. This keeps falling and getting up going for as long as frames run.
        if (r.HasBalance()) {
            // The same index picks the muscle and the body, so the push is applied at the position
            // of the part it hits.
            r.MuscleHit(2, 5.0f, {0.0f, 0.0f, -1500.0f}, r.Body(2)->Position());
        }
    }
}

int CharactersRig::Particles() {
    int n = 0;
    for (Render::ParticleSystem* p : _particles) {
        n += p->ParticleCount();
    }
    return n;
}

// Tells how many characters are down or recovering, and so whether the hits in Frame had their
// effect.
int CharactersRig::OffBalance() const {
    int n = 0;
    for (const Ragdoll::RagdollController* r : _ragdolls) {
        n += r->HasBalance() ? 0 : 1;
    }
    return n;
}

} // namespace ComponentBench
