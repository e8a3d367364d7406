#pragma once
// Builds scene objects from data: scene files, templates, and clones of live objects.
//
// Scene file (under scenes/, named after the scene): {"objects": [object, ...]}.
// Object: {"name": "Player", "layer": 0, "active": true, "position": [x,y,z],
//          "rotation": [x,y,z] (Euler degrees) or [x,y,z,w], "scale": [x,y,z],
//          "components": [{"type": "Name", "enabled": true, "<field>": value, ...}],
//          "children": [object, ...]}
// Template instance: {"template": "templates/Enemy.json", "name": ..., placement and "active" as
//          above, "overrides": [{"path": "." or "Body/Head", "type": "Name", "<field>": value}]}
// Object references are paths: from the scene's roots in a scene file ("Level/Path/Point 1"), from
// the template's root in a template ("." is the root itself, "Body/Head" below it).
// Nothing of a file that fails is left behind, and nothing of it ran.
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/data/Asset.h"

#include <string>

namespace Engine::Data {

// Makes SceneManager load "<name>" from "scenes/<name>.json" under the asset root.
void InstallSceneSource();

// Builds a scene file's objects into `scene`. Into a scene that is already loaded, the file's roots
// are activated once the whole file is built and checked.
Result<void> LoadSceneFile(const std::string& path, Scene& scene);
// Builds from JSON text; `fileName` names it in errors.
Result<void> LoadSceneText(const std::string& text, const std::string& fileName, Scene& scene);

// Clones a template's prototype under `parent` (or as a root of `scene` / the active scene). The
// template was checked when it loaded, so this cannot fail; it allocates only the new objects.
// They are created (Awake, OnEnable) once the whole tree exists.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr, Scene* scene = nullptr);
// Clones a live object's subtree: registered components and their fields are copied, references
// into the subtree point into the clone, references outside stay as they are.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

} // namespace Engine::Data
