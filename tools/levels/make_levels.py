#!/usr/bin/env python3
"""Writes the first three level scenes, their level data and their materials.

Each level is a path along the ground (the main scene's camera stands at eye height above the
player) through a small low-poly scene: ground, cliffs and walls of primitive meshes, and trees, rocks,
fences and buildings from the model set (assets/models), all on static colliders the navigation
mesh is baked from.
Control points sit on the path; their enemies stand ahead of the stop, inside the player's view,
facing the player. The last point holds no enemies: it is the finish.

Run from the repository root: tools/levels/make_levels.py (it rewrites the files it owns).
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")
ENEMIES = "templates/enemies/"
PROPS = "templates/props/"
# Height of each prop's origin above the ground (the breakables are centred on theirs).
PROP_LIFT = {"Crate": 0.5, "CoinBox": 0.4, "Barrel": 0.55, "Rock": 0.4, "Hydrant": 0.0, "ElectricityTower": 0.0}
# How far a fight can carry an enemy from where it stands: a push speeds a ragdoll up to 7 m/s at
# most, so the water ray (the strongest) held on an enemy until it leaves the ray's 25 m reach throws
# it about 19 m from 15 m ahead and about 26 m from right by the hand (game_shipped_levels_tests
# measures both), with a margin. The ground, and so the navigation mesh baked from it, reaches this
# far round every enemy, and a little more, so a pushed enemy lands where it can walk back from.
PUSH_REACH = 40.0
GROUND_PAST_REACH = 3.0


def write(rel, data, compact=False):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            f.write('{"objects": [\n')
            f.write(",\n".join("  " + json.dumps(o) for o in data["objects"]))
            f.write("\n]}\n")
        else:
            json.dump(data, f, indent=1)
            f.write("\n")


def lit(color):
    return {"type": "Material", "_shader": "Lit", "_color": color + [1]}


def sky(top, horizon, bottom, exponent):
    return {"type": "Material", "_shader": "Sky",
            "_colors": [{"name": "_TopColor", "value": top + [1]},
                        {"name": "_HorizonColor", "value": horizon + [1]},
                        {"name": "_BottomColor", "value": bottom + [1]}],
            "_floats": [{"name": "_Exponent", "value": exponent}]}


MATERIALS = {
    "grass": lit([0.42, 0.70, 0.34]),
    "meadow_path": lit([0.74, 0.66, 0.48]),
    "bark": lit([0.42, 0.28, 0.18]),
    "leaves": lit([0.22, 0.52, 0.24]),
    "leaves_light": lit([0.46, 0.66, 0.26]),
    "rock": lit([0.56, 0.56, 0.58]),
    "sand": lit([0.86, 0.70, 0.48]),
    "sandstone": lit([0.78, 0.50, 0.32]),
    "sandstone_dark": lit([0.60, 0.36, 0.24]),
    # Tints over the rock model's grey: light, since they multiply its own colours.
    "boulder": lit([1.0, 0.74, 0.52]),
    "boulder_dark": lit([0.88, 0.58, 0.42]),
    "cactus": lit([0.34, 0.56, 0.30]),
    "cobble": lit([0.50, 0.48, 0.46]),
    "plaster": lit([0.86, 0.80, 0.70]),
    "brick": lit([0.66, 0.32, 0.24]),
    "roof": lit([0.36, 0.22, 0.30]),
    "wood": lit([0.52, 0.38, 0.24]),
    "lamp": lit([1.0, 0.86, 0.50]),
    "lantern_glow": {"type": "Material", "_shader": "Unlit", "_color": [1.0, 0.72, 0.32, 1]},
    "balloon_red": lit([0.90, 0.28, 0.24]),
    "balloon_yellow": lit([0.98, 0.80, 0.26]),
    "balloon_blue": lit([0.30, 0.52, 0.92]),
    "sky_meadow": sky([0.20, 0.48, 0.96], [0.82, 0.92, 1.0], [0.60, 0.70, 0.62], 0.6),
    "sky_canyon": sky([0.30, 0.36, 0.72], [1.0, 0.70, 0.42], [0.72, 0.50, 0.38], 0.45),
    "sky_town": sky([0.16, 0.12, 0.36], [0.86, 0.50, 0.56], [0.30, 0.26, 0.34], 0.5),
}


def material(name):
    return "materials/levels/%s.json" % name


def shape(name, mesh, mat, position, size, collider=None, rotation=None, look_offset=(0, 0, 0)):
    """A static piece: the collider on the object, the mesh on a scaled child."""
    obj = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation:
        obj["rotation"] = rotation
    if collider:
        obj["components"] = [collider]
    obj["children"] = [{"name": "Look", "position": list(look_offset), "scale": [round(v, 3) for v in size],
                        "components": [{"type": "MeshRenderer", "_mesh": mesh, "_material": material(mat)}]}]
    return obj


def box(name, mat, position, size, yaw=0.0):
    return shape(name, "box", mat, position, size, {"type": "BoxCollider", "_size": size},
                 [0, round(yaw, 2), 0] if yaw else None)


# Sizes of the model set's scenery (from their files), so a piece can be scaled to the room it has.
TREE_HEIGHT = 2.85
ROCK_SIZE = (1.2, 0.65, 1.0)
STOREY = (4.26, 3.04, 4.26)
FENCE_LENGTH = {"FenceWood": 2.0, "FenceMetal": 2.1}


def model_look(name, model, position, scale, rotation=None, mesh=None, mat=None):
    """A child drawing a model of the set; `mesh` picks its intact mesh when the file also holds
    pre-cut pieces, `mat` tints it in place of the model's own colours."""
    renderer = {"type": "ModelRenderer", "_model": "models/%s.glb" % model}
    if mesh:
        renderer["_mesh"] = mesh
    if mat:
        renderer["_material"] = material(mat)
    look = {"name": name, "position": [round(v, 3) for v in position], "scale": [round(v, 3) for v in scale],
            "components": [renderer]}
    if rotation:
        look["rotation"] = rotation
    return look


def rock(name, mat, position, size, yaw=0.0):
    """A rock of the model set on the ground, round a sphere collider at `position`."""
    radius = min(size) * 0.5
    lift = position[1]
    scale = [size[0] / ROCK_SIZE[0], (size[1] * 0.5 + lift) / ROCK_SIZE[1], size[2] / ROCK_SIZE[2]]
    obj = {"name": name, "position": [round(v, 3) for v in position],
           "components": [{"type": "SphereCollider", "_radius": round(radius, 3)}],
           "children": [model_look("Look", "Rock", [0, -lift, 0], scale, mesh="Rock",
                                   mat=None if mat == "rock" else mat)]}
    if yaw:
        obj["rotation"] = [0, round(yaw, 2), 0]
    return obj


def tree(name, x, z, height, crown, rng):
    """A tree of the model set, `height` tall; `crown` is kept for the layout's random sequence."""
    trunk = height * 0.45
    s = height / TREE_HEIGHT
    return {"name": name, "position": [round(x, 3), 0, round(z, 3)], "rotation": [0, rng.randint(0, 359), 0],
            "components": [{"type": "CapsuleCollider", "_radius": 0.3, "_height": round(trunk, 3),
                            "_center": [0, round(trunk / 2, 3), 0]}],
            "children": [model_look("Look", "Tree", [0, 0, 0], [s, s, s])]}


def cactus(name, x, z, height, rng):
    obj = {"name": name, "position": [round(x, 3), 0, round(z, 3)], "rotation": [0, rng.randint(0, 359), 0],
           "components": [{"type": "CapsuleCollider", "_radius": 0.35, "_height": height, "_center": [0, height / 2, 0]}],
           "children": [{"name": "Stem", "position": [0, height / 2, 0], "scale": [0.7, height / 2, 0.7],
                         "components": [{"type": "MeshRenderer", "_mesh": "capsule", "_material": material("cactus")}]},
                        {"name": "Arm", "position": [0.55, height * 0.6, 0], "scale": [0.4, 0.5, 0.4],
                         "components": [{"type": "MeshRenderer", "_mesh": "capsule", "_material": material("cactus")}]}]}
    return obj


def house(name, x, z, yaw, width, depth, height, wall):
    """Storeys of the model set under its roof: the ground floor with the door towards local +Z,
    a second storey on the taller houses. `wall` tints the walls."""
    storeys = 1 if height < 4.3 else 2
    sx, sz = width / STOREY[0], depth / STOREY[2]
    tall = storeys * STOREY[1]
    looks = [model_look("Storey %d" % (k + 1), "BuildingEntrance" if k == 0 else "BuildingBlock",
                        [0, k * STOREY[1], 0], [sx, 1, sz], mat=wall) for k in range(storeys)]
    looks.append(model_look("Roof", "BuildingRoof", [0, tall, 0], [sx, 1, sz]))
    return {"name": name, "position": [round(x, 3), 0, round(z, 3)], "rotation": [0, round(yaw, 2), 0],
            "components": [{"type": "BoxCollider", "_size": [round(width, 3), round(tall, 3), round(depth, 3)],
                            "_center": [0, round(tall / 2, 3), 0]}],
            "children": looks}


def lamp(name, x, z):
    return {"name": name, "position": [round(x, 3), 0, round(z, 3)],
            "components": [{"type": "CapsuleCollider", "_radius": 0.15, "_height": 3.2, "_center": [0, 1.6, 0]}],
            "children": [{"name": "Post", "position": [0, 1.6, 0], "scale": [0.18, 1.6, 0.18],
                          "components": [{"type": "MeshRenderer", "_mesh": "cylinder", "_material": material("wood")}]},
                         {"name": "Light", "position": [0, 3.35, 0], "scale": [0.45, 0.45, 0.45],
                          "components": [{"type": "MeshRenderer", "_mesh": "sphere", "_material": material("lamp")}]}]}


# ---------------------------------------------------------------------------------------------
# Path geometry


def heading_at(points, i):
    """Unit (x, z) direction of travel of the path's curve at control point i."""
    per = 64
    curve = catmull_rom(points, per_segment=per)
    at = i * per
    a = curve[max(at - 1, 0)] if i > 0 else curve[at]
    b = curve[min(at + 1, len(curve) - 1)] if i < len(points) - 1 else curve[at]
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    return dx / n, dz / n


def catmull_rom(points, per_segment=12):
    """The path's own curve (centripetal Catmull-Rom, reflected end points), sampled."""
    pts = [(2 * points[0][0] - points[1][0], 2 * points[0][1] - points[1][1])] + list(points) + \
          [(2 * points[-1][0] - points[-2][0], 2 * points[-1][1] - points[-2][1])]
    out = []

    def knot(t, a, b):
        return t + max(math.hypot(b[0] - a[0], b[1] - a[1]), 1e-6) ** 0.5

    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        t0 = 0.0
        t1 = knot(t0, p0, p1)
        t2 = knot(t1, p1, p2)
        t3 = knot(t2, p2, p3)
        for k in range(per_segment):
            t = t1 + (t2 - t1) * k / per_segment

            def lerp(a, b, ta, tb):
                wa, wb = (tb - t) / (tb - ta), (t - ta) / (tb - ta)
                return (a[0] * wa + b[0] * wb, a[1] * wa + b[1] * wb)

            a1, a2, a3 = lerp(p0, p1, t0, t1), lerp(p1, p2, t1, t2), lerp(p2, p3, t2, t3)
            b1, b2 = lerp(a1, a2, t0, t2), lerp(a2, a3, t1, t3)
            out.append(lerp(b1, b2, t1, t2))
    out.append(points[-1])
    return out


def sample_path(points, step=1.0):
    out = []
    curve = catmull_rom(points)
    for (ax, az), (bx, bz) in zip(curve, curve[1:]):
        n = max(1, int(math.hypot(bx - ax, bz - az) / step))
        out += [(ax + (bx - ax) * t / n, az + (bz - az) * t / n) for t in range(n)]
    out.append(points[-1])
    return out


def distance_to(samples, x, z):
    return min(math.hypot(x - sx, z - sz) for sx, sz in samples)


class Level:
    def __init__(self, name, seed, ground_mat, path_mat):
        self.name = name
        self.rng = random.Random(seed)
        self.ground_mat = ground_mat
        self.path_mat = path_mat
        self.points = []  # (name, x, z, enemies or None)
        self.props = {}  # point name: [(template, lateral, distance)], placed like its enemies
        self.scenery = []
        self.blocked = []  # (x, z, radius): enemy spots and the ground between them and their stop
        self.drifters = []  # scenery carried round endless paths in the air

    def point(self, name, x, z, enemies=None, props=()):
        self.points.append((name, x, z, enemies))
        # Props stand where the player's powers reach them from the stop: within about 6.5 m (the
        # flame's reach) and inside a portrait screen's view, between the stop and its enemies,
        # where no scenery is scattered.
        self.props[name] = list(props)

    def xz(self):
        return [(p[1], p[2]) for p in self.points]

    def enemy_spots(self, of_props=False):
        """World (x, z) and yaw of every enemy (or prop), by point index."""
        spots = {}
        xz = self.xz()
        for i, (name, x, z, enemies) in enumerate(self.points):
            if not enemies:
                continue
            hx, hz = heading_at(xz, i)
            rx, rz = -hz, hx  # right of the heading
            spots[i] = []
            for template, lateral, distance in (self.props[name] if of_props else enemies):
                ex, ez = x + hx * distance + rx * lateral, z + hz * distance + rz * lateral
                yaw = math.degrees(math.atan2(-(x - ex), -(z - ez)))  # facing the stop
                spots[i].append((template, ex, ez, yaw))
        return spots

    def free(self, x, z, clearance):
        if distance_to(self.samples, x, z) < clearance:
            return False
        return all(math.hypot(x - bx, z - bz) >= r for bx, bz, r in self.blocked)

    def scatter(self, count, clearance, make, bounds):
        placed = 0
        tries = 0
        while placed < count and tries < count * 60:
            tries += 1
            x = self.rng.uniform(bounds[0], bounds[1])
            z = self.rng.uniform(bounds[2], bounds[3])
            if self.free(x, z, clearance):
                self.scenery.append(make(placed + 1, x, z))
                self.blocked.append((x, z, 2.5))
                placed += 1

    def prepare(self):
        self.samples = sample_path(self.xz())
        for i, spots in self.enemy_spots().items():
            _, px, pz, _ = self.points[i]
            for _, ex, ez, _ in spots:
                self.blocked.append((ex, ez, 4.0))
                for t in (0.25, 0.5, 0.75):  # the run towards the player stays clear
                    self.blocked.append((px + (ex - px) * t, pz + (ez - pz) * t, 3.0))
        xs = [p[0] for p in self.samples]
        zs = [p[1] for p in self.samples]
        self.bounds = (min(xs) - 28, max(xs) + 28, min(zs) - 30, max(zs) + 30)
        # Scenery is scattered within `bounds` (the same random numbers as ever); the ground goes on
        # under every enemy's push reach.
        reach = PUSH_REACH + GROUND_PAST_REACH
        ex = [ex for spots in self.enemy_spots().values() for _, ex, _, _ in spots]
        ez = [ez for spots in self.enemy_spots().values() for _, _, ez, _ in spots]
        x0, x1, z0, z1 = self.bounds
        self.ground_bounds = (min([x0] + [x - reach for x in ex]), max([x1] + [x + reach for x in ex]),
                              min([z0] + [z - reach for z in ez]), max([z1] + [z + reach for z in ez]))

    def path_strip(self):
        """Flat stones along the curve the player rides, so the way ahead reads on the ground."""
        out = []
        curve = catmull_rom(self.xz(), per_segment=6)
        for k, ((ax, az), (bx, bz)) in enumerate(zip(curve, curve[1:])):
            length = math.hypot(bx - ax, bz - az)
            if length < 1e-3:
                continue
            yaw = math.degrees(math.atan2(-(bx - ax), -(bz - az)))
            out.append({"name": "Way %d" % (k + 1), "position": [round((ax + bx) / 2, 3), 0.01, round((az + bz) / 2, 3)],
                        "rotation": [0, round(yaw, 2), 0],
                        "children": [{"name": "Look", "scale": [3.2, 0.02, round(length + 1.6, 3)],
                                      "components": [{"type": "MeshRenderer", "_mesh": "box",
                                                      "_material": material(self.path_mat)}]}]})
        return out

    def scene(self, continue_delay=1.0):
        x0, x1, z0, z1 = self.ground_bounds
        width, depth = x1 - x0, z1 - z0
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        ground = {"name": "Ground", "position": [round(cx, 3), -0.5, round(cz, 3)],
                  "components": [{"type": "BoxCollider", "_size": [round(width, 3), 1, round(depth, 3)]},
                                 {"type": "NavMeshSurface", "_layerMask": 1}],
                  "children": [{"name": "Look", "position": [0, 0.5, 0],
                                "scale": [round(width / 10, 3), 1, round(depth / 10, 3)],
                                "components": [{"type": "MeshRenderer", "_mesh": "plane",
                                                "_material": material(self.ground_mat)}]}]}
        spots = self.enemy_spots()
        prop_spots = self.enemy_spots(of_props=True)
        path_children = []
        for i, (name, x, z, enemies) in enumerate(self.points):
            child = {"name": name, "position": [x, 0, z]}
            is_stop = enemies is not None
            if is_stop:
                child["components"] = [{"type": "ControlPoint"}]
                if enemies:
                    content = []
                    for k, (template, ex, ez, yaw) in enumerate(spots[i]):
                        label = template.replace("Enemy", "") or "Enemy"
                        content.append({"template": ENEMIES + template + ".json", "name": "%s %d" % (label, k + 1),
                                        "position": [round(ex - x, 3), 0, round(ez - z, 3)],
                                        "rotation": [0, round(yaw, 2), 0]})
                    for k, (template, ex, ez, yaw) in enumerate(prop_spots.get(i, [])):
                        content.append({"template": PROPS + template + ".json", "name": "%s %d" % (template, k + 1),
                                        "position": [round(ex - x, 3), PROP_LIFT[template], round(ez - z, 3)],
                                        "rotation": [0, round(yaw, 2), 0]})
                    child["components"][0]["_contentRoot"] = "Path/%s/Content" % name
                    child["children"] = [{"name": "Content", "children": content}]
            path_children.append(child)
        objects = [
            {"name": "Level", "components": [{"type": "LevelManager", "_continueDelay": continue_delay,
                                              "_spline": "Path"}]},
            {"name": "Path", "components": [{"type": "SplinePath"}], "children": path_children},
            ground,
            {"name": "Way", "children": self.path_strip()},
            {"name": "Scenery", "children": self.scenery},
            finish_celebration(self),
        ]
        if self.drifters:
            objects.append({"name": "Drifters", "children": self.drifters})
        return {"objects": objects}


def finish_arch(level, mat, trim):
    """A gate just past the finish, so the end of the way reads from afar."""
    xz = level.xz()
    hx, hz = heading_at(xz, len(xz) - 1)
    rx, rz = -hz, hx
    fx, fz = xz[-1][0] + hx * 7, xz[-1][1] + hz * 7
    yaw = math.degrees(math.atan2(-hx, -hz))
    out = []
    for side, label in ((-1, "Left"), (1, "Right")):
        out.append(box("Finish Gate %s" % label, mat, [fx + rx * 3.2 * side, 2.6, fz + rz * 3.2 * side], [0.9, 5.2, 0.9], yaw))
    out.append(shape("Finish Gate Top", "box", trim, [fx, 5.5, fz], [7.6, 0.7, 1.1], None, [0, round(yaw, 2), 0]))
    return out


def finish_celebration(level):
    """The celebration at the finish, facing the player as it arrives (templates/levels/Finish.json)."""
    xz = level.xz()
    hx, hz = heading_at(xz, len(xz) - 1)
    yaw = math.degrees(math.atan2(-hx, -hz))
    return {"template": "templates/levels/Finish.json", "name": "Finish Celebration",
            "position": [xz[-1][0], 0, xz[-1][1]], "rotation": [0, round(yaw, 2), 0]}


def drifter(name, look, centre, radius, height, bob, loop, seed):
    """A piece of scenery carried round a closed ring of points in the air (a PathAnimation): `look`
    is what moves, the ring an ellipse round `centre` that rises and falls by `bob`."""
    rng = random.Random(seed)
    phase = rng.uniform(0, 2 * math.pi)
    count = 8
    points = []
    for k in range(count + 1):  # the first point again last, so each run ends where the next begins
        a = phase + 2 * math.pi * (k % count) / count
        points.append({"name": "Point %d" % (k + 1),
                       "position": [round(centre[0] + math.cos(a) * radius[0], 3),
                                    round(height + math.sin(2 * a) * bob, 3),
                                    round(centre[1] + math.sin(a) * radius[1], 3)]})
    base = "Drifters/%s/" % name
    return {"name": name, "components": [{"type": "PathAnimation", "_loopDuration": loop, "_target": base + "Look",
                                          "_points": [base + "Points/" + p["name"] for p in points]}],
            "children": [{"name": "Look", "children": look}, {"name": "Points", "children": points}]}


def balloon(mat):
    """A hot-air balloon: the envelope over a small basket."""
    return [{"name": "Envelope", "position": [0, 2.4, 0], "scale": [3.0, 3.4, 3.0],
             "components": [{"type": "MeshRenderer", "_mesh": "sphere", "_material": material(mat)}]},
            {"name": "Basket", "scale": [0.9, 0.7, 0.9],
             "components": [{"type": "MeshRenderer", "_mesh": "box", "_material": material("wood")}]}]


def lantern():
    """A floating paper lantern, glowing."""
    return [{"name": "Paper", "scale": [0.55, 0.75, 0.55],
             "components": [{"type": "MeshRenderer", "_mesh": "sphere", "_material": material("lantern_glow")}]}]


def ahead_of(level, stop, ahead, lateral):
    """The ground point `ahead` metres along the heading at the stop named `stop` and `lateral` to its
    right: the portrait view is narrow, so scenery meant to be seen stands ahead of where it is seen."""
    xz = level.xz()
    i = next(k for k, p in enumerate(level.points) if p[0] == stop)
    hx, hz = heading_at(xz, i)
    return xz[i][0] + hx * ahead - hz * lateral, xz[i][1] + hz * ahead + hx * lateral


def balloons(level, seed, spots):
    """Balloons in the sky ahead of stops: `spots` is (stop, metres ahead, metres to the right, height)."""
    mats = ["balloon_red", "balloon_yellow", "balloon_blue"]
    for k, (stop, ahead, lateral, height) in enumerate(spots):
        centre = ahead_of(level, stop, ahead, lateral)
        level.drifters.append(drifter("Balloon %d" % (k + 1), balloon(mats[k % len(mats)]), centre, (5.0, 3.5),
                                      height, 0.8, 26.0 + 4.0 * k, seed + k))


def lanterns(level, seed, spots):
    """Lanterns floating over the street ahead of stops, as `balloons` places them."""
    for k, (stop, ahead, lateral, height) in enumerate(spots):
        centre = ahead_of(level, stop, ahead, lateral)
        level.drifters.append(drifter("Lantern %d" % (k + 1), lantern(), centre, (2.5, 1.8), height, 0.5,
                                      11.0 + 1.5 * k, seed + k))


def along_path(level, offset, every, make, skip_near_points=10.0, spread=0.0):
    """Pieces beside the path on both sides, lengthwise along it, leaving gaps round the stops and
    the enemies' ground. `make(name, x, z, yaw, length)` builds one piece."""
    xz = level.xz()
    stops = [(p[1], p[2]) for p in level.points if p[3]]
    out = []
    for (ax, az), (bx, bz) in zip(xz, xz[1:]):
        length = math.hypot(bx - ax, bz - az)
        hx, hz = (bx - ax) / length, (bz - az) / length
        rx, rz = -hz, hx
        yaw = math.degrees(math.atan2(-hx, -hz))
        t = every / 2
        while t < length:
            for side in (-1, 1):
                away = offset + level.rng.uniform(0, spread)
                x = ax + hx * t + rx * away * side
                z = az + hz * t + rz * away * side
                if all(math.hypot(x - sx, z - sz) > skip_near_points for sx, sz in stops) and \
                        all(math.hypot(x - bx_, z - bz_) >= r for bx_, bz_, r in level.blocked):
                    out.append(make(len(out) + 1, x, z, yaw, every))
            t += every
    return out


def fence_panels(model, length):
    """Fence models of the set end to end along local Z, stretched a little to fill `length`."""
    count = max(1, round(length / FENCE_LENGTH[model]))
    stretch = length / (count * FENCE_LENGTH[model])
    step = length / count
    return [model_look("Panel %d" % (i + 1), model, [0, 0, -length / 2 + step * (i + 0.5)], [stretch, 1, 1],
                       rotation=[0, 90, 0]) for i in range(count)]


def fence(k, x, z, yaw, length):
    """A wooden fence beside the path, one collider."""
    return {"name": "Fence %d" % k, "position": [round(x, 3), 0, round(z, 3)], "rotation": [0, round(yaw, 2), 0],
            "components": [{"type": "BoxCollider", "_size": [0.2, 1.1, round(length, 3)], "_center": [0, 0.55, 0]}],
            "children": fence_panels("FenceWood", length)}


def metal_fence_maker(level):
    """Iron railings along the streets; draws the same random numbers as a wall did, so the
    rest of the layout stays where it was."""
    def make(k, x, z, yaw, length):
        level.rng.uniform(0.85, 1.15)
        level.rng.choice(["brick"])
        level.rng.uniform(0.8, 1.2)
        run = round(length * level.rng.uniform(0.9, 1.1), 2)
        turn = yaw + level.rng.uniform(-0.0, 0.0)
        return {"name": "Railing %d" % k, "position": [round(x, 3), 0, round(z, 3)], "rotation": [0, round(turn, 2), 0],
                "components": [{"type": "BoxCollider", "_size": [0.2, 1.2, run], "_center": [0, 0.6, 0]}],
                "children": fence_panels("FenceMetal", run)}
    return make


def wall_maker(level, mats, height, thickness, name, tilt=0.0, vary=0.15):
    def make(k, x, z, yaw, length):
        h = round(height * level.rng.uniform(1 - vary, 1 + vary), 2)
        return box("%s %d" % (name, k), level.rng.choice(mats), [x, h / 2, z],
                   [round(thickness * level.rng.uniform(0.8, 1.2), 2), h, round(length * level.rng.uniform(0.9, 1.1), 2)],
                   yaw + level.rng.uniform(-tilt, tilt))
    return make


def meadow():
    level = Level("level_01", 11, "grass", "meadow_path")
    level.point("Start", 0, 0, [("EnemyFire", -1.6, 15), ("EnemyWater", 1.6, 17)],
                [("Hydrant", -1.5, 6.0), ("CoinBox", 1.2, 5.0), ("Crate", 1.7, 6.3)])
    level.point("Bend 1", 3, -18)
    level.point("Glade", 10, -36, [("EnemyWater", -2.2, 16), ("EnemyFire", 0, 19), ("EnemyWater", 2.2, 16)],
                [("Hydrant", -1.6, 6.5), ("ElectricityTower", 1.6, 6.2), ("CoinBox", 1.0, 4.5)])
    level.point("Bend 2", 8, -52)
    level.point("Finish", 2, -66, [])
    level.prepare()
    level.scenery += along_path(level, 6.5, 3.0, fence)
    level.scenery += finish_arch(level, "rock", "wood")
    balloons(level, 110, [("Start", 45, 9, 13), ("Glade", 50, -10, 16), ("Finish", 40, 7, 11)])
    level.scatter(34, 7.0, lambda k, x, z: tree("Tree %d" % k, x, z, level.rng.uniform(4.0, 7.0),
                                                 level.rng.choice(["cone", "round"]), level.rng), level.bounds)
    level.scatter(14, 6.0, lambda k, x, z: rock("Rock %d" % k, "rock", [x, 0.2, z],
                                                 [level.rng.uniform(1.0, 2.4), level.rng.uniform(0.7, 1.4),
                                                  level.rng.uniform(1.0, 2.2)], level.rng.uniform(0, 360)),
                  level.bounds)
    return level


def canyon():
    level = Level("level_02", 22, "sand", "sandstone_dark")
    level.point("Start", 0, 0, [("EnemyWater", -1.6, 15), ("EnemyElectricity", 1.6, 17)],
                [("CoinBox", -1.3, 5.2), ("Barrel", 1.5, 6.0)])
    level.point("Bend 1", -4, -16)
    level.point("Gorge", -10, -32, [("EnemyFire", -2.2, 16), ("EnemyWater", 0, 18.5), ("EnemyDark", 2.2, 16)],
                [("Hydrant", -1.6, 6.2), ("Rock", 1.5, 5.8)])
    level.point("Bend 2", -6, -48)
    level.point("Mesa", 2, -62, [("EnemyLaser", -2.4, 17), ("EnemyWater", -0.8, 15),
                                 ("EnemyElectricity", 0.8, 19), ("EnemyFire", 2.4, 17)],
                [("ElectricityTower", -1.6, 6.3), ("Hydrant", 1.6, 6.3), ("CoinBox", 1.1, 4.6)])
    level.point("Bend 3", 6, -76)
    level.point("Finish", 4, -90, [])
    level.prepare()
    level.scenery += along_path(level, 12.0, 5.0, wall_maker(level, ["sandstone", "sandstone_dark"], 7.0, 3.0, "Cliff",
                                                             tilt=12.0, vary=0.3), skip_near_points=0.0, spread=3.0)
    level.scenery += finish_arch(level, "sandstone_dark", "wood")
    balloons(level, 220, [("Start", 48, -10, 15), ("Gorge", 45, 9, 13), ("Mesa", 50, -8, 17), ("Finish", 42, 8, 12)])
    level.scatter(30, 6.0, lambda k, x, z: rock("Boulder %d" % k, level.rng.choice(["boulder", "boulder_dark"]),
                                                 [x, 0.3, z], [level.rng.uniform(1.2, 3.2), level.rng.uniform(0.9, 2.2),
                                                               level.rng.uniform(1.2, 3.0)], level.rng.uniform(0, 360)),
                  level.bounds)
    level.scatter(12, 6.5, lambda k, x, z: cactus("Cactus %d" % k, x, z, round(level.rng.uniform(1.8, 3.0), 2),
                                                   level.rng), level.bounds)
    return level


def town():
    level = Level("level_03", 33, "cobble", "plaster")
    level.point("Start", 0, 0, [("EnemyFire", -2.2, 15), ("EnemyArmoured", 0, 17.5), ("EnemyWater", 2.2, 15)],
                [("CoinBox", -1.3, 5.2), ("Crate", 1.5, 6.0)])
    level.point("Bend 1", 2, -16)
    level.point("Market", 8, -30, [("EnemyElectricity", -2.4, 16), ("EnemyShield", 0, 18), ("EnemyLaser", 2.4, 16)],
                [("Hydrant", -1.6, 6.2), ("ElectricityTower", 1.6, 6.4), ("Barrel", 1.1, 4.6)])
    level.point("Bend 2", 14, -44)
    level.point("Well", 12, -60, [("EnemyArmoured", -2.4, 16), ("EnemyHeavy", 0, 19), ("EnemyDark", 2.4, 16)])
    level.point("Bend 3", 6, -74)
    level.point("Gate", 0, -88, [("EnemyWater", -2.8, 15), ("EnemyShield", -1.0, 17.5),
                                 ("EnemyArmoured", 1.0, 17.5), ("EnemyElectricity", 2.8, 15)],
                [("Hydrant", -1.6, 6.2), ("CoinBox", 1.3, 5.2)])
    level.point("Bend 4", -2, -102)
    level.point("Finish", 0, -114, [])
    level.prepare()

    def make_house(k, x, z):
        yaw = math.degrees(math.atan2(-(level.rng.uniform(-1, 1)), 1)) + level.rng.choice([0, 90, 180, 270])
        return house("House %d" % k, x, z, yaw, round(level.rng.uniform(4, 6.5), 2),
                     round(level.rng.uniform(4, 6), 2), round(level.rng.uniform(3.2, 5.5), 2),
                     level.rng.choice(["plaster", "brick"]))

    level.scatter(26, 9.0, make_house, level.bounds)
    level.scatter(10, 5.0, lambda k, x, z: lamp("Lamp %d" % k, x, z), level.bounds)
    level.scenery += along_path(level, 7.0, 4.0, metal_fence_maker(level))
    level.scenery += finish_arch(level, "brick", "roof")
    lanterns(level, 330, [("Start", 22, -4, 7.0), ("Start", 26, 5, 8.5), ("Market", 22, 4, 7.5), ("Well", 24, -5, 8.0),
                          ("Gate", 22, 3, 7.0), ("Gate", 27, -5, 8.5), ("Finish", 20, -3, 6.5), ("Finish", 24, 4, 8.0)])
    return level


def main():
    for name, data in MATERIALS.items():
        write("materials/levels/%s.json" % name, data)
    skies = {"level_01": "sky_meadow", "level_02": "sky_canyon", "level_03": "sky_town"}
    rewards = {"level_01": 50, "level_02": 60, "level_03": 75}
    for level in (meadow(), canyon(), town()):
        write("scenes/%s.json" % level.name, level.scene(), compact=True)
        write("levels/%s.json" % level.name,
              {"type": "LevelData", "_sceneName": level.name, "_skybox": material(skies[level.name]),
               "_completionReward": rewards[level.name]})


if __name__ == "__main__":
    main()
