/*
 * Keeps the set of scenes and moves each through build, activation and unloading. One
 * function-local static holds the scene list, the active scene, the event streams and the queue of
 * pending operations, and the SceneManager functions work on it. Blocking and queued loads both
 * end in BuildAndActivate, which fills a new scene from the source, unloads the others for a
 * Single load, then activates the objects and publishes the event. Queued requests run only when
 * ProcessOperations is called on or after their due frame.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <deque>

namespace Engine {

Scene::~Scene() = default;

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    _objects.push_back(std::move(object));
    return raw;
}

void Scene::Forget(GameObject* object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == object; });
    if (it != _objects.end()) {
        it->release(); // the caller frees it
        _objects.erase(it);
    }
    RemoveRoot(object);
}

void Scene::AddRoot(GameObject* object) {
    if (std::find(_roots.begin(), _roots.end(), object) == _roots.end()) {
        _roots.push_back(object);
    }
}

void Scene::RemoveRoot(GameObject* object) {
    auto it = std::find(_roots.begin(), _roots.end(), object);
    if (it != _roots.end()) {
        _roots.erase(it);
    }
}

void Scene::Activate() {
    _loaded = true;
    const auto roots = _roots; // Awake may create or move objects
    for (GameObject* root : roots) {
        // The copy may be out of date by now: a root that an earlier Awake moved to another scene
        // or gave a parent is skipped here.
        if (root->_scene == this && root->_transform.Parent() == nullptr) {
            root->UpdateActiveInHierarchy();
        }
    }
}

// For "Level/Enemies/Enemy (1)" the root name is "Level", and its transform is searched for
// "Enemies/Enemy (1)". The first root with a matching name decides the result; a later root of the
// same name isn't tried.
GameObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : _roots) {
        if (root->Name() == first) {
            if (slash == std::string_view::npos) {
                return root;
            }
            Transform* t = root->GetTransform().Find(path.substr(slash + 1));
            return t != nullptr ? &t->Owner() : nullptr;
        }
    }
    return nullptr;
}

namespace {

struct PendingOperation {
    std::uint32_t Id;
    bool Load;
    std::string Name;
    LoadSceneMode Mode;
    long DueFrame;
};

struct Manager {
    std::vector<std::unique_ptr<Scene>> Scenes;
    Scene* Active = nullptr;
    SceneManager::SceneSource Source;
    Stream<SceneLoadedEvent> Loaded;
    Stream<std::string> Unloaded;
    std::deque<PendingOperation> Pending;
    std::vector<std::uint32_t> FailedIds;
    std::uint32_t NextId = 1;
};

Manager& M() {
    static Manager m;
    return m;
}

// RootObjects returns a reference to the live list, which RemoveRoot shrinks, so the loop walks a
// copy.
void DestroySceneObjects(Scene& scene) {
    const auto roots = scene.RootObjects();
    for (GameObject* root : roots) {
        GameObject::DestroyImmediate(root);
    }
}

// Frees the scene on return, so the caller's pointer dangles afterwards. If it was active, the
// first one left in the list takes over: removing active A from A, B, C makes B active.
void RemoveScene(Scene* scene) {
    auto& scenes = M().Scenes;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& p) { return p.get() == scene; });
    if (it == scenes.end()) {
        return;
    }
    std::unique_ptr<Scene> holder = std::move(*it);
    scenes.erase(it);
    if (M().Active == scene) {
        M().Active = scenes.empty() ? nullptr : scenes.front().get();
    }
}

} // namespace

// Ids start at 1, so a default operation with Id 0 reads as done and not failed.
bool SceneOperation::IsDone() const {
    const auto& pending = M().Pending;
    return std::none_of(pending.begin(), pending.end(),
                        [&](const PendingOperation& p) { return p.Id == Id; });
}

bool SceneOperation::Failed() const {
    const auto& failed = M().FailedIds;
    return std::find(failed.begin(), failed.end(), Id) != failed.end();
}

void SceneManager::SetSceneSource(SceneSource source) {
    M().Source = std::move(source);
}

// No objects exist yet, so the scene is marked loaded without Activate, and no SceneLoaded event
// is published.
Scene* SceneManager::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name));
    Scene* raw = scene.get();
    M().Scenes.push_back(std::move(scene));
    raw->_loaded = true;
    if (M().Active == nullptr) {
        M().Active = raw;
    }
    return raw;
}

// The source runs before any other scene is unloaded, so a failed Single load leaves the old
// scenes in place. While it runs, the new scene is already in the list, with IsLoaded false.
Result<Scene*> SceneManager::BuildAndActivate(const std::string& name, LoadSceneMode mode) {
    if (!M().Source) {
        return Result<Scene*>::Failure("no scene source is set");
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    M().Scenes.push_back(std::move(scene));
    Result<void> built = M().Source(name, *raw);
    if (!built) {
        // Never half-loaded: nothing was activated, so nothing of it ran; free it all.
        DestroySceneObjects(*raw);
        RemoveScene(raw);
        return Result<Scene*>::Failure(built.Error());
    }
    if (mode == LoadSceneMode::Single) {
        // Collected first, because RemoveScene erases from the list being walked.
        std::vector<Scene*> others;
        for (auto& s : M().Scenes) {
            if (s.get() != raw) {
                others.push_back(s.get());
            }
        }
        for (Scene* s : others) {
            // RemoveScene frees the scene, and the event needs its name after that.
            const std::string oldName = s->Name();
            s->_loaded = false;
            DestroySceneObjects(*s);
            RemoveScene(s);
            M().Unloaded.Publish(oldName);
        }
        M().Active = raw;
    } else if (M().Active == nullptr) {
        M().Active = raw;
    }
    raw->Activate();
    M().Loaded.Publish(SceneLoadedEvent{raw, name, mode});
    return Result<Scene*>::Success(raw);
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    const Result<Scene*> scene = BuildAndActivate(name, mode);
    if (!scene) {
        Log::Error("SceneManager:: scene '{}' failed to load: {}", name, scene.Error());
        return nullptr;
    }
    return scene.Value();
}

SceneOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    const std::uint32_t id = M().NextId++;
    // Queued on frame 10, it is due on 11, so a ProcessOperations call still in frame 10 passes
    // over it.
    M().Pending.push_back({id, true, name, mode, Time::FrameCount() + 1});
    return {id};
}

SceneOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    const std::uint32_t id = M().NextId++;
    M().Pending.push_back({id, false, name, LoadSceneMode::Additive, Time::FrameCount() + 1});
    return {id};
}

// With several scenes of one name, only the first in the list is unloaded.
bool SceneManager::UnloadScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr) {
        return false;
    }
    scene->_loaded = false;
    DestroySceneObjects(*scene);
    RemoveScene(scene);
    M().Unloaded.Publish(name);
    return true;
}

void SceneManager::ProcessOperations() {
    auto& pending = M().Pending;
    const long frame = Time::FrameCount();
    // Operations queued while these run wait for a later frame.
    std::size_t count = pending.size();
    // Erasing shifts the next entry into place i, so i moves on only past entries not yet due.
    // With due frames 5, 6, 5 on frame 5, the first and third run and the 6 stays.
    for (std::size_t i = 0; i < count;) {
        if (pending[i].DueFrame > frame) {
            ++i;
            continue;
        }
        PendingOperation op = pending[i];
        pending.erase(pending.begin() + static_cast<long>(i));
        --count;
        if (op.Load) {
            const Result<Scene*> scene = BuildAndActivate(op.Name, op.Mode);
            if (!scene) {
                Log::Error("SceneManager:: scene '{}' failed to load: {}", op.Name, scene.Error());
                M().FailedIds.push_back(op.Id);
            }
        } else if (!UnloadScene(op.Name)) {
            Log::Warning("SceneManager:: can't unload scene '{}': it isn't loaded", op.Name);
            M().FailedIds.push_back(op.Id);
        }
    }
}

Scene* SceneManager::ActiveScene() {
    return M().Active;
}
void SceneManager::SetActiveScene(Scene* scene) {
    M().Active = scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : M().Scenes) {
        if (s->Name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

int SceneManager::SceneCount() {
    return static_cast<int>(M().Scenes.size());
}
Scene* SceneManager::GetSceneAt(int index) {
    return M().Scenes[static_cast<std::size_t>(index)].get();
}
Stream<SceneLoadedEvent>& SceneManager::SceneLoaded() {
    return M().Loaded;
}
Stream<std::string>& SceneManager::SceneUnloaded() {
    return M().Unloaded;
}

// Scenes go last in the list first, without SceneUnloaded events. The source, the subscribers and
// the id counter are kept, so new operations don't start again from id 1.
void SceneManager::Reset() {
    while (!M().Scenes.empty()) {
        Scene* s = M().Scenes.back().get();
        s->_loaded = false;
        DestroySceneObjects(*s);
        RemoveScene(s);
    }
    M().Active = nullptr;
    M().Pending.clear();
    M().FailedIds.clear();
}

} // namespace Engine
