/*
 * Builds game objects from JSON scenes and templates, and clones templates and live objects.
 * Builder walks the nodes depth first and creates objects straight in the target scene, while
 * reading queues reference fixups and validations in the shared LoadContext. RunFixups then
 * resolves the references and validates, and only after that are held-back roots activated. A
 * template takes the same route into a scene of its own, and its instances are clones of the
 * result. The order matters: references may point forwards in the file, and validation expects
 * them resolved.
 */
#include "engine/data/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/internal/ObjectClone.h"
#include "engine/data/internal/TemplateBuilder.h"

#include <algorithm>
#include <typeinfo>

namespace Engine::Data {
namespace {

using Resolver = std::function<Result<GameObject*>(const std::string&)>;

// Walks a slash path below `start`, refusing paths that pass through two same-named siblings.
Result<GameObject*> FindBelow(const Transform& start, const std::string& path) {
    // Compares names one level at a time, so "Body/Arm" looks for Body among the children of start
    // and then for Arm among Body's. An empty path gives start itself. Every child is compared
    // even after a match, since a second one makes the path ambiguous.
    const Transform* current = &start;
    std::size_t begin = 0;
    while (begin < path.size()) {
        const std::size_t slash = path.find('/', begin);
        const std::string part =
            path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        const Transform* match = nullptr;
        for (const Transform* child : current->Children()) {
            if (child->Owner().Name() == part) {
                if (match != nullptr) {
                    return Result<GameObject*>::Failure(
                        "path '" + path + "' is ambiguous: two objects are named '" + part + "'");
                }
                match = child;
            }
        }
        if (match == nullptr) {
            return Result<GameObject*>::Failure("reference to a missing object '" + path + "'");
        }
        current = match;
        if (slash == std::string::npos) {
            break;
        }
        begin = slash + 1;
    }
    return Result<GameObject*>::Success(&current->Owner());
}

// The first part of the path picks a root and the rest is walked below it. Roots are listed when
// the resolver is called, not when it is made, so objects built in between are found. Roots the
// scene already had count too, and can make a name ambiguous. The scene is held by reference and
// must outlive the resolver.
Resolver SceneResolver(Scene& scene) {
    return [&scene](const std::string& path) -> Result<GameObject*> {
        const std::size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        GameObject* root = nullptr;
        for (GameObject* r : scene.RootObjects()) {
            if (r->Name() == first) {
                if (root != nullptr) {
                    return Result<GameObject*>::Failure(
                        "path '" + path + "' is ambiguous: two objects are named '" + first + "'");
                }
                root = r;
            }
        }
        if (root == nullptr) {
            return Result<GameObject*>::Failure("reference to a missing object '" + path + "'");
        }
        return slash == std::string::npos ? Result<GameObject*>::Success(root)
                                          : FindBelow(root->GetTransform(), path.substr(slash + 1));
    };
}

// Paths start below root and don't include its name; "." means root itself. The pointer is copied,
// so the resolver can outlive the variable it was made from, but not the object.
Resolver SubtreeResolver(GameObject* root) {
    return [root](const std::string& path) -> Result<GameObject*> {
        if (path == ".") {
            return Result<GameObject*>::Success(root);
        }
        return FindBelow(root->GetTransform(), path);
    };
}

// Turns nodes into objects in one scene and reports through one context, both of which must
// outlive it. Its methods return null or false once the context holds an error, and the caller
// must then stop, as half-built objects may be left in the tree. Roots built into a loaded scene
// are listed in _held until ReleaseHeldRoots; if that isn't reached, the destructor destroys them.
class Builder {
public:
    Builder(Scene& scene, LoadContext& ctx) : _scene(scene), _ctx(ctx) {}
    // A file that fails leaves nothing behind in a loaded scene: the roots it built so far, held
    // back and never awake, go with the builder.
    ~Builder() {
        for (const auto& [root, active] : _held) {
            GameObject::DestroyImmediate(root);
        }
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // Builds one object (or template instance) and its subtree.
    GameObject* Build(const Node& n, Transform* parent, const std::string& parentPath,
                      const Resolver& resolver) {
        if (!ExpectKind(n, Node::Kind::Object, _ctx)) {
            return nullptr;
        }
        // An instance has its own set of allowed fields, so it branches off before the name is
        // required: an instance may leave its name out and keep the prototype's.
        if (const Node* t = n.Get("template")) {
            return BuildInstance(n, *t, parent, parentPath);
        }
        static const std::vector<std::string_view> allowed = {"name",     "layer", "active",     "position",
                                                              "rotation", "scale", "components", "children"};
        const Node* nameNode = n.Get("name");
        // Until the name is known, errors can only point at the parent.
        _ctx.ObjectPath = parentPath;
        _ctx.Field = "name";
        std::string name;
        if (nameNode == nullptr) {
            _ctx.Fail("every object needs a name");
            return nullptr;
        }
        if (!FieldCodec<std::string>::Read(*nameNode, name, _ctx)) {
            return nullptr;
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        _ctx.ObjectPath = path;
        // Unknown keys are refused before the object is created, so a misspelt field is an error
        // instead of being ignored.
        for (const auto& [key, value] : n.Members) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                _ctx.Field = key;
                _ctx.Fail("unknown object field");
                return nullptr;
            }
        }

        GameObject* o = GameObject::Create(name, &_scene);
        if (parent != nullptr) {
            o->GetTransform().SetParent(parent, false);
        } else {
            // A root counts as active unless its "active" field says otherwise; ReadPlacement may
            // change that next.
            HoldBack(*o, true);
        }
        if (!ReadPlacement(n, *o)) {
            return nullptr;
        }
        if (const Node* c = n.Get("components")) {
            _ctx.Field = "components";
            if (!ExpectKind(*c, Node::Kind::Array, _ctx)) {
                return nullptr;
            }
            for (std::size_t i = 0; i < c->Items.size(); ++i) {
                if (!BuildComponent(c->Items[i], *o, resolver, i)) {
                    return nullptr;
                }
            }
        }
        // Children come last because building them moves ObjectPath on to their own paths.
        // Components read after this point would report errors under a child's name.
        if (const Node* children = n.Get("children")) {
            _ctx.Field = "children";
            if (!ExpectKind(*children, Node::Kind::Array, _ctx)) {
                return nullptr;
            }
            for (const Node& child : children->Items) {
                if (Build(child, &o->GetTransform(), path, resolver) == nullptr) {
                    return nullptr;
                }
            }
        }
        return o;
    }

    // Activates the roots held back while the file was built, in file order.
    void ReleaseHeldRoots() {
        for (const auto& [root, active] : _held) {
            root->SetActive(active);
        }
        _held.clear();
    }

private:
    // Building into a scene that is already loaded: each root stays inactive until the whole file
    // is built and checked, so nothing of it runs before (or at all, when the file fails).
    void HoldBack(GameObject& root, bool active) {
        if (!_scene.IsLoaded()) {
            root.SetActive(active);
            return;
        }
        root.SetActive(false);
        _held.emplace_back(&root, active);
    }
    // For a held root this only changes the state recorded for later. Calling the object's own
    // SetActive here would start it before the file is checked. Other objects are set directly.
    void SetActive(GameObject& o, bool active) {
        for (auto& [root, held] : _held) {
            if (root == &o) {
                held = active;
                return;
            }
        }
        o.SetActive(active);
    }

    // Fields that are absent leave the object as it is, so an instance keeps its prototype's layer
    // and placement where it gives none. Position, rotation and scale are local to the parent.
    bool ReadPlacement(const Node& n, GameObject& o) {
        if (const Node* v = n.Get("layer")) {
            _ctx.Field = "layer";
            int layer = 0;
            if (!FieldCodec<int>::Read(*v, layer, _ctx)) {
                return false;
            }
            if (layer < 0 || layer > 31) {
                return _ctx.Fail("layers are 0..31");
            }
            o.SetLayer(layer);
        }
        if (const Node* v = n.Get("active")) {
            _ctx.Field = "active";
            bool active = true;
            if (!FieldCodec<bool>::Read(*v, active, _ctx)) {
                return false;
            }
            SetActive(o, active);
        }
        Transform& t = o.GetTransform();
        if (const Node* v = n.Get("position")) {
            _ctx.Field = "position";
            glm::vec3 p;
            if (!FieldCodec<glm::vec3>::Read(*v, p, _ctx)) {
                return false;
            }
            t.SetLocalPosition(p);
        }
        if (const Node* v = n.Get("rotation")) {
            _ctx.Field = "rotation";
            glm::quat r;
            if (!FieldCodec<glm::quat>::Read(*v, r, _ctx)) {
                return false;
            }
            t.SetLocalRotation(r);
        }
        if (const Node* v = n.Get("scale")) {
            _ctx.Field = "scale";
            glm::vec3 s;
            if (!FieldCodec<glm::vec3>::Read(*v, s, _ctx)) {
                return false;
            }
            t.SetLocalScale(s);
        }
        _ctx.Field.clear();
        return true;
    }

    // Errors use the index, as in "components[2]", until the type is known, and then the type's
    // name, as in "Door.speed".
    bool BuildComponent(const Node& n, GameObject& o, const Resolver& resolver, std::size_t index) {
        _ctx.Field = "components[" + std::to_string(index) + "]";
        if (!ExpectKind(n, Node::Kind::Object, _ctx)) {
            return false;
        }
        const Node* typeNode = n.Get("type");
        if (typeNode == nullptr || typeNode->Type != Node::Kind::String) {
            return _ctx.Fail("a component names its type");
        }
        const ComponentType* type = Registry::FindComponent(typeNode->String);
        if (type == nullptr) {
            return _ctx.Fail("unknown component type '" + typeNode->String + "'");
        }
        // The component is added to its object before its fields are read, because a queued
        // reference keeps the address of the field it will fill.
        Component* c = o.AddComponent(type->Create());
        if (const Node* e = n.Get("enabled")) {
            _ctx.Field = typeNode->String + ".enabled";
            bool enabled = true;
            if (!FieldCodec<bool>::Read(*e, enabled, _ctx)) {
                return false;
            }
            c->SetEnabled(enabled);
        }
        _ctx.Field = typeNode->String;
        // Set for every component, since an instance's overrides may have left their own resolver
        // in the context. ReadReference copies it into the fixup.
        _ctx.ResolvePath = resolver;
        // Cast turns the Component pointer into one to the registered type, which the field
        // locators expect. "type" and "enabled" are dealt with above, so ReadFields must skip them
        // or it would refuse them as unknown.
        const bool ok = ReadFields(type->Fields, type->Cast(c), n, _ctx, {"type", "enabled"});
        if (ok) {
            QueueValidate(*type, *c, typeNode->String);
        }
        _ctx.Field.clear();
        return ok;
    }

    // A component may check its set-up once the whole file is built and every reference in it
    // resolved, those of objects listed after it included.
    void QueueValidate(const ComponentType& type, Component& c, const std::string& field) {
        if (type.Validate == nullptr) {
            return;
        }
        // The pointers are kept until RunFixups, so neither the registry entry nor the component
        // may be destroyed before then. The path and field name are copied because the context
        // moves on.
        const ComponentType* t = &type;
        Component* component = &c;
        _ctx.Validations.push_back([t, component, objectPath = _ctx.ObjectPath, field](LoadContext& ctx) {
            ctx.ObjectPath = objectPath;
            ctx.Field = field;
            const Result<void> valid = t->Validate(*component);
            return valid.Ok() || ctx.Fail(valid.Error());
        });
    }

    // A template instance is a clone of the template's checked prototype, then placed, renamed and
    // overridden as the instance says.
    GameObject* BuildInstance(const Node& n, const Node& templateNode, Transform* parent,
                              const std::string& parentPath) {
        _ctx.ObjectPath = parentPath;
        _ctx.Field = "template";
        std::string templatePath;
        if (!FieldCodec<std::string>::Read(templateNode, templatePath, _ctx)) {
            return nullptr;
        }
        const Result<const Template*> loaded = AssetDatabase::Load<Template>(templatePath);
        if (!loaded) {
            _ctx.Fail("template can't be loaded: " + loaded.Error());
            return nullptr;
        }
        const Template* source = loaded.Value();
        static const std::vector<std::string_view> allowed = {"template", "name",     "active", "layer",
                                                              "position", "rotation", "scale",  "overrides"};
        for (const auto& [key, value] : n.Members) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                _ctx.Field = key;
                _ctx.Fail("unknown template instance field");
                return nullptr;
            }
        }

        GameObject* root = CloneSubtree(source->Prototype(), _scene, source->ComponentTypes());
        if (parent != nullptr) {
            root->GetTransform().SetParent(parent, false);
            root->SetActive(source->Prototype().ActiveSelf());
        } else {
            // Starts from the prototype's active state; an "active" field on the instance replaces
            // it in ReadPlacement.
            HoldBack(*root, source->Prototype().ActiveSelf());
        }
        if (const Node* nameNode = n.Get("name")) {
            _ctx.Field = "name";
            std::string name;
            if (!FieldCodec<std::string>::Read(*nameNode, name, _ctx)) {
                return nullptr;
            }
            root->SetName(name);
        }
        // Uses the name after any renaming, so errors show the object as the scene will have it.
        const std::string path = parentPath.empty() ? root->Name() : parentPath + "/" + root->Name();
        _ctx.ObjectPath = path;
        if (!ReadPlacement(n, *root)) {
            return nullptr;
        }
        if (const Node* overrides = n.Get("overrides")) {
            _ctx.Field = "overrides";
            if (!ExpectKind(*overrides, Node::Kind::Array, _ctx)) {
                return nullptr;
            }
            // Override paths, and the object references inside overrides, are looked up within
            // this instance, not in the whole scene. An override with path "." changes the
            // instance's root.
            const Resolver inside = SubtreeResolver(root);
            for (const Node& o : overrides->Items) {
                if (!ApplyOverride(o, inside, path)) {
                    return nullptr;
                }
            }
        }
        return root;
    }

    // Changes only the fields it lists on an existing component; it can't add one. The first
    // component of exactly the named type is used, so a derived type doesn't match and a second
    // one of the same type can't be reached.
    bool ApplyOverride(const Node& n, const Resolver& inside, const std::string& instancePath) {
        if (!ExpectKind(n, Node::Kind::Object, _ctx)) {
            return false;
        }
        const Node* pathNode = n.Get("path");
        const Node* typeNode = n.Get("type");
        if (pathNode == nullptr || pathNode->Type != Node::Kind::String || typeNode == nullptr ||
            typeNode->Type != Node::Kind::String) {
            return _ctx.Fail("an override names a \"path\" and a component \"type\"");
        }
        const Result<GameObject*> found = inside(pathNode->String);
        if (!found) {
            return _ctx.Fail(found.Error());
        }
        GameObject* target = found.Value();
        const ComponentType* type = Registry::FindComponent(typeNode->String);
        if (type == nullptr) {
            return _ctx.Fail("unknown component type '" + typeNode->String + "'");
        }
        Component* component = nullptr;
        for (const auto& c : target->Components()) {
            // typeid needs a reference to the object to give its actual type; applied to the smart
            // pointer it would give the pointer's type.
            const Component& candidate = *c;
            if (typeid(candidate) == *type->Type) {
                component = c.get();
                break;
            }
        }
        if (component == nullptr) {
            return _ctx.Fail("object '" + pathNode->String + "' has no " + typeNode->String + " to override");
        }
        // Errors give the full path: "Body/Arm" in the instance "Room/Robot" becomes
        // "Room/Robot/Body/Arm".
        _ctx.ObjectPath = pathNode->String == "." ? instancePath : instancePath + "/" + pathNode->String;
        _ctx.Field = typeNode->String;
        _ctx.ResolvePath = inside;
        if (!ReadFields(type->Fields, type->Cast(component), n, _ctx, {"path", "type"})) {
            return false;
        }
        // The override may have broken what held for the prototype, so the component is validated
        // again with its new values.
        QueueValidate(*type, *component, typeNode->String);
        return true;
    }

    Scene& _scene;
    LoadContext& _ctx;
    std::vector<std::pair<GameObject*, bool>> _held; // held-back roots and their own "active"
};

// All the fixups run before the first validation, so Validate can follow references to objects
// anywhere in the file. It stops at the first failure, with the reason in ctx.Error, and the lists
// are then left uncleared.
bool RunFixups(LoadContext& ctx) {
    for (auto& fixup : ctx.Fixups) {
        if (!fixup(ctx)) {
            return false;
        }
    }
    ctx.Fixups.clear();
    for (auto& validate : ctx.Validations) {
        if (!validate(ctx)) {
            return false;
        }
    }
    ctx.Validations.clear();
    return true;
}

} // namespace

Result<void> LoadSceneText(const std::string& text, const std::string& fileName, Scene& scene) {
    Result<Node> parsed = ParseJson(text);
    if (!parsed) {
        return Result<void>::Failure(fileName + ": " + parsed.Error());
    }
    const Node& root = parsed.Value();
    LoadContext ctx;
    ctx.File = fileName;
    // Counting the members refuses extra fields and also a second "objects", since the parser
    // keeps members as a list and Get would see only the first.
    if (!root.IsObject() || root.Get("objects") == nullptr || root.Members.size() != 1) {
        return Result<void>::Failure(fileName + ": a scene file holds one field, \"objects\"");
    }
    const Node& objects = *root.Get("objects");
    ctx.Field = "objects";
    if (!ExpectKind(objects, Node::Kind::Array, ctx)) {
        return Result<void>::Failure(ctx.Error);
    }
    ctx.Field.clear();
    // Declared after ctx, so it is destroyed first. On the early returns below its destructor
    // removes the held roots, after the error has been copied into the result.
    Builder builder(scene, ctx);
    const Resolver resolver = SceneResolver(scene);
    for (const Node& o : objects.Items) {
        if (builder.Build(o, nullptr, "", resolver) == nullptr) {
            return Result<void>::Failure(ctx.Error);
        }
    }
    if (!RunFixups(ctx)) {
        return Result<void>::Failure(ctx.Error);
    }
    builder.ReleaseHeldRoots();
    return Result<void>::Success();
}

// The path is passed on as the file name, so it begins every error message from the load.
Result<void> LoadSceneFile(const std::string& path, Scene& scene) {
    const Result<std::string> text = AssetDatabase::ReadFile(path);
    if (!text) {
        return Result<void>::Failure(text.Error());
    }
    return LoadSceneText(text.Value(), path, scene);
}

// Must run before scenes are loaded by name through SceneManager. The name "Level1" is read from
// "scenes/Level1.json".
void InstallSceneSource() {
    SceneManager::SetSceneSource([](const std::string& name, Scene& scene) {
        return LoadSceneFile("scenes/" + name + ".json", scene);
    });
}

Template::Template() = default;

Template::~Template() {
    if (_scene != nullptr) {
        // Loops over a local list, so destroying roots can't disturb the iteration.
        const std::vector<GameObject*> roots = _scene->RootObjects();
        for (GameObject* root : roots) {
            GameObject::DestroyImmediate(root);
        }
    }
}

Result<std::unique_ptr<Template>> TemplateBuilder::Build(const std::string& path, const Node& rootNode) {
    using R = Result<std::unique_ptr<Template>>;
    auto t = std::make_unique<Template>();
    t->_scene = std::make_unique<Scene>(path); // never loaded: nothing built into it wakes up
    LoadContext ctx;
    ctx.File = path;
    Builder builder(*t->_scene, ctx);
    // Paths are relative to the template's root, which exists once Build returns; the references
    // are resolved after that.
    GameObject* root = nullptr;
    // Captures the variable, not its value, which is still null while Build runs. Fixups read it
    // only from RunFixups, when it is set. Copies of this resolver refer to the local variable, so
    // they mustn't be used after this function returns.
    const Resolver relative = [&root](const std::string& p) { return SubtreeResolver(root)(p); };
    root = builder.Build(rootNode, nullptr, "", relative);
    if (root == nullptr || !RunFixups(ctx)) {
        return R::Failure(ctx.Error); // the template's destructor frees what was built
    }
    t->_root = root;
    // Gathered once here, so that cloning the prototype can be handed the list each time.
    CollectComponentTypes(*root, t->_types);
    return R::Success(std::move(t));
}

// The scene is the one given, else the parent's, else the active one, else a new one named
// "Untitled". The clone gets the prototype's active state last, after it has its parent.
GameObject* Instantiate(const Template& source, Transform* parent, Scene* scene) {
    if (scene == nullptr) {
        scene = parent != nullptr ? parent->Owner().GetScene() : SceneManager::ActiveScene();
    }
    if (scene == nullptr) {
        scene = SceneManager::CreateScene("Untitled");
    }
    GameObject* root = CloneSubtree(source.Prototype(), *scene, source.ComponentTypes());
    if (parent != nullptr) {
        root->GetTransform().SetParent(parent, false);
    }
    root->SetActive(source.Prototype().ActiveSelf());
    return root;
}

// Clones a live object into the parent's scene, or into the original's when there is no parent.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent != nullptr ? parent->Owner().GetScene() : original.GetScene();
    GameObject* root = CloneSubtree(original, *scene, {});
    if (parent != nullptr) {
        root->GetTransform().SetParent(parent, false);
    } else {
        // Without a parent the clone is a root, so the original's local placement would put it
        // elsewhere. An original at local x = 1 under an unrotated, unscaled parent at x = 10 has
        // its clone placed at x = 11.
        const Transform& st = original.GetTransform();
        root->GetTransform().SetPosition(st.Position());
        root->GetTransform().SetRotation(st.Rotation());
    }
    root->SetActive(original.ActiveSelf());
    return root;
}

} // namespace Engine::Data
