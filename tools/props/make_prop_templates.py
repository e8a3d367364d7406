#!/usr/bin/env python3
"""Writes the level props' templates (assets/templates/props/), their materials
(assets/materials/props/) and the electric ray (assets/templates/fx/ElectricityRay.json).

Props are drawn with primitive meshes: a breakable's intact mesh on its root and pre-cut pieces
that sit inactive under it until the break. Edit the shapes here, run it, commit its output.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def lit(rgb):
    return {"type": "Material", "_shader": "Lit", "_color": [*rgb, 1]}


MATERIALS = {
    "crate": lit([0.62, 0.44, 0.26]),
    "crate_dark": lit([0.45, 0.31, 0.18]),
    "coinbox": lit([0.95, 0.72, 0.2]),
    "barrel": lit([0.55, 0.3, 0.16]),
    "rock": lit([0.5, 0.5, 0.52]),
    "hydrant": lit([0.9, 0.12, 0.1]),
    "metal": lit([0.55, 0.57, 0.6]),
    "tower": lit([0.85, 0.85, 0.8]),
    "coin": {"type": "Material", "_shader": "Lit", "_color": [1.0, 0.82, 0.2, 1]},
    "tip_glow": {"type": "Material", "_shader": "Additive", "_color": [0.65, 0.95, 1.0, 1],
                 "_floats": [{"name": "_Intensity", "value": 0.6}]},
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


def mat(name):
    return "materials/props/%s.json" % name


def renderer(mesh, material):
    return {"type": "MeshRenderer", "_mesh": mesh, "_material": mat(material)}


def burst(name, material, count, speed, size, lifetime=0.8, gravity=1.0):
    """A one-shot particle burst that plays when its object is first switched on."""
    return {"name": name, "active": False, "components": [{
        "type": "ParticleSystem", "_material": mat(material), "_looping": False, "_duration": 0.2,
        "_startLifetime": [lifetime * 0.6, lifetime], "_startSpeed": speed, "_startSize": size,
        "_endSizeFactor": 0.3, "_gravityModifier": gravity, "_rateOverTime": 0,
        "_bursts": [{"time": 0, "count": count}], "_shape": "Sphere", "_radius": 0.3,
        "_simulationSpace": "World", "_maxParticles": count, "_seed": 7}]}


def piece(name, position, scale, mesh, material, mass=1.0):
    """A pre-cut piece: inactive until the break, then a free body of its own."""
    return {"name": name, "active": False, "position": position, "components": [
        {"type": "Rigidbody", "_mass": mass},
        {"type": "BoxCollider", "_size": scale},
    ], "children": [{"name": "Mesh", "scale": scale, "components": [renderer(mesh, material)]}]}


def breakable(type_name, name, health, collider, mesh, scale, material, pieces, extras, fields):
    # Paths inside a template start below its root; "." is the root itself.
    shards = [p["name"] for p in pieces + extras]
    component = {"type": type_name, "_maxHealth": health, "_mainCollider": ".",
                 "_mainRigidbody": ".", "_mainRenderer": "Mesh", "_shards": shards}
    component.update(fields)
    return {"root": {"name": name, "components": [
        component,
        {"type": "Rigidbody", "_isKinematic": True},
        collider,
    ], "children": [{"name": "Mesh", "scale": scale, "components": [renderer(mesh, material)]}]
        + pieces + extras}}


def quarters(size, mesh, material, mass):
    """Four pieces side by side filling a box of `size`."""
    sx, sy, sz = size
    out = []
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        out.append(piece("Piece%d" % i, [x * sx / 4, 0, z * sz / 4], [sx / 2, sy, sz / 2], mesh, material, mass))
    return out


def crate():
    size = [1, 1, 1]
    pieces = quarters(size, "box", "crate_dark", 0.5)
    return breakable("BreakableObstacle", "Crate", 15, {"type": "BoxCollider", "_size": size}, "box", size,
                     "crate", pieces, [burst("Splinters", "splinters", 24, [2, 4], [0.08, 0.16])],
                     {"_breakSound": "audio/events/BoxBreak.json"})


def coin_box():
    size = [0.8, 0.8, 0.8]
    pieces = quarters(size, "box", "crate_dark", 0.4)
    return breakable("Box", "CoinBox", 10, {"type": "BoxCollider", "_size": size}, "box", size, "coinbox",
                     pieces, [burst("Splinters", "splinters", 20, [2, 4], [0.08, 0.14]),
                              burst("Glints", "glint", 12, [1, 2], [0.1, 0.2], 0.6, -0.2)],
                     {"_coinPrefab": "templates/props/Coin.json", "_breakSound": "audio/events/BoxBreak.json"})


def barrel():
    size = [0.7, 1.1, 0.7]
    pieces = quarters(size, "box", "barrel", 0.6)
    return breakable("BreakableObstacle", "Barrel", 20, {"type": "BoxCollider", "_size": size}, "cylinder",
                     [0.7, 0.55, 0.7], "barrel", pieces, [burst("Splinters", "splinters", 20, [2, 4], [0.08, 0.16])],
                     {"_breakSound": "audio/events/BoxBreak.json"})


def rock():
    size = [1.0, 0.8, 1.0]
    pieces = quarters(size, "sphere", "rock", 2.0)
    # Water and fire hardly scratch it.
    return breakable("BreakableObstacle", "Rock", 30, {"type": "BoxCollider", "_size": size}, "sphere", size,
                     "rock", pieces, [burst("Dust", "dust", 24, [1, 2.5], [0.15, 0.3], 1.0, 0.2)],
                     {"_damageSettings": {"DefaultMultiplier": 1,
                                          "DamageMultipliers": [{"Element": "Water", "Value": 0},
                                                                {"Element": "Fire", "Value": 0.25}]}})


def coin():
    return {"root": {"name": "Coin", "components": [{
        "type": "Coin", "_currency": 1, "_lifetime": 2, "_startPos": [0, 0.3, 0], "_upPos": [0, 1.6, 0],
        "_particleSystem": "Glint", "_coinModel": "Model", "_sound": "audio/events/CoinPickup.json"}],
        "children": [
            # On its edge facing +Z, as the model set's coin stands.
            {"name": "Model", "position": [0, 0.3, 0], "scale": [0, 0, 0], "children": [
                {"name": "Disc", "rotation": [90, 0, 0], "scale": [0.5, 0.05, 0.5],
                 "components": [renderer("cylinder", "coin")]}]},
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
    def shard(name, position, scale, mesh):
        return {"name": name, "position": position, "components": [
            {"type": "Rigidbody", "_isKinematic": True, "_mass": 0.5},
            {"type": "BoxCollider", "_size": scale}],
            "children": [{"name": "Mesh", "scale": scale, "components": [renderer(mesh, "hydrant")]}]}
    return {"root": {"name": "Hydrant", "components": [
        {"type": "Gidrant", "_maxHealth": 10, "_maxDistance": 5, "_damagePerSecond": 20,
         "_effect": {"Element": "Water", "Duration": 3, "DamagePerSecond": 0, "IsImmobilizing": False},
         "_pushForce": 25, "_puppetPushForce": 1500, "_duration": 4,
         "_rayOrigin1": "Burst/Geyser/Jet1", "_rayOrigin2": "Burst/Geyser/Jet2", "_breakFX": "Burst",
         # Its own water never breaks it.
         "_damageSettings": {"DefaultMultiplier": 1, "DamageMultipliers": [{"Element": "Water", "Value": 0}]}},
        {"type": "BoxCollider", "_size": [0.5, 0.9, 0.5], "_center": [0, 0.45, 0]}],
        "children": [
            {"name": "Body", "position": [0, 0.35, 0], "scale": [0.4, 0.35, 0.4],
             "components": [renderer("cylinder", "hydrant")]},
            {"name": "Burst", "components": [
                {"type": "GidrantBreakAnimation", "_upShard": "Burst/Cap", "_leftShard": "Burst/LeftShard",
                 "_rightShard": "Burst/RightShard", "_gayserVFX": "Burst/Geyser",
                 "_leftRay": "Burst/Geyser/Jet1", "_rightRay": "Burst/Geyser/Jet2",
                 "_rotationSpeed": [0, 45, 0], "_breakForce": 5, "_scale": 1.5, "_scaleDuration": 0.3,
                 "_scaleTrm": "Body", "_sound": "Burst"},
                {"type": "AudioSource", "_clip": "hydrant_spray_loop", "_loop": True, "_spatialBlend": 1,
                 "_outputAudioMixerGroup": "Effects", "_priority": 80}],
             "children": [
                 shard("Cap", [0, 0.8, 0], [0.45, 0.2, 0.45], "sphere"),
                 shard("LeftShard", [-0.28, 0.55, 0], [0.14, 0.2, 0.2], "cylinder"),
                 shard("RightShard", [0.28, 0.55, 0], [0.14, 0.2, 0.2], "cylinder"),
                 {"name": "Geyser", "active": False, "children": [
                     jet("Jet1", -90), jet("Jet2", 90),
                     {"name": "Column", "position": [0, 0.7, 0], "rotation": [-90, 0, 0], "components": [{
                         "type": "ParticleSystem", "_material": mat("water"), "_startLifetime": [0.6, 0.9],
                         "_startSpeed": [4, 6], "_startSize": [0.15, 0.3], "_gravityModifier": 1.0,
                         "_rateOverTime": 50, "_shape": "Cone", "_coneAngle": 10, "_radius": 0.1,
                         "_simulationSpace": "World", "_maxParticles": 60, "_seed": 9}]}]}]}]}}


def tower():
    parts = []
    # A striped lattice: legs and cross bars.
    for i, (x, z) in enumerate([(-0.35, -0.35), (0.35, -0.35), (-0.35, 0.35), (0.35, 0.35)]):
        parts.append({"name": "Leg%d" % i, "position": [x * 0.6, 2, z * 0.6], "scale": [0.12, 4, 0.12],
                      "components": [renderer("box", "tower")]})
    for i in range(4):
        parts.append({"name": "Bar%d" % i, "position": [0, 0.6 + i, 0], "scale": [0.55, 0.1, 0.55],
                      "components": [renderer("box", "metal" if i % 2 else "hydrant")]})
    tip = {"name": "Tip", "position": [0, 4.25, 0], "children": [
        {"name": "Glow", "scale": [0.45, 0.45, 0.45], "components": [renderer("sphere", "tip_glow")]},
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
