#pragma once
// Scenes own scene objects. The scene manager loads scenes by name through a scene source (the
// data module's JSON loader), blocking or asynchronously, additively or replacing the others.
// A scene that fails to load leaves no objects behind.
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    // True once its objects have been activated; false while it is being built or unloaded.
    bool IsLoaded() const { return _loaded; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    int ObjectCount() const { return static_cast<int>(_objects.size()); }
    // Finds an object by a slash-separated path from a root ("Level/Enemies/Enemy (1)").
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void Forget(GameObject* object);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void Activate();

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    bool _loaded = false;
};

struct SceneLoadedEvent {
    Scene* LoadedScene = nullptr; // valid during the delivery
    std::string Name;
    LoadSceneMode Mode = LoadSceneMode::Single;
};

// A pending load or unload; IsDone() once it completed (or failed: see Failed()).
struct SceneOperation {
    std::uint32_t Id = 0;
    bool IsDone() const;
    bool Failed() const;
};

class SceneManager {
public:
    // Builds the named scene's objects into `scene` (not yet active). Fails with a message naming
    // the file, object path and field when the data is bad.
    using SceneSource = std::function<Result<void>(const std::string& name, Scene& scene)>;
    static void SetSceneSource(SceneSource source);

    // An empty scene that is loaded at once (tests, procedural content).
    static Scene* CreateScene(std::string name);

    // Blocking: the scene is loaded and announced when this returns; null on failure.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Asynchronous: completes at the end of a later frame.
    static SceneOperation LoadSceneAsync(const std::string& name,
                                         LoadSceneMode mode = LoadSceneMode::Additive);
    static SceneOperation UnloadSceneAsync(const std::string& name);
    // At once: destroys the scene's objects and forgets it.
    static bool UnloadScene(const std::string& name);

    static Scene* ActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCount();
    static Scene* GetSceneAt(int index);

    static Stream<SceneLoadedEvent>& SceneLoaded();
    static Stream<std::string>& SceneUnloaded();

    // End of frame: completes due operations.
    static void ProcessOperations();
    // Unloads everything at once; for tests and shutdown.
    static void Reset();

private:
    friend struct SceneOperation;
    static Result<Scene*> BuildAndActivate(const std::string& name, LoadSceneMode mode);
};

template <typename T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    for (int i = 0; i < SceneManager::SceneCount(); ++i) {
        for (GameObject* root : SceneManager::GetSceneAt(i)->RootObjects()) {
            root->GetComponentsInChildren(out, includeInactive);
        }
    }
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
    for (int i = 0; i < SceneManager::SceneCount(); ++i) {
        for (GameObject* root : SceneManager::GetSceneAt(i)->RootObjects()) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
    }
    return nullptr;
}

} // namespace Engine
