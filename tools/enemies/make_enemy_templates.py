#!/usr/bin/env python3
"""Writes the shipped enemy and soul templates (assets/templates/enemies/) from the humanoid
character template (its rig and ragdoll) and the skinned bodies of the model set (assets/models/),
so that every enemy shares one skeleton, one ragdoll and one layout of body parts and visuals. Run from the repository root after changing the humanoid or a kind below:

    python3 tools/enemies/make_enemy_templates.py

The output is committed; the build does not run this."""
import copy
import json
import os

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


def box(name, position, scale, material, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "_mesh": "box", "_material": material}]}
    if rotation is not None:
        o["rotation"] = rotation
    return o


def shard(name, position, scale, material):
    """A piece of armour: rides kinematic and collider-free until it flies off."""
    o = box(name, position, scale, material)
    o["components"] += [
        {"type": "Rigidbody", "_mass": 0.4, "_isKinematic": True},
        {"type": "BoxCollider"},
        {"type": "ProtectiveElementShard", "_rigidody": ".", "_collider": "."},
    ]
    return o


def armour(name, health, multipliers, pieces, material):
    """A protective element with its shards as children; references are filled in by the caller."""
    return {"name": name, "components": [
        {"type": "ProtectiveElement", "_maxHealth": health,
         "_damageSettings": {"DefaultMultiplier": 1, "DamageMultipliers": multipliers},
         "_shards": [], "_gradualBreaking": True, "_pushForce": 4, "_fadeoutDelay": 2.5, "_fadeoutDuration": 0.6,
         "_breakSound": "audio/events/ArmorBreak.json"}],
        "children": [shard(f"{name}Shard{i}", p, s, material) for i, (p, s) in enumerate(pieces)]}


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
    if kind.get("armour"):
        steel = "materials/enemies/armour_steel.json"
        head = next(p for p in parts if p["name"] == "Head")
        helmet = armour("Helmet", 40, [{"Element": FIRE, "Value": 0.5}], [
            ([0, 0.2, 0], [0.27, 0.07, 0.28]),
            ([0.12, 0.12, 0], [0.05, 0.14, 0.26]),
            ([-0.12, 0.12, 0], [0.05, 0.14, 0.26]),
            ([0, 0.12, 0.13], [0.24, 0.06, 0.05]),
        ], steel)
        chest = next(p for p in parts if p["name"] == "Chest")
        plates = armour("ChestPlates", 60, [{"Element": FIRE, "Value": 0.5}], [
            ([0.09, 0.18, 0.11], [0.16, 0.14, 0.05]),
            ([-0.09, 0.18, 0.11], [0.16, 0.14, 0.05]),
            ([0.09, 0.03, 0.11], [0.16, 0.14, 0.05]),
            ([-0.09, 0.03, 0.11], [0.16, 0.14, 0.05]),
            ([0, 0.11, -0.12], [0.32, 0.26, 0.04]),
        ], steel)
        head["children"] = [helmet]
        chest["children"] = [plates]
        for owner, piece in ((head, helmet), (chest, plates)):
            base = f"Ragdoll/{owner['name']}/{piece['name']}"
            piece["components"][0]["_shards"] = [f"{base}/{s['name']}" for s in piece["children"]]
            for s in piece["children"]:
                s["components"][3]["_rigidody"] = f"{base}/{s['name']}"
                s["components"][3]["_collider"] = f"{base}/{s['name']}"
    if kind.get("shield"):
        arm = next(p for p in parts if p["name"] == "LeftLowerArm")
        wood = "materials/enemies/armour_shield.json"
        shield = {"name": "Shield", "components": [
            {"type": "Shield", "_maxHealth": 80,
             "_damageSettings": {"DefaultMultiplier": 1, "DamageMultipliers": [{"Element": FIRE, "Value": 1.5},
                                                                                 {"Element": WATER, "Value": 0.5}]},
             "_shards": [], "_gradualBreaking": True, "_pushForce": 4, "_fadeoutDelay": 2.5, "_fadeoutDuration": 0.6,
             "_breakSound": "audio/events/ArmorBreak.json", "_animatorController": "animation/Shield.overrides.json"}],
            "children": [shard(f"ShieldShard{i}", p, [0.2, 0.2, 0.05], wood) for i, p in enumerate(
                [[0.1, -0.05, 0.12], [-0.1, -0.05, 0.12], [0.1, -0.25, 0.12], [-0.1, -0.25, 0.12],
                 [0.1, -0.45, 0.12], [-0.1, -0.45, 0.12]])]}
        # The shield is the arm's armour; its shards are what stops hits on that arm.
        arm["children"] = [shield]
        base = "Ragdoll/LeftLowerArm/Shield"
        shield["components"][0]["_shards"] = [f"{base}/{s['name']}" for s in shield["children"]]
        for s in shield["children"]:
            s["components"][3]["_rigidody"] = f"{base}/{s['name']}"
            s["components"][3]["_collider"] = f"{base}/{s['name']}"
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
    # A faint shell round the body: the soul's glow, and the bounds the absorber reads its height
    # from. It sits beside the skeleton, which must match the enemy's node for node.
    aura = {"name": "Aura", "position": [0, 0.9, 0], "scale": [0.62, 1.8, 0.62], "components": [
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
