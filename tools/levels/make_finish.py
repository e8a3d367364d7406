#!/usr/bin/env python3
"""Writes the finish celebration every level places at its finish: templates/levels/Finish.json.

The crowned finish character of the model set (models/FinishCharacter.glb on the humanoid rig,
celebrating through animation/Celebration.controller.json), hidden until the finish; a finish
camera a little ahead of the player that takes the view when it activates; confetti from two
cannons beside the character and sparkles round it; the win sound. The FinishAnimation on the
root plays them (game/levels/FinishAnimation.h). Placed at the finish point facing along the
path, the character stands ahead of the player, facing it.

Run from the repository root: tools/levels/make_finish.py (it rewrites the files it owns).
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")
MODEL = "models/FinishCharacter.glb"
CHARACTER_AT = [0, 0, -4.5]

# The humanoid rig's bones at rest (animation/humanoid/Humanoid.rig.json).
BONES = ("Hips", [0, 1.0, 0], [
    ("LowerSpine", [0, 0.1, 0], [
        ("MiddleSpine", [0, 0.12, 0], [
            ("Chest", [0, 0.14, 0], [
                ("Neck", [0, 0.16, 0], [("Head", [0, 0.1, 0], [])]),
                ("LeftUpperArm", [0.19, 0.1, 0], [("LeftLowerArm", [0, -0.28, 0], [("LeftHand", [0, -0.26, 0], [])])]),
                ("RightUpperArm", [-0.19, 0.1, 0],
                 [("RightLowerArm", [0, -0.28, 0], [("RightHand", [0, -0.26, 0], [])])]),
            ])])]),
    ("LeftUpperLeg", [0.1, -0.05, 0], [("LeftLowerLeg", [0, -0.44, 0], [("LeftFoot", [0, -0.43, 0], [])])]),
    ("RightUpperLeg", [-0.1, -0.05, 0], [("RightLowerLeg", [0, -0.44, 0], [("RightFoot", [0, -0.43, 0], [])])]),
])
# The crown's node in the model, below the head bone.
CROWN_AT = [0, 0.2775, 0.0173]

MATERIALS = {
    # Full-bright squares, so the paper reads against sky and grass alike.
    "materials/fx/confetti.json": {"type": "Material", "_shader": "Unlit", "_color": [1, 1, 1, 1],
                                   "_textures": [{"name": "_MainTex", "value": "builtin:white"}]},
    "materials/fx/sparkle.json": {"type": "Material", "_shader": "Additive", "_color": [1.0, 0.85, 0.4, 1],
                                  "_textures": [{"name": "_MainTex", "value": "builtin:softdot"}]},
}


def bone(entry):
    name, position, children = entry
    obj = {"name": name, "position": position}
    kids = [bone(c) for c in children]
    if name == "Head":
        kids.append({"name": "Crown", "position": CROWN_AT,
                     "components": [{"type": "ModelRenderer", "_model": MODEL, "_mesh": "Crown"}]})
    if kids:
        obj["children"] = kids
    return obj


def confetti(name, x, tilt, color, seed):
    """A cannon beside the character, leaning in by `tilt` degrees; two bursts of one colour."""
    return {"name": name, "position": [x, 0.1, CHARACTER_AT[2] + 0.3], "rotation": [0, 0, tilt], "components": [{
        "type": "ParticleSystem", "_playOnAwake": False, "_material": "materials/fx/confetti.json",
        "_looping": False, "_duration": 1.0, "_startLifetime": [2.0, 3.0], "_startSpeed": [3.5, 6.0],
        "_startSize": [0.035, 0.065], "_startColor": color, "_endSizeFactor": 0.7,
        "_colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.8, "color": [1, 1, 1, 1]},
                               {"time": 1, "color": [1, 1, 1, 0]}],
        "_gravityModifier": 0.45, "_rateOverTime": 0, "_bursts": [{"time": 0, "count": 30}, {"time": 0.35, "count": 18}],
        "_shape": "Cone", "_coneAngle": 15, "_radius": 0.1, "_simulationSpace": "World", "_maxParticles": 120,
        "_seed": seed}]}


def finish():
    character = {"name": "Character", "active": False, "position": CHARACTER_AT, "rotation": [0, 180, 0], "children": [
        {"name": "Model", "rotation": [0, 180, 0], "components": [
            {"type": "Animator", "enabled": False, "_controller": "animation/Celebration.controller.json",
             "_rig": "animation/humanoid/Humanoid.rig.json", "_clips": "animation/humanoid/clips"},
            {"type": "SkinnedMeshRenderer", "_model": MODEL, "_mesh": "Body"},
            {"type": "SkinnedMeshRenderer", "_model": MODEL, "_mesh": "Cape"}],
         "children": [bone(BONES)]}]}
    sparkles = {"name": "Sparkles", "position": [0, 1.1, CHARACTER_AT[2]], "components": [{
        "type": "ParticleSystem", "_playOnAwake": False, "_material": "materials/fx/sparkle.json",
        "_looping": False, "_duration": 2.5, "_startLifetime": [0.5, 0.9], "_startSpeed": [0.2, 0.8],
        "_startSize": [0.1, 0.22], "_endSizeFactor": 0.1, "_gravityModifier": -0.05, "_rateOverTime": 28,
        "_bursts": [{"time": 0, "count": 20}], "_shape": "Sphere", "_radius": 1.0,
        "_simulationSpace": "World", "_maxParticles": 120, "_seed": 15}]}
    cannons = [confetti("Confetti Left Gold", -1.3, -20, [1.0, 0.82, 0.2, 1], 11),
               confetti("Confetti Left Pink", -1.3, -12, [1.0, 0.4, 0.65, 1], 12),
               confetti("Confetti Right Cyan", 1.3, 20, [0.3, 0.85, 1.0, 1], 13),
               confetti("Confetti Right Green", 1.3, 12, [0.5, 0.95, 0.4, 1], 14)]
    return {"root": {
        "name": "Finish Celebration",
        "components": [{
            "type": "FinishAnimation", "_animator": "Character/Model", "_character": "Character",
            "_camera": "Camera", "_particles": [c["name"] for c in cannons] + [sparkles["name"]],
            "_particlesDelay": 0.5, "_winSound": "audio/events/WinSting.json"}],
        "children": [
            character,
            # Ahead of the player and a little below its eyes, so the view moves in on the character.
            {"name": "Camera", "active": False, "position": [0, 1.45, -0.6], "components": [
                {"type": "VirtualCamera", "_priority": 20, "_lookAt": "Camera Target", "_fieldOfView": 60}]},
            {"name": "Camera Target", "position": [0, 1.2, CHARACTER_AT[2]]},
        ] + cannons + [sparkles]}}


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    for rel, data in MATERIALS.items():
        write(rel, data)
    write("templates/levels/Finish.json", finish())


if __name__ == "__main__":
    main()
