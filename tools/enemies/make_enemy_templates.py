#!/usr/bin/env python3
"""Writes the shipped enemy and soul templates (assets/templates/enemies/) from the humanoid
character template (its rig and ragdoll) and the skinned bodies of the model set (assets/models/),
so that every enemy shares one skeleton, one ragdoll and one layout of body parts and visuals. Run from the repository root after changing the humanoid or a kind below:

    python3 tools/enemies/make_enemy_templates.py

The output is committed; the build does not run this."""
import copy
import json
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
HUMANOID = "templates/characters/Humanoid.json"
OUT = "templates/enemies"
LAYER = 8  # enemies: never baked into the navigation mesh (the floor bakes layer 0)
GROUND_MASK = 1

# Element numbers of the damage model (stored by number in data, names also read).
OTHER, WATER, ELECTRICITY, FIRE, DARK = "Other", "Water", "Electricity", "Fire", "Dark"

# One entry per shipped enemy. "tint" is the body's material, "soul" the power's soul template.
KINDS = [
    {"name": "EnemyElectricity", "power": "powers/RayElectricity.json", "tint": "materials/enemies/body_electricity.json",
     "soul": "SoulElectricity", "health": 100, "speed": 2.2},
    {"name": "EnemyFire", "power": "powers/Fire.json", "tint": "materials/enemies/body_fire.json",
     "soul": "SoulFire", "health": 100, "speed": 2.2},
    {"name": "EnemyWater", "power": "powers/Water.json", "tint": "materials/enemies/body_water.json",
     "soul": "SoulWater", "health": 100, "speed": 2.2},
    {"name": "EnemyDark", "power": "powers/Dark.json", "tint": "materials/enemies/body_dark.json",
     "soul": "SoulDark", "health": 100, "speed": 2.2},
    {"name": "EnemyLaser", "power": "powers/PulsatingLaser.json", "tint": "materials/enemies/body_laser.json",
     "soul": "SoulLaser", "health": 100, "speed": 2.2},
    {"name": "EnemyArmoured", "power": "powers/RayElectricity.json", "tint": "materials/enemies/body_steel.json",
     "soul": "SoulElectricity", "health": 120, "speed": 2.0, "armour": True},
    {"name": "EnemyShield", "power": "powers/Fire.json", "tint": "materials/enemies/body_steel.json",
     "soul": "SoulFire", "health": 100, "speed": 2.0, "shield": True},
    {"name": "EnemyHeavy", "power": "powers/Dark.json", "tint": "materials/enemies/body_heavy.json",
     "soul": "SoulDark", "health": 300, "speed": 1.3, "scale": 1.25,
     "model": "models/HumanoidHeavy.glb"},
]

SOULS = {
    "SoulElectricity": "materials/enemies/soul_electricity.json",
    "SoulFire": "materials/enemies/soul_fire.json",
    "SoulWater": "materials/enemies/soul_water.json",
    "SoulDark": "materials/enemies/soul_dark.json",
    "SoulLaser": "materials/enemies/soul_laser.json",
}

SPINE = "Model/Hips/LowerSpine/MiddleSpine"
CHEST = SPINE + "/Chest"


def load(path):
    with open(os.path.join(ASSETS, path)) as f:
        return json.load(f)


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def walk(obj, path=""):
    """Depth-first: the node, then each child's subtree in order (the soul's pose order)."""
    yield path, obj
    for child in obj.get("children", []):
        yield from walk(child, (path + "/" if path else "") + child["name"])


def find(obj, path):
    for p, o in walk(obj):
        if p == path:
            return o
    raise KeyError(path)


def set_layer(obj):
    obj["layer"] = LAYER
    for child in obj.get("children", []):
        set_layer(child)


def skinned_model(humanoid, model_file, material):
    """The humanoid's animated rig (bones only) drawn by one skinned body mesh of `model_file` in
    `material`, so that a dead look or a dissolve reaches the whole body."""
    model = copy.deepcopy(humanoid["root"]["children"][0])

    def bones_only(o):
        o["children"] = [bones_only(c) for c in o.get("children", []) if not c.get("components")]
        return o

    bones_only(model)
    model["components"].append({"type": "SkinnedMeshRenderer", "_model": model_file, "_mesh": "Body",
                                "_material": material})
    return model


def read_glb(path):
    """The JSON chunk of a model file (node tree, meshes, accessor bounds)."""
    with open(os.path.join(ASSETS, path), "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length])


def armour_pieces(model_file):
    """The model's armour: per group node (its name, the bone it hangs on), its shards as
    (node name, position on the bone, half-size of the mesh's box)."""
    gltf = read_glb(model_file)
    nodes = gltf["nodes"]
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    pieces = {}
    for i, group in enumerate(nodes):
        shards = [nodes[c] for c in group.get("children", []) if "_Shard" in nodes[c].get("name", "")]
        if not shards:
            continue
        assert "rotation" not in group and "scale" not in group, group["name"]
        offset = group.get("translation", [0, 0, 0])
        bone = nodes[parent[i]]["name"]
        found = []
        for shard in shards + [nodes[c] for c in group.get("children", []) if nodes[c] not in shards]:
            assert "rotation" not in shard and "scale" not in shard, shard["name"]
            position = [round(a + b, 5) for a, b in zip(offset, shard.get("translation", [0, 0, 0]))]
            accessor = gltf["accessors"][gltf["meshes"][shard["mesh"]]["primitives"][0]["attributes"]["POSITION"]]
            low, high = accessor["min"], accessor["max"]
            size = [round(h - l, 4) for l, h in zip(low, high)]
            centre = [round((h + l) / 2, 4) for l, h in zip(low, high)]
            found.append((shard["name"], position, size, centre))
        pieces[group["name"]] = (bone, found)
    return pieces


def shard(name, position, size, centre, model_file):
    """A piece of armour drawn as the model's own shard mesh: rides kinematic and collider-free
    until it flies off, then tumbles in a box of its own shape."""
    return {"name": name, "position": position, "components": [
        {"type": "ModelRenderer", "_model": model_file, "_mesh": name},
        {"type": "Rigidbody", "_mass": 0.4, "_isKinematic": True},
        {"type": "BoxCollider", "_size": size, "_center": centre},
        {"type": "ProtectiveElementShard", "_rigidody": ".", "_collider": "."},
    ]}


def armour(name, health, multipliers, shards, model_file, kind="ProtectiveElement", extra=None):
    """A protective element with the model's shards of that piece as children; references are
    filled in by the caller."""
    element = {"type": kind, "_maxHealth": health,
               "_damageSettings": {"DefaultMultiplier": 1, "DamageMultipliers": multipliers},
               "_shards": [], "_gradualBreaking": True, "_pushForce": 1.2, "_fadeoutDelay": 2.5,
               "_fadeoutDuration": 0.6, "_breakSound": "audio/events/ArmorBreak.json"}
    element.update(extra or {})
    return {"name": name, "components": [element],
            "children": [shard(n, p, s, c, model_file) for n, p, s, c in shards]}


def wear(parts, pieces, model_file, name, health, multipliers, **kw):
    """Hangs the model's armour group `name` under the ragdoll body of its bone."""
    bone, shards = pieces[name]
    owner = next(p for p in parts if p["name"] == bone)
    piece = armour(name, health, multipliers, shards, model_file, **kw)
    owner.setdefault("children", []).append(piece)
    base = f"Ragdoll/{bone}/{name}"
    piece["components"][0]["_shards"] = [f"{base}/{s['name']}" for s in piece["children"]]
    for s in piece["children"]:
        s["components"][3]["_rigidody"] = f"{base}/{s['name']}"
        s["components"][3]["_collider"] = f"{base}/{s['name']}"


def ragdoll_parts(bones, kind):
    """One body object per ragdoll bone, named as the controller names them, carrying the hit
    surface; the controller gives them their body, capsule, joint and muscle when it builds."""
    parts = []
    for bone in bones:
        name = bone["Bone"].split("/")[-1]
        head = name == "Head"
        part = {"name": name, "components": [
            {"type": "Rigidbody", "_mass": bone["Mass"]},
            {"type": "CapsuleCollider", "_radius": bone["Radius"], "_height": bone["Height"],
             "_direction": bone["Direction"], "_center": bone["Center"]},
            {"type": "EnemyBodyPart", "_enemy": ".", "_collider": f"Ragdoll/{name}", "_rigidbody": f"Ragdoll/{name}",
             # Head shots hurt twice as much.
             "_damageSettings": {"DefaultMultiplier": 2 if head else 1, "DamageMultipliers": []}}]}
        parts.append(part)
    model_file = kind.get("model", "models/Humanoid.glb")
    if kind.get("armour") or kind.get("shield"):
        pieces = armour_pieces(model_file)
    if kind.get("armour"):
        half_fire = [{"Element": FIRE, "Value": 0.5}]
        wear(parts, pieces, model_file, "Helmet", 40, half_fire)
        wear(parts, pieces, model_file, "ChestPlate", 60, half_fire)
        wear(parts, pieces, model_file, "LeftShoulderPad", 25, half_fire)
        wear(parts, pieces, model_file, "RightShoulderPad", 25, half_fire)
    if kind.get("shield"):
        # The shield is the arm's armour; its shards are what stops hits on that arm.
        wear(parts, pieces, model_file, "Shield", 80, [{"Element": FIRE, "Value": 1.5}, {"Element": WATER, "Value": 0.5}],
             kind="Shield", extra={"_animatorController": "animation/Shield.overrides.json"})
    return parts


def element_fx():
    """The element visuals under an "FX" child, at the body's middle."""
    return {"name": "FX", "position": [0, 0, 0], "children": [
        {"name": "Fire", "active": False, "position": [0, 0.7, 0], "components": [
            {"type": "ParticleSystem", "_material": "materials/demo/flame.json", "_playOnAwake": False,
             "_startLifetime": [0.5, 1.0], "_startSpeed": [0.8, 1.8], "_startSize": [0.4, 0.75],
             "_endSizeFactor": 0.25, "_rateOverTime": 70, "_coneAngle": 20, "_radius": 0.3, "_maxParticles": 100,
             "_simulationSpace": "World",
             "_colorOverLifetime": [{"time": 0, "color": [1, 1, 0.7, 1]}, {"time": 0.5, "color": [1, 0.6, 0.2, 0.8]},
                                    {"time": 1, "color": [1, 0.2, 0, 0]}]},
            {"type": "FireEnemyFX", "_particleSystem": "FX/Fire", "_animator": "Model", "_animatorParameter": "IsFire"}]},
        {"name": "Electricity", "active": False, "position": [0, 0.95, 0], "scale": [0.62, 1.85, 0.62], "children": [
            {"name": "Shell", "components": [
                {"type": "MeshRenderer", "_mesh": "capsule", "_material": "materials/enemies/shock_shell.json",
                 "enabled": False}]}],
         "components": [
            {"type": "ElectricityEnemyFX", "_renderer": "FX/Electricity/Shell", "_loopDuration": 0.08,
             "_animator": "Model", "_animatorParameter": "IsElectricity"}]},
        {"name": "Water", "active": False, "position": [0, 0.05, 0], "components": [
            {"type": "WaterEnemyFX", "_waterPoolFX": "templates/fx/WaterPuddle.json", "_delay": 0.3,
             "_groundLayers": GROUND_MASK, "_maxDistance": 1, "_raycastOffset": [0, 0.05, 0]}]},
        {"name": "Dissolve", "components": [
            {"type": "DissolveEnemyFX", "_renderer": "Model",
             "_dissolveMaterial": "materials/enemies/dissolve.json", "_shaderValueName": "_DissolveAmount",
             "_duration": 1.5}]},
    ]}


def enemy(humanoid, kind):
    ragdoll = copy.deepcopy(humanoid["root"]["components"][0])
    bones = ragdoll["_bones"]
    model = skinned_model(humanoid, kind.get("model", "models/Humanoid.glb"), kind["tint"])
    model["components"].append({"type": "EnemyModel"})
    parts = ragdoll_parts(bones, kind)
    root = {
        "name": kind["name"],
        "components": [
            ragdoll,
            {"type": "NavMeshAgent", "_speed": kind["speed"], "_radius": 0.35, "_height": 1.8, "_acceleration": 12},
            {"type": "NavMeshMovement", "_agent": ".", "_maxSpeed": kind["speed"], "_stoppingDistance": 1,
             "_rotationSpeed": 360},
            {"type": "Enemy", "_maxHealth": kind["health"], "_power": kind["power"], "_movement": ".", "_body": ".",
             "_soulPrefab": f"{OUT}/souls/{kind['soul']}.json", "_hitSound": "audio/events/Hit.json",
             "_hitVoiceSound": "audio/events/HitVoice.json", "_hitSoundsInterval": 0.6},
            {"type": "EnemyBody", "_model": "Model", "_animator": "Model", "_renderer": "Model",
             "_deadMaterial": "materials/enemies/dead.json", "_animatedHipsRoot": "Model/Hips", "_ragdoll": ".",
             "_middleSpine": SPINE, "_bodyParts": [f"Ragdoll/{p['name']}" for p in parts],
             "_dissolveFX": "FX/Dissolve",
             "_effectsFX": [{"Element": FIRE, "FX": "FX/Fire"}, {"Element": ELECTRICITY, "FX": "FX/Electricity"},
                            {"Element": WATER, "FX": "FX/Water"}]},
        ],
        "children": [model, {"name": "Ragdoll", "children": parts}, element_fx()],
    }
    if "scale" in kind:
        s = kind["scale"]
        root["children"][0]["scale"] = [s, s, s]
    set_layer(root)
    return {"root": root}


def soul(humanoid, name, material):
    model = skinned_model(humanoid, "models/Soul.glb", material)
    hips_paths = [("Model/" + p) if p else "Model" for p, _ in walk(model)]
    hips = [p for p in hips_paths if p == "Model/Hips" or p.startswith("Model/Hips/")]
    # A faint shell hugging the body: the soul's glow, and the bounds the absorber reads its height
    # from. It sits beside the skeleton, which must match the enemy's node for node. Slim and dim,
    # so it reads as a glow and not as a solid ball round the soul.
    aura = {"name": "Aura", "position": [0, 0.9, 0], "scale": [0.44, 1.8, 0.3], "components": [
        {"type": "MeshRenderer", "_mesh": "capsule", "_material": material.replace("soul_", "aura_")}]}
    root = {
        "name": name,
        "components": [
            {"type": "EnemySoul", "_powerDuration": 10, "_posLerpDuration": 0.25, "_animator": "Model",
             "_renderer": "Aura", "_hipsRoot": "Model/Hips", "_hips": hips}],
        "children": [model, aura],
    }
    return {"root": root}


def main():
    humanoid = load(HUMANOID)
    for kind in KINDS:
        write(f"{OUT}/{kind['name']}.json", enemy(humanoid, kind))
    for name, material in SOULS.items():
        write(f"{OUT}/souls/{name}.json", soul(humanoid, name, material))


if __name__ == "__main__":
    main()
