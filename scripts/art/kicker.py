"""The kicker: his drawings for the run-up, the kick and the three outcomes, his shadows, and the
kicker clip (165) that holds him, the goalkeeper and the ball."""

from figure import Figure, Kit, Limb
from geometry import add
from fit import fit

KIT = Kit(shirt="#d42a2a", shorts="#171717", socks="#2e9e3a", skin="#e2a97e", hair="#3b2314",
          boots="#161616", outline="#1f1212", trim="#ffffff", number="10", collar="#ffffff")

OUTLINE = 1.0  # outline width in the clip's units

# Every drawing spans y 13.65 to 194.8 of the clip with its left edge at x -25.95 (the kneeling one
# to 163.4 and -12.1). Shapes not placed at (0, 0) are drawn about their own place.
TOP, BOTTOM, LEFT = 13.65, 194.8, -25.95
PLACES = {139: (30.9, 104.25), 142: (16.15, 104.25), 143: (4.95, 104.2)}

BACK_FOOT = (180.0, 0.35)  # a planted foot seen from behind: the toe points away, up the screen


def standing():
    return {
        "view": "back",
        "armL": Limb((-13, -7), layer=2),
        "armR": Limb((13, 7), layer=2),
        "legL": Limb((-2.5, 0), foot=BACK_FOOT),
        "legR": Limb((2.5, 0), foot=BACK_FOOT),
    }


def run_step(side, reach, lean):
    """A running stride seen from behind: the leg on `side` kicked up behind, its sole towards us,
    the other planted; the arms swing the other way. reach sets how far the stride goes."""
    other = "R" if side == "L" else "L"
    sgn = -1 if side == "L" else 1
    pose = {
        "view": "back",
        "lean": lean,
        "twist": 0.96,
        "leg" + other: Limb((-sgn * 3, -sgn * 1), foot=BACK_FOOT),
        "leg" + side: Limb((sgn * 5 * reach, sgn * (180 - 25 * reach)), shorten=(0.8, 0.22 + 0.16 * reach),
                           foot=(sgn * 12, 0.95), layer=2),
        # The arm on the side of the kicked-up leg swings forward, away from us, behind the body.
        "arm" + side: Limb((sgn * 22, 180 - sgn * 20), shorten=(0.8, 0.55), layer=1, hand="fist"),
        "arm" + other: Limb((-sgn * (22 + 16 * reach), -sgn * 8), shorten=(0.92, 0.95), layer=2, hand="fist"),
        "studs_" + side: True,
        "leg_order": other + side,
    }
    return pose


def last_stride():
    return {
        "view": "back",
        "lean": -11,
        "twist": 0.94,
        "legL": Limb((-9, -4), foot=BACK_FOOT),
        "legR": Limb((72, 124), shorten=(0.98, 1.0), foot=(110, 1.0), layer=2),
        "armL": Limb((-86, -93), shorten=(1.0, 1.0), layer=2),
        "armR": Limb((38, 14), shorten=(0.9, 0.95), layer=2, hand="fist"),
        "studs_R": True,
        "leg_order": "LR",
    }


def strike():
    return {
        "view": "back",
        "lean": -9,
        "twist": 0.94,
        "legL": Limb((-6, -2), foot=BACK_FOOT),
        "legR": Limb((44, 58), shorten=(0.86, 0.82), foot=(100, 0.9), layer=2),
        "armL": Limb((-96, -112), layer=2),
        "armR": Limb((28, 6), shorten=(0.9, 0.9), layer=2, hand="fist"),
        "leg_order": "LR",
    }


def leg_high():
    return {
        "view": "back",
        "lean": -17,
        "twist": 0.94,
        "legL": Limb((-4, -1), foot=BACK_FOOT),
        "legR": Limb((96, 132), shorten=(0.82, 0.92), foot=(150, 0.8), layer=1),
        "armL": Limb((-108, -122), layer=2),
        "armR": Limb((20, -4), shorten=(0.9, 0.9), layer=2, hand="fist"),
        "leg_order": "RL",
    }


def follow_through():
    return {
        "view": "back",
        "lean": -4,
        "twist": 0.97,
        "legL": Limb((-10, -14), shorten=(0.95, 0.9), foot=(200, 0.5)),
        "legR": Limb((14, 6), shorten=(0.84, 0.8), foot=BACK_FOOT),
        "armL": Limb((-48, -30), layer=2),
        "armR": Limb((34, 16), layer=2),
        "leg_order": "LR",
    }


def upright():
    pose = standing()
    pose["armL"] = Limb((-5, -2), layer=2)
    pose["armR"] = Limb((5, 2), layer=2)
    pose["head_tilt"] = 0
    pose["head_offset"] = (0, 2.5)
    pose["shrug"] = -1.0
    return pose


def kneeling():
    """On his knees, seen from the side and facing right, his hands raised to the face."""
    return {
        "view": "side",
        "facing": 1,
        "pelvis": (0.0, 68.0),
        "lean": 13,
        "twist": 0.72,
        "torso_top": 0.92,
        "chest": 2.0,
        "shoulder_width": 0.2,
        "hip_width": 0.25,
        "head_tilt": 24,
        "shoulder_offset": {"L": (6.0, 1.0), "R": (4.0, 2.0)},
        "no_fold": True,
        "legL": Limb((8, -70), shorten=(0.97, 0.9), foot=(-84, 0.9), layer=1),
        "legR": Limb((-2, -74), shorten=(1.0, 0.92), foot=(-86, 0.9), layer=2),
        "armL": Limb(None, points=lambda j: (add(j["head"], (26.0, 18.0)), add(j["head"], (12.5, 3.0))), layer=1),
        "armR": Limb(None, points=lambda j: (add(j["head"], (23.0, 23.0)), add(j["head"], (9.5, 6.0))), layer=3),
        "leg_order": "LR",
    }


def celebrating():
    """Turned towards us, smiling, one arm stretched out, running off."""
    return {
        "view": "front",
        "face": "smile",
        "lean": 6,
        "twist": 0.97,
        "armL": Limb((-104, -112), layer=2),
        "armR": Limb((58, 170), shorten=(0.95, 0.85), layer=2, hand="fist"),
        "legL": Limb((-16, -2), foot=(-30, 0.6)),
        "legR": Limb((22, -14), shorten=(0.9, 0.8), foot=(40, 0.6), layer=2),
        "leg_order": "LR",
    }


POSES = [
    (139, standing()),
    (140, run_step("R", 0.7, 2)),
    (141, run_step("L", 0.9, -2)),
    (142, run_step("R", 1.1, -1)),
    (143, run_step("L", 1.2, -5)),
    (144, last_stride()),
    (146, strike()),
    (147, leg_high()),
    (148, follow_through()),
    (155, upright()),
    (159, kneeling()),
    (163, celebrating()),
]

# The edges each drawing keeps; a right edge is given only where the kick reaches out.
EDGES = {144: {"xmax": 99.1}, 159: {"xmin": -12.1, "ymax": 163.4}}


def drawing(ident, pose):
    fig = Figure(KIT, OUTLINE)
    design, _ = fig.draw(pose)
    ox, oy = PLACES.get(ident, (0.0, 0.0))
    edges = {"xmin": LEFT, "ymin": TOP, "ymax": BOTTOM}
    edges.update(EDGES.get(ident, {}))
    edges = {k: v - (ox if k.startswith("x") else oy) for k, v in edges.items()}
    placed, sizes = fit(design, **edges)
    return placed.to_json(ident), sizes


def characters():
    out = []
    for ident, pose in POSES:
        shape, _ = drawing(ident, pose)
        out.append(shape)
    return out + [clip()]


# --- the kicker clip ---------------------------------------------------------------------------

LABELS = {"espera": 1, "correr": 5, "tiro": 24, "disparapelota": 31, "fuera": 46, "parado": 47, "gol": 48}
SHADOW_FILTERS = [{"type": "colorMatrix", "matrix": [0, 0, 0, 0, 63.5, 0, 0, 0, 0, 63.5, 0, 0, 0, 0, 63.5, 0, 0, 0, 1, 0]},
                  {"type": "blur", "x": 10, "y": 10, "passes": 1}]
QUARTER = [1, 0, -0.1096, 0.2247]  # the photograph laid on the grass, slanted 26 degrees
HALF = [1, 0, -0.2192, 0.4494]


def clip():
    def shadow(ident, frames, matrix, x, y):
        return {"depth": 53, "character": ident, "frames": frames, "matrix": matrix + [x, y],
                "filters": [dict(f) for f in SHADOW_FILTERS], "blend": "hardlight"}

    return {"id": 165, "type": "sprite", "frames": 48, "labels": dict(LABELS), "sounds": [{"frame": 48, "sound": 164}],
            "placements": [
                {"depth": 1, "character": 136, "name": "portero", "frames": [1, 48], "x": 73.85, "y": -55.9,
                 "cacheAsBitmap": True},
                {"depth": 51, "character": 138, "name": "ball", "frames": [1, 30], "x": 74.65, "y": 129.15,
                 "scaleX": 0.8349, "cacheAsBitmap": True, "filters": [{"type": "blur", "x": 0, "y": 0, "passes": 1}]},
                {"depth": 51, "character": 145, "name": "pelota", "frames": [31, 48], "x": 74.65, "y": 129.15,
                 "cacheAsBitmap": True, "filters": [{"type": "blur", "x": 0, "y": 0, "passes": 1}]},
                shadow(151, [44, 45], QUARTER, 59, 123.5),
                shadow(154, [46, 46], QUARTER, 59, 123.5),
                shadow(158, [47, 47], HALF, 60, 108.5),
                shadow(162, [48, 48], QUARTER, 60, 115.5),
                {"depth": 63, "character": 139, "frames": [1, 41], "x": 30.9, "y": 104.25, "keys": [
                    {"frame": 5, "character": 140, "x": 0, "y": 0, "tween": False},
                    {"frame": 7, "character": 141},
                    {"frame": 11, "character": 142, "x": 16.15, "y": 104.25, "tween": False},
                    {"frame": 17, "character": 143, "x": 4.95, "y": 104.2, "tween": False},
                    {"frame": 24, "character": 144, "x": 0, "y": 0, "tween": False},
                    {"frame": 31, "character": 146},
                    {"frame": 35, "character": 147},
                    {"frame": 38, "character": 146}]},
                {"depth": 64, "character": 159, "frames": [47, 47]},
                {"depth": 66, "character": 148, "frames": [42, 45]},
                {"depth": 66, "character": 155, "frames": [46, 46]},
                {"depth": 73, "character": 163, "frames": [48, 48]}]}
