"""The goalkeeper (clip 136): standing, sinking into his crouch, the sway, the six dives, the jump,
the reactions, and his separate gloves and forearms."""

import math

from figure import Figure, Kit, Limb, glove_shape, tube, lit, UPPER_ARM, FOREARM, THIGH, SHIN
from fit import fit, BASE
from geometry import Shape, add, sub, mul, lerp, rotate, rotation, apply, invert, direction, length
from movie import box

KIT = Kit(shirt="#6a2c91", shorts="#151515", socks="#d0197c", skin="#dda276", hair="#23150c",
          boots="#161616", outline="#1a1020", sleeves="long", gloves="#ffffff", trim="#3a3a3a",
          collar="#2c1240")

OUTLINE = 0.75  # outline width in the clip's units (the keeper is drawn at about half the kicker's size)

# Extents of the drawings that reach out (clip units; x to the left negative, y up negative): the
# movie's bounds of the standing keeper and of the last drawing of each dive.
STAND_BOX = box(78)
LOW_LEFT_BOX = box(105)
HIGH_LEFT_BOX = box(108)
LOW_RIGHT_BOX = box(132)
HIGH_RIGHT_BOX = box(135)
GROUND = STAND_BOX["ymax"]  # the soles of a standing or crouching keeper
JUMP_TOP = -33.65  # the jumping body's top inside clip 127

# Separately placed gloves: (clip, shape, x, y, rotation) in the goalkeeper's space.
LOW_GLOVES = [(116, 115, 1.7, 36.4, -165.0), (118, 117, -9.7, 36.8, 165.0)]
HIGH_GLOVES = [(123, 122, -15.45, -33.75, 0.0), (125, 124, 11.75, -34.8, 0.0)]
JUMP_GLOVES = [(123, 122, -2.8, -37.35, 45.0), (125, 124, 9.05, -38.45, -60.0)]
JUMP_PLACES = [(74, -5.55, 1.0)]  # where clip 127 first stands

FRONT_FOOT = (0.0, 0.55)  # a planted foot seen from the front: the toe points at us, down the screen
GLOVE_WRIST = 9.9  # from a glove's wrist to the middle of its palm, in design units


# --- poses -------------------------------------------------------------------------------------

def base(**kw):
    pose = {"view": "front", "face": "focus", "twist": 1.0}
    pose.update(kw)
    return pose


def standing():
    return base(
        armL=Limb((-116, -122), shorten=(1.0, 1.0), layer=2),
        armR=Limb((116, 122), shorten=(1.0, 1.0), layer=2),
        legL=Limb((-5, -2), foot=FRONT_FOOT),
        legR=Limb((5, 2), foot=FRONT_FOOT),
    )


def feet(shift=0.0, spread=20.0):
    """Ankles of a crouch with the feet apart, and the pelvis sunk between them."""
    return (-spread + min(0.0, shift) * 0.4, spread + max(0.0, shift) * 0.4)


def crouch(shift=0.0, sink=1.0, arms=1.0, lean=0.0, step=0.0):
    """The ready crouch: knees bent and apart, arms out with the gloves at waist height. shift moves
    the body sideways over the planted feet, sink how deep it is (0 standing, 1 crouched), arms how
    far the arms are in the ready position (0 raised as when standing)."""
    drop = 26.0 * sink
    P = (shift, 68.0 + drop)
    fl, fr = feet(shift, 12.0 + 9.0 * sink)
    ankle_y = 133.0
    pose = base(
        pelvis=P,
        lean=lean - shift * 0.25,
        legL=Limb(None, end=(fl + step * min(0.0, shift) * 0.2, ankle_y), bend=1, foot=FRONT_FOOT,
                  shorten=(1.0 - 0.12 * sink, 1.0)),
        legR=Limb(None, end=(fr + step * max(0.0, shift) * 0.2, ankle_y), bend=-1, foot=FRONT_FOOT,
                  shorten=(1.0 - 0.12 * sink, 1.0)),
    )
    # Arms: from raised and out (standing) to the ready position, elbows out and gloves forward.
    up = 1.0 - arms
    pose["armL"] = Limb((-116 * up - 42 * arms - shift * 0.3, -122 * up - 96 * arms - shift * 0.3),
                        shorten=(1.0 - 0.15 * arms, 1.0 - 0.25 * arms), layer=2)
    pose["armR"] = Limb((116 * up + 42 * arms - shift * 0.3, 122 * up + 96 * arms - shift * 0.3),
                        shorten=(1.0 - 0.15 * arms, 1.0 - 0.25 * arms), layer=2)
    return pose


def stretched(side, lift=0.0):
    """Fully stretched for a dive, drawn upright (the caller turns it): arms above the head, legs
    long, toes pointed. side is -1 for a dive to the left, 1 to the right."""
    pose = base(
        lean=0.0,
        shrug=6.0,
        head_tilt=-12 * side,
        armL=Limb((-186 + 4 * side, -182 + 3 * side), layer=2),
        armR=Limb((186 + 4 * side, 182 + 3 * side), layer=2),
        legL=Limb((-4 - 6 * lift, -2 - 10 * lift), foot=(0, 1.0)),
        legR=Limb((4 + 6 * lift, 2 + 10 * lift), foot=(0, 1.0)),
        heel=0.9,
    )
    return pose


def arms_up():
    return base(
        armL=Limb((-172, -178), layer=2),
        armR=Limb((172, 178), layer=2),
        legL=Limb((-5, -2), foot=FRONT_FOOT),
        legR=Limb((5, 2), foot=FRONT_FOOT),
        face="shout",
    )


def hands_on_knees():
    pose = crouch(0.0, 1.0, 1.0, 0.0)
    pose["armL"] = Limb(None, end=lambda j: lerp(j["kneeL"], j["hipL"], 0.18), bend=-1, layer=2)
    pose["armR"] = Limb(None, end=lambda j: lerp(j["kneeR"], j["hipR"], 0.18), bend=1, layer=2)
    pose["armL"].hand = pose["armR"].hand = "open"
    pose["head_tilt"] = 0
    pose["head_offset"] = (0.0, 3.0)
    return pose


def arms_out():
    """Crouched, arms spread low: beaten."""
    pose = crouch(0.0, 0.6, 1.0, 0.0)
    pose["armL"] = Limb((-58, -44), layer=2)
    pose["armR"] = Limb((58, 44), layer=2)
    pose["head_offset"] = (0.0, 3.0)
    pose["head_tilt"] = 10
    pose["shrug"] = 2.0
    pose["face"] = "calm"
    return pose


# --- drawing and fitting -----------------------------------------------------------------------

def draw(pose):
    return Figure(KIT, OUTLINE).draw(pose)


class Ground:
    """The map from design units to the keeper's space shared by the drawings that stand on the
    ground: the size and middle line of the standing drawing (fitted to its extents), the soles on
    GROUND."""

    def __init__(self):
        shape, _ = draw(standing())
        placed, (kx, ky, tx, ty) = fit(shape, **STAND_BOX)
        if abs(kx / ky - 1.0) > 0.04:
            print("keeper 78: width and height sizes differ by %.1f%%" % (100 * (kx / ky - 1)))
        self.standing = placed
        self.kx, self.ky, self.tx, self.ty = kx, ky, tx, ty

    def matrix(self, dx=0.0, dy=0.0):
        return (BASE[0] * self.kx, 0.0, 0.0, BASE[1] * self.ky, self.tx + dx, self.ty + dy)

    def grounding(self, shape, offset=(0.0, 0.0)):
        """The map that stands shape on the ground line (in a clip placed at offset)."""
        m = self.matrix()
        dy = GROUND - shape.transformed(m).box()[3]
        return self.matrix(-offset[0], dy - offset[1])

    def grounded(self, shape, offset=(0.0, 0.0)):
        return shape.transformed(self.grounding(shape, offset))


def blend(a, b, t):
    """A pose between a and b (both with limbs given by angles): numbers and angles in between,
    flags from the nearer one."""
    out = dict(a if t < 0.5 else b)
    for key in set(a) | set(b):
        va, vb = a.get(key), b.get(key)
        if isinstance(va, Limb) and isinstance(vb, Limb):
            angles = tuple(x + (y - x) * t for x, y in zip(va.angles, vb.angles))
            shorten = tuple(x + (y - x) * t for x, y in zip(va.shorten, vb.shorten))
            near = va if t < 0.5 else vb
            fa = va.foot or (0.0, 1.0)
            fb = vb.foot or (0.0, 1.0)
            foot = (fa[0] + (fb[0] - fa[0]) * t, fa[1] + (fb[1] - fa[1]) * t)
            out[key] = Limb(angles, shorten=shorten, layer=near.layer, hand=near.hand, foot=foot)
        elif isinstance(va, (int, float)) and isinstance(vb, (int, float)) and not isinstance(va, bool):
            out[key] = va + (vb - va) * t
        elif isinstance(va, tuple) and isinstance(vb, tuple) and len(va) == len(vb) == 2:
            out[key] = (va[0] + (vb[0] - va[0]) * t, va[1] + (vb[1] - va[1]) * t)
    return out


def angles_of(pose):
    """The same pose with every limb given by angles and shares, measured from its joints."""
    j = Figure(KIT, OUTLINE).joints(pose)
    out = dict(pose)
    for s in "LR":
        for limb, a, b, c, full1, full2 in (("arm", "shoulder", "elbow", "wrist", UPPER_ARM, FOREARM),
                                            ("leg", "hip", "knee", "ankle", THIGH, SHIN)):
            old = pose[limb + s]
            seg1, seg2 = sub(j[b + s], j[a + s]), sub(j[c + s], j[b + s])
            out[limb + s] = Limb((math.degrees(math.atan2(seg1[0], seg1[1])),
                                  math.degrees(math.atan2(seg2[0], seg2[1]))),
                                 shorten=(length(seg1) / full1, length(seg2) / full2),
                                 layer=old.layer, hand=old.hand, foot=old.foot)
    out.pop("pelvis", None)
    out["pelvis"] = j["pelvis"]
    return out


def unwrap_towards(pose, ref):
    """Turns each limb angle by whole turns to lie within half a turn of the reference pose's."""
    out = dict(pose)
    for key, limb in pose.items():
        if isinstance(limb, Limb) and isinstance(ref.get(key), Limb):
            angles = []
            for a, r in zip(limb.angles, ref[key].angles):
                while a - r > 180:
                    a -= 360
                while a - r < -180:
                    a += 360
                angles.append(a)
            out[key] = Limb(tuple(angles), shorten=limb.shorten, layer=limb.layer, hand=limb.hand,
                            foot=limb.foot)
    return out


def dive(ground, start, end, turn, box, ts, arc=0.0):
    """The drawings of a dive at the stages ts (0 the crouch, 1 the final stretch): the pose blended
    from start to end, turned about the pelvis by up to turn degrees, and carried from the ground
    map to the map that fits the final drawing into box (the pelvis travels on a line, lifted by arc
    in the middle)."""
    final, fj = draw(end)
    final = final.transformed(rotation(turn, fj["pelvis"]))
    placed_final, (kx, ky, tx, ty) = fit(final, **box)
    ratio = kx / ky
    m1 = (BASE[0] * kx, 0.0, 0.0, BASE[1] * ky, tx, ty)
    _, sj = draw(start)
    m0 = ground.matrix()
    p0 = apply(m0, sj["pelvis"])
    p1 = apply(m1, fj["pelvis"])
    out = []
    for t in ts:
        if t >= 1.0:
            out.append(placed_final)
            continue
        pose = blend(start, end, t)
        shape, j = draw(pose)
        shape = shape.transformed(rotation(turn * t, j["pelvis"]))
        sx = m0[0] + (m1[0] - m0[0]) * t
        sy = m0[3] + (m1[3] - m0[3]) * t
        p = lerp(p0, p1, t)
        p = (p[0], p[1] - arc * math.sin(math.pi * t))
        m = (sx, 0.0, 0.0, sy, p[0] - sx * j["pelvis"][0], p[1] - sy * j["pelvis"][1])
        placed = shape.transformed(m)
        below = placed.box()[3] - GROUND
        if below > 0:
            placed = placed.transformed((1.0, 0.0, 0.0, 1.0, 0.0, -below))
        out.append(placed)
    return out, ratio


# --- the parts that clips place on their own -----------------------------------------------------

def glove_local(side, ground):
    """A glove for clips 116, 118, 123 and 125: the palm on the registration point, fingers up, and
    a long cuff over the end of the forearm."""
    g = glove_shape(KIT, (0.0, GLOVE_WRIST), (0.0, -1.0), side, OUTLINE, cuff=8.5)
    return g.transformed((BASE[0] * ground.kx, 0.0, 0.0, BASE[1] * ground.ky, 0.0, 0.0))


def glove_wrist(ground, x, y, rot, inset=-3.0):
    """Where the forearm under a separately placed glove ends, in the space the glove is placed in."""
    local = (0.0, (GLOVE_WRIST + inset) * BASE[1] * ground.ky)
    return add((x, y), rotate(local, rot))


def forearms(elbows, wrists, matrix):
    """The forearms alone: sleeves from the elbows (design units) to the wrists (placed)."""
    s = Shape(1)
    inv = invert(matrix)
    for e, w in zip(elbows, wrists):
        we = apply(inv, w)
        s.add(tube([e, lerp(e, we, 0.5), we], [4.6, 4.3, 4.0]), lit(KIT.shirt, e, we, 4.6),
              (OUTLINE, KIT.outline))
    return s.transformed(matrix)


# --- the characters ----------------------------------------------------------------------------

SWAY_FRAMES = [14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28, 30, 32, 33, 34, 35, 36, 37, 38]
SWAY = 13.0  # how far the body sways to each side, in design units


def sway_pose(frame):
    """The sway: once to the keeper's left and back and once to his right and back over frames 14
    to 38, ending in the ready crouch."""
    phase = (frame - 13) / 25.0
    return crouch(SWAY * math.sin(2 * math.pi * phase), 1.0, 1.0, 0.0)


def characters():
    ground = Ground()
    out = []

    def shape(ident, placed):
        out.append(placed.to_json(ident))

    shape(78, ground.standing)
    for i, ident in enumerate((79, 80, 81)):
        t = (i + 1) / 4.0
        shape(ident, ground.grounded(draw(crouch(0.0, t, t))[0]))
    ready = crouch()
    ready_shape = ground.grounded(draw(ready)[0])
    shape(82, ready_shape)
    for ident, frame in zip(range(83, 102), SWAY_FRAMES):
        shape(ident, ready_shape if ident == 101 else ground.grounded(draw(sway_pose(frame))[0]))
    for ident in (106, 112, 120, 133):
        shape(ident, ready_shape)

    start = angles_of(ready)
    for ids, side, box, low in (((102, 103, 104, 105), -1, LOW_LEFT_BOX, True),
                                ((107, 108), -1, HIGH_LEFT_BOX, False),
                                ((129, 130, 131, 132), 1, LOW_RIGHT_BOX, True),
                                ((134, 135), 1, HIGH_RIGHT_BOX, False)):
        end = unwrap_towards(angles_of(stretched(side, 0.0 if low else 0.4)), start)
        ts = [(i + 1) / float(len(ids)) for i in range(len(ids))]
        # The turn that lets the stretched keeper fill the box at one size in both directions.
        turns = [a * side for a in ((x * 0.5 for x in range(150, 196)) if low else (x * 0.5 for x in range(80, 150)))]
        turn = min(turns, key=lambda a: abs(dive(ground, start, end, a, box, [1.0])[1] - 1.0))
        drawings, ratio = dive(ground, start, end, turn, box, ts, arc=0.0 if low else 6.0)
        if abs(ratio - 1.0) > 0.06:
            print("keeper %d: width and height sizes differ by %.1f%%" % (ids[-1], 100 * (ratio - 1)))
        for ident, placed in zip(ids, drawings):
            shape(ident, placed)

    shape(109, ground.grounded(draw(arms_up())[0]))
    shape(110, ground.grounded(draw(hands_on_knees())[0]))
    shape(111, ground.grounded(draw(arms_out())[0]))
    # Shape 128, the crouch that starts the low dive to the right, stands at (-5.55, 10.4).
    shape(128, ground.grounded(draw(crouch(0.0, 1.15, 1.0))[0], offset=(-5.55, 10.4)))

    # Gloves going down (113), then the low save in the middle: body 114, forearms 119 and the
    # gloves 116 and 118 at the feet. The glove at x 1.7 is on the right of the screen.
    going = crouch(0.0, 1.2, 1.0)
    going["armL"] = Limb((-30, -8), shorten=(0.9, 0.85), layer=2)
    going["armR"] = Limb((30, 8), shorten=(0.9, 0.85), layer=2)
    going["head_offset"] = (0.0, 2.0)
    shape(113, ground.grounded(draw(going)[0]))

    low = crouch(0.0, 1.3, 1.0)
    low["head_offset"] = (0.0, 4.0)
    legs_only = dict(low, upper_arms_only=True)
    m = ground.grounding(draw(legs_only)[0])
    inv = invert(m)
    wrists = {"R": glove_wrist(ground, *LOW_GLOVES[0][2:]), "L": glove_wrist(ground, *LOW_GLOVES[1][2:])}
    low["armR"] = Limb(None, end=apply(inv, wrists["R"]), bend=-1, layer=2)
    low["armL"] = Limb(None, end=apply(inv, wrists["L"]), bend=1, layer=2)
    body, j = draw(dict(low, upper_arms_only=True))
    shape(114, body.transformed(m))
    shape(119, forearms([j["elbowL"], j["elbowR"]], [wrists["L"], wrists["R"]], m))
    shape(115, glove_local("R", ground))
    shape(117, glove_local("L", ground))

    # Standing, arms up (121) with the gloves 123 and 125 placed at shoulder height.
    up = base(legL=Limb((-5, -2), foot=FRONT_FOOT), legR=Limb((5, 2), foot=FRONT_FOOT), bare_wrists=True)
    up["armL"] = up["armR"] = Limb((0, 0))
    m = ground.grounding(draw(dict(up, upper_arms_only=True))[0])
    inv = invert(m)
    up["armL"] = Limb(None, end=apply(inv, glove_wrist(ground, *HIGH_GLOVES[0][2:])), bend=-1, layer=2)
    up["armR"] = Limb(None, end=apply(inv, glove_wrist(ground, *HIGH_GLOVES[1][2:])), bend=1, layer=2)
    shape(121, draw(up)[0].transformed(m))
    shape(122, glove_local("L", ground))
    shape(124, glove_local("R", ground))

    shape(126, jump_body(ground))
    return out + clips()


def jump_body(ground):
    """The keeper in the air with his knees drawn up and his hands together above his head, in the
    space of clip 127: the top of the drawing at JUMP_TOP (the forearms end under the gloves) and
    its middle where the standing keeper's is (clip 127 stands 5.55 to the left)."""
    pose = crouch(0.0, 0.5, 1.0)
    pose["legL"] = Limb((-38, 14), shorten=(0.72, 0.9), foot=(25, 0.8))
    pose["legR"] = Limb((40, -12), shorten=(0.72, 0.9), foot=(-25, 0.8))
    pose["bare_wrists"] = True
    pose["head_tilt"] = -6
    without_arms, j = draw(dict(pose, upper_arms_only=True, armL=Limb((0, 0)), armR=Limb((0, 0))))
    head_top = j["head"][1] - 11.0
    cx = apply(ground.matrix(), (0.0, 0.0))[0] + 5.55
    sx, sy = BASE[0] * ground.kx, BASE[1] * ground.ky
    # The head's top a little below the line the hands reach.
    m = (sx, 0.0, 0.0, sy, cx - sx * j["pelvis"][0], JUMP_TOP + 3.0 - sy * head_top)
    inv = invert(m)

    def arms(inset):
        full = dict(pose)
        for side, glove, out in (("L", JUMP_GLOVES[0], -1), ("R", JUMP_GLOVES[1], 1)):
            wrist = apply(inv, glove_wrist(ground, *glove[2:], inset=inset))
            elbow = lambda jj, s=side, o=out: add(jj["shoulder" + s], mul(direction(o * 128), UPPER_ARM * 0.78))
            full["arm" + side] = Limb(None, points=lambda jj, e=elbow, w=wrist: (e(jj), w), layer=2)
        return draw(full)[0].transformed(m)

    lo, hi = -3.0, 10.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if arms(mid).box()[1] < JUMP_TOP:
            lo = mid
        else:
            hi = mid
    body = arms(hi)
    b = body.box()
    return body.transformed((1.0, 0.0, 0.0, 1.0, 0.0, JUMP_TOP - b[1]))


# --- the clips ---------------------------------------------------------------------------------

LABELS = {"quieto": 1, "moviendose": 2, "movimiento": 14, "finmovimiento": 40, "paradaizqb": 41, "paradaizqm": 48,
          "fuera": 52, "fuera2": 58, "paradacenb": 61, "paradacenm": 72, "paradaderb": 84, "paradaderm": 91}

# Drawing changes on depth 1: (frame, character, extra members of the key).
CHANGES = ([(2, 79), (5, 80), (8, 81), (11, 82)]
           + list(zip(SWAY_FRAMES, range(83, 102)))
           + [(42, 102), (43, 103), (44, 104), (45, 105), (48, 106), (49, 107), (50, 108), (52, 109), (55, 110),
              (58, 111), (61, 112), (62, 113), (63, 114), (72, 120), (73, 121)])


def clips():
    keys = [{"frame": f, "character": c} for f, c in CHANGES]
    keys += [{"frame": 74, "character": 127, "x": -5.55, "y": 1, "tween": False},
             {"frame": 77, "x": -2.5, "y": -56.1},
             {"frame": 83, "x": -3.35, "y": -60.8},
             {"frame": 84, "character": 128, "x": -5.55, "y": 10.4, "tween": False},
             {"frame": 85, "character": 129, "x": 0, "y": 0, "tween": False},
             {"frame": 86, "character": 130}, {"frame": 87, "character": 131}, {"frame": 88, "character": 132},
             {"frame": 91, "character": 133}, {"frame": 92, "character": 134}, {"frame": 93, "character": 135}]
    keeper = {"id": 136, "type": "sprite", "frames": 94, "labels": dict(LABELS), "placements": [
        {"depth": 1, "character": 78, "frames": [1, 94], "keys": keys},
        {"depth": 2, "character": 119, "frames": [63, 71]},
        {"depth": 3, "character": 116, "frames": [63, 71], "x": 1.7, "y": 36.4, "rotation": -165},
        {"depth": 3, "character": 123, "frames": [73, 73], "x": -15.45, "y": -33.75},
        {"depth": 4, "character": 118, "frames": [63, 71], "x": -9.7, "y": 36.8, "rotation": 165},
        {"depth": 4, "character": 125, "frames": [73, 73], "x": 11.75, "y": -34.8}]}
    jump = {"id": 127, "type": "sprite", "frames": 1, "placements": [
        {"depth": 1, "character": 126, "frames": [1, 1]},
        {"depth": 2, "character": 123, "frames": [1, 1], "x": -2.8, "y": -37.35, "rotation": 45},
        {"depth": 3, "character": 125, "frames": [1, 1], "x": 9.05, "y": -38.45, "rotation": -60}]}
    gloves = [{"id": clip, "type": "sprite", "frames": 1, "placements": [{"depth": 1, "character": shape, "frames": [1, 1]}]}
              for clip, shape in ((116, 115), (118, 117), (123, 122), (125, 124))]
    return gloves + [jump, keeper]
