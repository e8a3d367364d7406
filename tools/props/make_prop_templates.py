#!/usr/bin/env python3
"""Writes the level props' templates (assets/templates/props/), their materials
(assets/materials/props/) and the electric ray (assets/templates/fx/ElectricityRay.json).

Props draw the model set's meshes (assets/models/<Prop>.glb), fitted to the colliders they have:
a breakable's intact mesh on its root and the model's pre-cut pieces (under its `Pieces` node),
each an inactive body of its own under the root until the break. Edit the shapes here, run it,
commit its output.
"""
import json
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


MATERIALS = {
    "sparks": {"type": "Material", "_shader": "Additive", "_color": [0.65, 0.95, 1.0, 1],
               "_textures": [{"name": "_MainTex", "value": "builtin:softdot"}]},
    "glint": {"type": "Material", "_shader": "Additive", "_color": [1.0, 0.9, 0.45, 1],
              "_textures": [{"name": "_MainTex", "value": "builtin:softdot"}]},
    "splinters": {"type": "Material", "_shader": "Transparent", "_color": [0.6, 0.42, 0.25, 1],
                  "_textures": [{"name": "_MainTex", "value": "builtin:softdot"}]},
    "dust": {"type": "Material", "_shader": "Transparent", "_color": [0.6, 0.6, 0.6, 0.8],
             "_textures": [{"name": "_MainTex", "value": "builtin:softdot"}]},
    "water": {"type": "Material", "_shader": "Transparent", "_color": [0.2, 0.6, 1.0, 0.9],
              "_textures": [{"name": "_MainTex", "value": "builtin:softdot"}]},
    "water_line": {"type": "Material", "_shader": "ScrollingLine", "_blend": "Additive",
                   "_color": [0.35, 0.7, 1.0, 1], "_floats": [{"name": "_ScrollSpeed", "value": -4.0}],
                   "_textures": [{"name": "_MainTex", "value": "builtin:stripes"}]},
}


def read_model(name):
    """The model's nodes by name: (translation, mesh name, mesh bounds min, max) from the glb's JSON."""
    with open(os.path.join(ROOT, "models", "%s.glb" % name), "rb") as f:
        data = f.read()
    length = struct.unpack("<I", data[12:16])[0]
    gltf = json.loads(data[20:20 + length])
    nodes = {}
    for node in gltf["nodes"]:
        mesh = node.get("mesh")
        lo, hi = None, None
        if mesh is not None:
            for primitive in gltf["meshes"][mesh]["primitives"]:
                accessor = gltf["accessors"][primitive["attributes"]["POSITION"]]
                lo = accessor["min"] if lo is None else [min(a, b) for a, b in zip(lo, accessor["min"])]
                hi = accessor["max"] if hi is None else [max(a, b) for a, b in zip(hi, accessor["max"])]
        nodes[node["name"]] = {"translation": node.get("translation", [0, 0, 0]),
                               "mesh": gltf["meshes"][mesh]["name"] if mesh is not None else None,
                               "min": lo, "max": hi, "children": node.get("children", []),
                               "index": len(nodes)}
    names = [n["name"] for n in gltf["nodes"]]
    for node in nodes.values():
        node["children"] = [names[c] for c in node["children"]]
    return nodes


def snap(v):
    return [round(x, 4) + 0.0 for x in v]


def model_path(name):
    return "models/%s.glb" % name


def model_renderer(model, mesh):
    # The model's own materials: vertex colours, the tip's glow.
    return {"type": "ModelRenderer", "_model": model_path(model), "_mesh": mesh}


def fit(model, size, center):
    """Scale and offset that fit the model's intact mesh to a collider box of `size` at `center`."""
    whole = read_model(model)[model]
    extent = [h - l for l, h in zip(whole["min"], whole["max"])]
    scale = [s / e for s, e in zip(size, extent)]
    mid = [(l + h) / 2 for l, h in zip(whole["min"], whole["max"])]
    offset = [c - m * k for c, m, k in zip(center, mid, scale)]
    return scale, offset


def model_pieces(model, scale, offset, mass):
    """The model's pre-cut pieces as bodies: each at its node, with a box of its mesh's size."""
    nodes = read_model(model)
    out = []
    for i, name in enumerate(nodes["Pieces"]["children"]):
        node = nodes[name]
        mid = [(l + h) / 2 for l, h in zip(node["min"], node["max"])]
        size = [(h - l) * k for l, h, k in zip(node["min"], node["max"], scale)]
        position = [o + (t + m) * k for o, t, m, k in zip(offset, node["translation"], mid, scale)]
        out.append({"name": "Piece%d" % i, "active": False, "position": snap(position), "components": [
            {"type": "Rigidbody", "_mass": mass},
            {"type": "BoxCollider", "_size": snap(size)},
        ], "children": [{"name": "Mesh", "position": snap([-m * k for m, k in zip(mid, scale)]),
                         "scale": snap(scale), "components": [model_renderer(model, node["mesh"])]}]})
    return out


def mat(name):
    return "materials/props/%s.json" % name


def burst(name, material, count, speed, size, lifetime=0.8, gravity=1.0):
    """A one-shot particle burst that plays when its object is first switched on."""
    return {"name": name, "active": False, "components": [{
        "type": "ParticleSystem", "_material": mat(material), "_looping": False, "_duration": 0.2,
        "_startLifetime": [lifetime * 0.6, lifetime], "_startSpeed": speed, "_startSize": size,
        "_endSizeFactor": 0.3, "_gravityModifier": gravity, "_rateOverTime": 0,
        "_bursts": [{"time": 0, "count": count}], "_shape": "Sphere", "_radius": 0.3,
        "_simulationSpace": "World", "_maxParticles": count, "_seed": 7}]}


def breakable(type_name, name, health, size, mass, extras, fields):
    # Paths inside a template start below its root; "." is the root itself. The collider box is
    # centred on the root, the model fitted into it.
    scale, offset = fit(name, size, [0, 0, 0])
    pieces = model_pieces(name, scale, offset, mass)
    shards = [p["name"] for p in pieces + extras]
    component = {"type": type_name, "_maxHealth": health, "_mainCollider": ".",
                 "_mainRigidbody": ".", "_mainRenderer": "Mesh", "_shards": shards}
    component.update(fields)
    return {"root": {"name": name, "components": [
        component,
        {"type": "Rigidbody", "_isKinematic": True},
        {"type": "BoxCollider", "_size": size},
    ], "children": [{"name": "Mesh", "position": snap(offset), "scale": snap(scale),
                     "components": [model_renderer(name, name)]}] + pieces + extras}}


def crate():
    return breakable("BreakableObstacle", "Crate", 15, [1, 1, 1], 0.25,
                     [burst("Splinters", "splinters", 24, [2, 4], [0.08, 0.16])],
                     {"_breakSound": "audio/events/BoxBreak.json"})


def coin_box():
    return breakable("Box", "CoinBox", 10, [0.8, 0.8, 0.8], 0.4,
                     [burst("Splinters", "splinters", 20, [2, 4], [0.08, 0.14]),
                      burst("Glints", "glint", 12, [1, 2], [0.1, 0.2], 0.6, -0.2)],
                     {"_coinPrefab": "templates/props/Coin.json", "_breakSound": "audio/events/BoxBreak.json"})


def barrel():
    return breakable("BreakableObstacle", "Barrel", 20, [0.7, 1.1, 0.7], 0.3,
                     [burst("Splinters", "splinters", 20, [2, 4], [0.08, 0.16])],
                     {"_breakSound": "audio/events/BoxBreak.json"})


def rock():
    # Water and fire hardly scratch it.
    return breakable("BreakableObstacle", "Rock", 30, [1.0, 0.8, 1.0], 2.0,
                     [burst("Dust", "dust", 24, [1, 2.5], [0.15, 0.3], 1.0, 0.2)],
                     {"_damageSettings": {"DefaultMultiplier": 1,
                                          "DamageMultipliers": [{"Element": "Water", "Value": 0},
                                                                {"Element": "Fire", "Value": 0.25}]}})


def coin():
    return {"root": {"name": "Coin", "components": [{
        "type": "Coin", "_currency": 1, "_lifetime": 2, "_startPos": [0, 0.3, 0], "_upPos": [0, 1.6, 0],
        "_particleSystem": "Glint", "_coinModel": "Model", "_sound": "audio/events/CoinPickup.json"}],
        "children": [
            # On its edge facing +Z, as the model set's coin stands; as wide as a hand.
            {"name": "Model", "position": [0, 0.3, 0], "scale": [0, 0, 0], "children": [
                {"name": "Disc", "scale": [1.7, 1.7, 1.7], "components": [model_renderer("Coin", "Coin")]}]},
            {"name": "Glint", "position": [0, 1.0, 0], "components": [{
                "type": "ParticleSystem", "_playOnAwake": False, "_material": mat("glint"), "_looping": True,
                "_duration": 2, "_startLifetime": [0.3, 0.6], "_startSpeed": [0.2, 0.8], "_startSize": [0.08, 0.18],
                "_endSizeFactor": 0.2, "_rateOverTime": 18, "_shape": "Sphere", "_radius": 0.35,
                "_simulationSpace": "World", "_maxParticles": 16, "_seed": 11}]}]}}


def jet(name, yaw):
    # Forward (-Z) is the jet; the line shows it to the ray's length.
    return {"name": name, "position": [0, 0.55, 0], "rotation": [0, yaw, 0], "components": [
        {"type": "LineRenderer", "_material": mat("water_line"), "_positions": [[0, 0, -0.2], [0, -0.4, -5]],
         "_startWidth": 0.22, "_endWidth": 0.35}],
        "children": [{"name": "Spray", "position": [0, 0, -0.3], "components": [{
            "type": "ParticleSystem", "_material": mat("water"), "_startLifetime": [0.5, 0.8],
            "_startSpeed": [5, 7], "_startSize": [0.12, 0.24], "_gravityModifier": 1.0, "_rateOverTime": 60,
            "_shape": "Cone", "_coneAngle": 8, "_radius": 0.05, "_simulationSpace": "World",
            "_maxParticles": 60, "_seed": 5}]}]}


def hydrant():
    # The model stands on the root, as tall as the collider; the cap and side caps fly off.
    nodes = read_model("Hydrant")
    cap = nodes["Cap"]
    k = 0.9 / (cap["translation"][1] + cap["max"][1])
    scale = [k, k, k]

    def shard(name):
        node = nodes[name]
        mid = [(l + h) / 2 for l, h in zip(node["min"], node["max"])]
        size = [(h - l) * k for l, h in zip(node["min"], node["max"])]
        return {"name": name, "position": snap([(t + m) * k for t, m in zip(node["translation"], mid)]),
                "components": [
                    {"type": "Rigidbody", "_isKinematic": True, "_mass": 0.5},
                    {"type": "BoxCollider", "_size": snap(size)}],
                "children": [{"name": "Mesh", "position": snap([-m * k for m in mid]), "scale": snap(scale),
                              "components": [model_renderer("Hydrant", node["mesh"])]}]}
    body = {"name": "Body", "scale": snap(scale), "children": [
        {"name": part, "components": [model_renderer("Hydrant", part)]}
        for part in ("Body", "LeftOutlet", "RightOutlet")]}
    return {"root": {"name": "Hydrant", "components": [
        {"type": "Gidrant", "_maxHealth": 10, "_maxDistance": 5, "_damagePerSecond": 20,
         "_effect": {"Element": "Water", "Duration": 3, "DamagePerSecond": 0, "IsImmobilizing": False},
         "_pushForce": 25, "_puppetPushForce": 1500, "_duration": 4,
         "_rayOrigin1": "Burst/Geyser/Jet1", "_rayOrigin2": "Burst/Geyser/Jet2", "_breakFX": "Burst",
         # Its own water never breaks it.
         "_damageSettings": {"DefaultMultiplier": 1, "DamageMultipliers": [{"Element": "Water", "Value": 0}]}},
        {"type": "BoxCollider", "_size": [0.5, 0.9, 0.5], "_center": [0, 0.45, 0]}],
        "children": [
            body,
            {"name": "Burst", "components": [
                {"type": "GidrantBreakAnimation", "_upShard": "Burst/Cap", "_leftShard": "Burst/LeftShard",
                 "_rightShard": "Burst/RightShard", "_gayserVFX": "Burst/Geyser",
                 "_leftRay": "Burst/Geyser/Jet1", "_rightRay": "Burst/Geyser/Jet2",
                 "_rotationSpeed": [0, 45, 0], "_breakForce": 5, "_scale": 1.5, "_scaleDuration": 0.3,
                 "_scaleTrm": "Body", "_sound": "Burst"},
                {"type": "AudioSource", "_clip": "hydrant_spray_loop", "_loop": True, "_spatialBlend": 1,
                 "_outputAudioMixerGroup": "Effects", "_priority": 80}],
             "children": [
                 shard("Cap"), shard("LeftShard"), shard("RightShard"),
                 {"name": "Geyser", "active": False, "children": [
                     jet("Jet1", -90), jet("Jet2", 90),
                     {"name": "Column", "position": [0, 0.7, 0], "rotation": [-90, 0, 0], "components": [{
                         "type": "ParticleSystem", "_material": mat("water"), "_startLifetime": [0.6, 0.9],
                         "_startSpeed": [4, 6], "_startSize": [0.15, 0.3], "_gravityModifier": 1.0,
                         "_rateOverTime": 50, "_shape": "Cone", "_coneAngle": 10, "_radius": 0.1,
                         "_simulationSpace": "World", "_maxParticles": 60, "_seed": 9}]}]}]}]}}


def tower():
    # The striped model stands on the root with its glowing tip on the ray's origin.
    nodes = read_model("ElectricityTower")
    tip_height = 4.25
    k = tip_height / nodes["Tip"]["translation"][1]
    scale = snap([k, k, k])
    parts = [{"name": "Model", "scale": scale, "components": [model_renderer("ElectricityTower", "Tower")]}]
    tip = {"name": "Tip", "position": [0, tip_height, 0], "children": [
        {"name": "Glow", "scale": scale, "components": [model_renderer("ElectricityTower", "Tip")]},
        {"name": "Sparks", "components": [{
            "type": "ParticleSystem", "_material": mat("sparks"), "_startLifetime": [0.15, 0.35],
            "_startSpeed": [1, 2.5], "_startSize": [0.06, 0.14], "_rateOverTime": 25, "_shape": "Sphere",
            "_radius": 0.2, "_simulationSpace": "World", "_maxParticles": 20, "_seed": 13}]}]}
    return {"root": {"name": "ElectricityTower", "components": [
        {"type": "ElectricityTower", "_maxHealth": 25, "_duration": 3, "_damagePerSecond": 5,
         "_rayOrigin": "Tip", "_rayPrefab": "templates/fx/ElectricityRay.json", "_sound": ".",
         # Electricity only charges it.
         "_damageSettings": {"DefaultMultiplier": 1, "DamageMultipliers": [{"Element": "Electricity", "Value": 0}]}},
        {"type": "BoxCollider", "_size": [0.6, 4.4, 0.6], "_center": [0, 2.2, 0]},
        {"type": "AudioSource", "_clip": "tower_discharge", "_spatialBlend": 1,
         "_outputAudioMixerGroup": "Effects", "_priority": 70}],
        "children": parts + [tip]}}


def electricity_ray():
    return {"root": {"name": "ElectricityRay", "components": [
        {"type": "LineRenderer", "_material": "materials/hands/ray_electricity.json", "_useWorldSpace": True,
         "_positions": [[0, 0, 0], [0, 0, -1]], "_startWidth": 0.12, "_endWidth": 0.08},
        {"type": "PowerRayFX", "_start": "Start", "_end": "End", "_line": ".", "_updateScaleOffset": True,
         "_textureScrollSpeed": 3.0, "_textureLengthScale": 1.5}],
        "children": [{"name": "Start"}, {"name": "End", "children": [{"name": "Sparks", "components": [{
            "type": "ParticleSystem", "_material": "materials/hands/spark_electricity.json",
            "_startLifetime": 0.25, "_startSpeed": 1.5, "_startSize": 0.25, "_endSizeFactor": 0.2,
            "_rateOverTime": 30, "_shape": "Sphere", "_radius": 0.1, "_simulationSpace": "World",
            "_maxParticles": 16}]}]}]}}


def main():
    for name, data in MATERIALS.items():
        write("materials/props/%s.json" % name, data)
    write("templates/props/Crate.json", crate())
    write("templates/props/CoinBox.json", coin_box())
    write("templates/props/Barrel.json", barrel())
    write("templates/props/Rock.json", rock())
    write("templates/props/Coin.json", coin())
    write("templates/props/Hydrant.json", hydrant())
    write("templates/props/ElectricityTower.json", tower())
    write("templates/fx/ElectricityRay.json", electricity_ray())


if __name__ == "__main__":
    main()
