#!/usr/bin/env python3
"""Writes the player's hand templates and their effects' materials: each power's skinned hand model
(glowing in its element's colour, with the model's idle and attack animations), its ray (or flame)
effect and looping attack sound, plus the default hand, the laser's projectile and its hit spark. Run from the repository root; the files it writes
are committed."""
import json
import os

ELEMENTS = {
    # name: glow colour (the models carry their own skin and glow; these colour the effects)
    "electricity": [0.65, 0.95, 1.0, 1],
    "fire": [1.0, 0.45, 0.05, 1],
    "water": [0.25, 0.65, 1.0, 1],
    "dark": [0.7, 0.3, 1.0, 1],
    "laser": [1.0, 0.1, 0.1, 1],
    "default": [1.0, 0.9, 0.75, 1],
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def box(name, pos, size, material, rot=None):
    obj = {"name": name, "position": pos,
           "components": [{"type": "MeshRenderer", "_mesh": "box", "_material": material}]}
    if rot:
        obj["rotation"] = rot
    obj["scale"] = size
    return obj


MODELS = {"electricity": "Electricity", "fire": "Fire", "water": "Water", "dark": "Dark", "laser": "Laser",
          "default": "Default"}
RIG = "assets/animation/hands/Hands.rig.json"
# Where the model's wrist bone lands in the hand's own space: the palm just behind the ray origin.
WRIST = [0.0, 0.0, 0.06]
# The model's own size fills a third of a portrait screen; a little smaller leaves the path clear.
MODEL_SCALE = 0.8


def rig_bones():
    with open(RIG) as f:
        return json.load(f)["bones"]


def bone_tree(bones, hidden):
    """The rig's bones as objects, placed as the rig places them. The model holds both hands on one
    skin; a hand template shows only its own side, so the other forearm is shrunk to nothing (the
    clips turn and move bones, never scale them)."""
    nodes, roots = {}, []
    for bone in bones:
        path = bone["path"]
        node = {"name": path.split("/")[-1], "position": bone["position"]}
        if "rotation" in bone and any(bone["rotation"]):
            node["rotation"] = bone["rotation"]
        if path == hidden:
            node["scale"] = [0.0001, 0.0001, 0.0001]
        nodes[path] = node
        parent = path.rpartition("/")[0]
        if parent:
            nodes[parent].setdefault("children", []).append(node)
        else:
            roots.append(node)
    return roots


def wrist_offset(bones, side):
    """The wrist's place in the model, in the model's own space (the rig faces +Z)."""
    from math import cos, radians, sin
    forearm = next(b for b in bones if b["path"] == f"{side}Forearm")
    hand = next(b for b in bones if b["path"] == f"{side}Forearm/{side}Hand")
    yaw = radians(forearm.get("rotation", [0, 0, 0])[1])
    x, y, z = forearm["position"]
    hz = hand["position"][2]
    return [x + hz * sin(yaw), y, z + hz * cos(yaw)]


def model(element, left=False):
    """The power's skinned hand model on the hands rig, turned to face -Z and moved so this side's
    wrist sits just behind the hand's ray origin. Both sides come from the one model, so the left
    hand is the model's own left hand (mirrored as authored, never scaled inside out)."""
    side, other = ("Left", "Right") if left else ("Right", "Left")
    bones = rig_bones()
    wx, wy, wz = wrist_offset(bones, side)
    # Turned half round Y, the model's (x, z) becomes (-x, -z).
    s = MODEL_SCALE
    position = [round(WRIST[0] + s * wx, 5), round(WRIST[1] - s * wy, 5), round(WRIST[2] + s * wz, 5)]
    path = f"models/Hands{MODELS[element]}.glb"
    components = [
        {"type": "Animator", "_controller": "animation/hands/PowerHands.controller.json",
         "_rig": "animation/hands/Hands.rig.json", "_clips": f"{path}/clips"},
        {"type": "SkinnedMeshRenderer", "_model": path, "_mesh": "Hands"}]
    if element != "default":
        components.append({"type": "SkinnedMeshRenderer", "_model": path, "_mesh": "Glow"})
    return {"name": "Model", "position": position, "rotation": [0, 180, 0], "scale": [s, s, s], "components": components,
            "children": bone_tree(bones, f"{other}Forearm")}


def animations():
    write("assets/animation/hands/PowerHands.controller.json", {
        "name": "PowerHands", "parameters": [{"name": "IsAttacking", "type": "bool"}], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Attack", "clip": "Attack"}],
        "transitions": [
            {"from": "Idle", "to": "Attack", "blend": 0.08,
             "conditions": [{"parameter": "IsAttacking", "mode": "if"}]},
            {"from": "Attack", "to": "Idle", "blend": 0.15,
             "conditions": [{"parameter": "IsAttacking", "mode": "ifNot"}]}]})


def sound(clip):
    return {"name": "Sound", "components": [
        {"type": "AudioSource", "_clip": clip, "_loop": True, "_playOnAwake": False, "_volume": 0.85,
         "_outputAudioMixerGroup": "Effects"},
        {"type": "LoopSoundPlayer", "_source": "Sound", "_pauseFadeoutDuration": 0.35}]}


def ray(element):
    return {"name": "Ray", "active": False, "components": [
        {"type": "LineRenderer", "_material": f"materials/hands/ray_{element}.json", "_useWorldSpace": True,
         "_positions": [[0, 0, 0], [0, 0, -1]], "_startWidth": 0.09, "_endWidth": 0.05},
        {"type": "PowerRayFX", "_start": "Ray/Start", "_end": "Ray/End", "_line": "Ray",
         "_updateScaleOffset": True, "_textureScrollSpeed": 3.0, "_textureLengthScale": 1.5}],
        "children": [{"name": "Start"}, {"name": "End", "children": [
            {"name": "Glow", "components": [
                {"type": "ParticleSystem", "_material": f"materials/hands/spark_{element}.json",
                 "_startLifetime": 0.25, "_startSpeed": 1.5, "_startSize": 0.25, "_endSizeFactor": 0.2,
                 "_rateOverTime": 40, "_shape": "Sphere", "_radius": 0.1, "_simulationSpace": "World",
                 "_maxParticles": 24}]}]}]}


def flame():
    # The fire hand's effect: a cone of flame particles, and the box it burns in.
    return [
        {"name": "Ray", "active": False, "components": [
            {"type": "PowerRayFX", "_start": "Ray/Start", "_end": "Ray/End"}],
         "children": [{"name": "Start"}, {"name": "End"}, {"name": "Flames", "position": [0, 0, -0.15],
                       "components": [{"type": "ParticleSystem", "_material": "materials/hands/spark_fire.json",
                                       "_startLifetime": 0.45, "_startSpeed": 11, "_startSize": 0.35,
                                       "_endSizeFactor": 2.2, "_rateOverTime": 90, "_shape": "Cone",
                                       "_coneAngle": 12, "_radius": 0.03, "_simulationSpace": "World",
                                       "_maxParticles": 64}]}]},
        {"name": "Flame", "position": [0, 0, -3.4], "components": [
            {"type": "BoxHitDetector", "_halfExtends": [0.7, 0.7, 3.3]}]}]


def power_hand(kind, element, config, clip, extra=None, left=False):
    fields = {"type": kind, "_config": config, "_rayOirign": "Origin", "_rayFX": "Ray", "_soundPlayer": "Sound",
              "_animator": "Model"}
    fields.update(extra or {})
    children = [model(element, left), {"name": "Origin", "position": [0, 0, -0.13]}, sound(clip)]
    children += flame() if kind == "FirePowerHand" else [ray(element)]
    return {"root": {"name": "Hand", "components": [fields], "children": children}}


def main():
    animations()
    for element, glow in ELEMENTS.items():
        write(f"assets/materials/hands/glow_{element}.json",
              {"type": "Material", "_shader": "Unlit", "_color": glow})
        write(f"assets/materials/hands/ray_{element}.json",
              {"type": "Material", "_shader": "ScrollingLine", "_blend": "Additive", "_color": glow,
               "_textures": [{"name": "_MainTex", "value": "builtin:stripes"}]})
        write(f"assets/materials/hands/spark_{element}.json",
              {"type": "Material", "_shader": "Additive", "_color": glow,
               "_textures": [{"name": "_MainTex", "value": "builtin:softdot"}]})

    for suffix, left in (("", False), ("Left", True)):
        write(f"assets/templates/hands/HandRayElectricity{suffix}.json",
              power_hand("PowerHand", "electricity", "powers/RayElectricity.json", "ray_attack_loop", left=left))
        write(f"assets/templates/hands/HandFire{suffix}.json",
              power_hand("FirePowerHand", "fire", "powers/Fire.json", "fire_attack_loop", {"_hitDetector": "Flame"},
                         left))
        write(f"assets/templates/hands/HandWater{suffix}.json",
              power_hand("WaterPowerHand", "water", "powers/Water.json", "water_attack_loop",
                         {"_groundLayers": 1, "_waterPoolFX": "templates/fx/WaterPuddle.json", "_fxInterval": 0.2},
                         left))
        write(f"assets/templates/hands/HandDark{suffix}.json",
              power_hand("DarkPowerHand", "dark", "powers/Dark.json", "dark_attack_loop", left=left))
        write(f"assets/templates/hands/HandLaser{suffix}.json", {"root": {"name": "Hand", "components": [
            {"type": "PulsatingLaserHand", "_config": "powers/PulsatingLaser.json", "_shootOrigin": "Origin",
             "_projectilePrefab": "templates/hands/LaserProjectile.json", "shotSound": "audio/events/LaserShot.json",
             "_animator": "Model"}],
            "children": [model("laser", left), {"name": "Origin", "position": [0, 0, -0.13]}]}})
        write(f"assets/templates/hands/HandDefault{suffix}.json",
              {"root": {"name": "Hand", "children": [model("default", left)]}})

    write("assets/templates/hands/LaserHit.json", {"root": {"name": "LaserHit", "components": [
        {"type": "ParticleFX", "_lifeTime": 0.4, "_particleSystems": ["."]},
        {"type": "ParticleSystem", "_material": "materials/hands/spark_laser.json", "_looping": False,
         "_duration": 0.3, "_startLifetime": 0.3, "_startSpeed": 3, "_startSize": 0.3, "_endSizeFactor": 0.1,
         "_rateOverTime": 0, "_bursts": [{"time": 0, "count": 10}], "_shape": "Sphere", "_radius": 0.05,
         "_simulationSpace": "World", "_maxParticles": 16}]}})
    write("assets/templates/hands/LaserProjectile.json", {"root": {"name": "LaserProjectile", "components": [
        {"type": "Projectile", "_hitFX": "templates/hands/LaserHit.json", "_checkDistance": 0.8,
         "_checkRadius": 0.12}],
        "children": [{"name": "Bolt", "scale": [0.07, 0.07, 0.5], "components": [
            {"type": "MeshRenderer", "_mesh": "box", "_material": "materials/hands/glow_laser.json"}]}]}})
    player_hands()


POWER_HANDS = ["HandRayElectricity", "HandFire", "HandWater", "HandDark", "HandLaser"]


def player_hands():
    """The player's hands, to sit under the main camera: two invisible touch panels (left and right
    halves of the screen, under the other interface) merged for taps, the soul absorber those taps
    feed, the powers controller with its timer bar, the default hands, and for each side one aim
    point and an aim controller per power hand. Power hands start hidden; the powers controller
    shows and drives the ones of the active power."""
    panels = []
    for side, anchors in (("Left", ([0, 0], [0.5, 1])), ("Right", ([0.5, 0], [1, 1]))):
        panels.append({"name": side, "components": [
            {"type": "RectTransform", "_anchorMin": anchors[0], "_anchorMax": anchors[1], "_sizeDelta": [0, 0]},
            {"type": "Image", "_color": [1, 1, 1, 0]},
            {"type": "HandInput", "_rectTransform": f"Input/{side}"}]})
    # The power timer, low in the middle; it takes no touches. The bar sits on its root, which the
    # powers controller shows and hides, so the frame goes with the fill.
    panels.append({"name": "Power Bar", "components": [
        {"type": "RectTransform", "_anchorMin": [0.3, 0], "_anchorMax": [0.7, 0], "_pivot": [0.5, 0],
         "_anchoredPosition": [0, 70], "_sizeDelta": [0, 30]},
        {"type": "Image", "_color": "#30303099", "_raycastTarget": False},
        {"type": "ProgressBarUI", "_progressBar": "Input/Power Bar/Fill", "_fillSpeed": 4}],
        "children": [{"name": "Fill", "components": [
            {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [-6, -6]},
            {"type": "Image", "_color": "#7FE8FF", "_type": "Filled", "_fillAmount": 1, "_raycastTarget": False}]}]})
    children = [
        {"name": "Input", "components": [{"type": "Canvas", "_sortingOrder": -10}, {"type": "RectTransform"},
                                          {"type": "FullScreenInput", "_inputs": ["Input/Left", "Input/Right"]}],
         "children": panels},
        {"name": "Soul Point", "position": [0, -0.25, -1.4]}]
    rest = {"Right": [0.13, -0.17, -0.42], "Left": [-0.13, -0.17, -0.42]}
    suffix = {"Right": "", "Left": "Left"}
    children.append({"name": "Default Hands", "children": [
        {"name": side, "position": rest[side], "rotation": [12, 0, 0], "children": [
            {"template": f"templates/hands/HandDefault{suffix[side]}.json", "name": "Hand"}]}
        for side in ("Right", "Left")]})
    sides = []
    for side in ("Right", "Left"):
        x = 1 if side == "Right" else -1
        hands = [{"name": "Aim", "position": [x * 1.2, -0.6, -9], "components": [
            {"type": "Aim", "_target": f"Power Hands/{side}/Aim/Point", "_radius": [4, 2.5, 0]}],
            "children": [{"name": "Point"}]}]
        for hand in POWER_HANDS:
            name = hand[len("Hand"):]
            hands.append({"name": name, "active": False, "position": rest[side],
                          "components": [{"type": "AimHandController",
                                          "_hand": f"Power Hands/{side}/{name}/Hand",
                                          "_handInput": f"Input/{side}",
                                          "_aim": f"Power Hands/{side}/Aim"}],
                          "children": [{"template": f"templates/hands/{hand}{suffix[side]}.json", "name": "Hand"}]})
        sides.append({"name": side, "children": hands})
    children.append({"name": "Power Hands", "children": sides})
    names = [hand[len("Hand"):] for hand in POWER_HANDS]
    components = [
        {"type": "PlayerPowersController", "_defaultHands": "Default Hands", "_handsParent": "Power Hands",
         "_rightHands": [f"Power Hands/Right/{n}" for n in names],
         "_leftHands": [f"Power Hands/Left/{n}" for n in names],
         "_finalHandsMove": [0, -1.0, 0.3], "_progressBar": "Input/Power Bar"},
        # Taps pull souls from enemies only (the Enemies layer, 8).
        {"type": "SoulAbsorber", "_powersController": ".", "_input": "Input", "_layers": 256,
         "_soulDestination": "Soul Point", "_powerActivationDelay": 0.3}]
    write("assets/templates/hands/PlayerHands.json",
          {"root": {"name": "Player Hands", "components": components, "children": children}})


if __name__ == "__main__":
    main()
