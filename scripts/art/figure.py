"""A small parametric footballer: a pose of joints turned into filled, outlined body parts.

Poses are written in design units: a figure standing upright is 144 units from the top of the head
to the soles, y downwards, and design units are square (as on the stage). The caller maps the
finished drawing into a clip's space.
"""

import math

from geometry import (Shape, add, sub, mul, lerp, length, unit, perp, direction, rotate, capsule, ellipse,
                      polygon, smooth_closed, smooth_open, shade)

# Skeleton lengths in design units.
THIGH = 33.0
SHIN = 32.0
UPPER_ARM = 23.0
FOREARM = 20.0
TORSO = 45.0  # pelvis (middle of the hip joints) to the base of the neck
HIP = 7.0  # half the distance between the hip joints
SHOULDER = 14.0  # half the distance between the shoulder joints
HEAD_RX = 8.6
HEAD_RY = 11.0

LIGHT = 0.28  # how much lighter the lit side of a part is
DARK = 0.30  # how much darker its shaded side is


class Kit:
    def __init__(self, shirt, shorts, socks, skin, hair, boots, outline, sleeves="short", gloves=None,
                 trim=None, number=None, collar=None):
        self.shirt = shirt
        self.shorts = shorts
        self.socks = socks
        self.skin = skin
        self.hair = hair
        self.boots = boots
        self.outline = outline
        self.sleeves = sleeves
        self.gloves = gloves
        self.trim = trim
        self.number = number
        self.collar = collar


class Limb:
    """An arm or a leg: angles from straight down (degrees, positive towards +x) of its segments,
    each segment's visible share of its length (less than 1 when it points towards or away from
    the viewer), and the layer it is drawn in (0 behind everything, 1 behind the body, 2 in front of
    the body, 3 in front of the head). An arm may instead give its wrist (`end`, reached by bending
    the elbow to the side `bend`) or both its elbow and wrist (`points`, a function of the joints);
    a leg may give its ankle."""

    def __init__(self, angles, shorten=(1.0, 1.0, 1.0), layer=2, end=None, bend=1, hand="open",
                 foot=None, points=None):
        self.points = points
        self.angles = angles
        self.shorten = tuple(shorten) + (1.0,) * (3 - len(shorten))
        self.layer = layer
        self.end = end
        self.bend = bend
        self.hand = hand
        self.foot = foot  # for legs: (angle, visible share) of the boot from heel to toe


def two_bone(a, target, l1, l2, bend):
    """The middle joint of a two-segment limb from a that ends at target."""
    d = sub(target, a)
    dist = max(1e-6, min(length(d), l1 + l2 - 1e-6))
    cos_a = max(-1.0, min(1.0, (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist)))
    ang = math.degrees(math.acos(cos_a))
    u = unit(d)
    return add(a, mul(rotate(u, ang * bend), l1))


def tube(centres, radii, cap_steps=3):
    """A smooth closed outline round a bent tube through the centres, with round ends."""
    n = len(centres)
    normals = []
    for i in range(n):
        if i == 0:
            t = unit(sub(centres[1], centres[0]))
        elif i == n - 1:
            t = unit(sub(centres[-1], centres[-2]))
        else:
            t = unit(add(unit(sub(centres[i], centres[i - 1])), unit(sub(centres[i + 1], centres[i]))))
        normals.append(perp(t))
    left = [add(c, mul(nv, r)) for c, nv, r in zip(centres, normals, radii)]
    right = [sub(c, mul(nv, r)) for c, nv, r in zip(centres, normals, radii)]
    pts = list(left)
    # Round caps: a half turn from one side to the other, through the tube's end direction.
    base = math.degrees(math.atan2(normals[-1][1], normals[-1][0]))
    for k in range(1, cap_steps):
        a = math.radians(base - 180.0 * k / cap_steps)
        pts.append(add(centres[-1], (radii[-1] * math.cos(a), radii[-1] * math.sin(a))))
    pts += list(reversed(right))
    base = math.degrees(math.atan2(-normals[0][1], -normals[0][0]))
    for k in range(1, cap_steps):
        a = math.radians(base - 180.0 * k / cap_steps)
        pts.append(add(centres[0], (radii[0] * math.cos(a), radii[0] * math.sin(a))))
    return smooth_closed(pts, 0.9)


def hull(points):
    """The convex hull of the points, in order round it."""
    pts = sorted(set(points))

    def turn(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and turn(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and turn(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]



def across(a, b, r):
    """The ends of a gradient across a part that runs from a to b with half-width r, lit from the
    upper left."""
    m = lerp(a, b, 0.5)
    n = perp(unit(sub(b, a)))
    if n[0] + 0.35 * n[1] > 0:
        n = mul(n, -1)
    return add(m, mul(n, r)), sub(m, mul(n, r))


def lit(base, a, b, r, light=LIGHT, dark=DARK):
    f, t = across(a, b, r)
    return ("linear", f, t, [(0, shade(base, light)), (0.45, base), (1, shade(base, -dark))])


class Figure:
    """Builds the joints of a pose and draws them."""

    def __init__(self, kit, outline_width):
        self.kit = kit
        self.w = outline_width  # outline width in design units

    # --- joints -----------------------------------------------------------------------------

    def joints(self, pose):
        j = {}
        P = pose.get("pelvis", (0.0, 68.0))
        lean = pose.get("lean", 0.0)
        axis = direction(180 + lean)  # up the body
        side = perp(axis)  # towards the figure's screen right when upright: (-ay, ax)
        side = (-side[0], -side[1]) if side[0] < 0 else side
        if lean > 90 or lean < -90:
            side = mul(side, -1)
        twist = pose.get("twist", 1.0)
        j["pelvis"] = P
        j["axis"] = axis
        j["side"] = side
        j["twist"] = twist
        j["hipL"] = add(P, mul(side, -HIP * pose.get("hip_width", twist)))
        j["hipR"] = add(P, mul(side, HIP * pose.get("hip_width", twist)))
        neck = add(P, mul(axis, TORSO))
        j["neck"] = neck
        sh = pose.get("shoulder_width", twist)
        shrug = pose.get("shrug", 0.0)
        j["shoulderL"] = add(add(neck, mul(axis, -4 + shrug)), mul(side, -SHOULDER * sh))
        j["shoulderR"] = add(add(neck, mul(axis, -4 + shrug)), mul(side, SHOULDER * sh))
        for k, v in pose.get("shoulder_offset", {}).items():
            j["shoulder" + k] = add(j["shoulder" + k], v)
        head_axis = direction(180 + lean + pose.get("head_tilt", 0.0))
        j["head"] = add(add(neck, mul(head_axis, 12.0 * pose.get("neck_len", 1.0))),
                        pose.get("head_offset", (0.0, 0.0)))
        j["head_angle"] = lean + pose.get("head_tilt", 0.0)
        for s in "LR":
            leg = pose["leg" + s]
            hip = j["hip" + s]
            if leg.end is not None:
                ankle = leg.end
                knee = two_bone(hip, ankle, THIGH * leg.shorten[0], SHIN * leg.shorten[1], leg.bend)
            else:
                knee = add(hip, mul(direction(leg.angles[0]), THIGH * leg.shorten[0]))
                ankle = add(knee, mul(direction(leg.angles[1]), SHIN * leg.shorten[1]))
            j["knee" + s] = knee
            j["ankle" + s] = ankle
            foot = leg.foot if leg.foot is not None else (0.0, 1.0)
            shin_dir = unit(sub(ankle, knee))
            heel = add(ankle, mul(shin_dir, 6.8 * pose.get("heel", 1.0)))
            j["heel" + s] = heel
            j["toe" + s] = add(heel, mul(direction(foot[0]), 8.0 * foot[1]))
        for s in "LR":
            arm = pose["arm" + s]
            sh_pt = j["shoulder" + s]
            if arm.points is not None:
                elbow, wrist = arm.points(j)
            elif arm.end is not None:
                wrist = arm.end(j) if callable(arm.end) else arm.end
                elbow = two_bone(sh_pt, wrist, UPPER_ARM * arm.shorten[0], FOREARM * arm.shorten[1], arm.bend)
            else:
                elbow = add(sh_pt, mul(direction(arm.angles[0]), UPPER_ARM * arm.shorten[0]))
                wrist = add(elbow, mul(direction(arm.angles[1]), FOREARM * arm.shorten[1]))
            j["elbow" + s] = elbow
            j["wrist" + s] = wrist
        return j

    # --- parts ------------------------------------------------------------------------------

    def draw(self, pose):
        k = self.kit
        j = self.joints(pose)
        s = Shape(1)
        ol = (self.w, k.outline)
        layers = {0: [], 1: [], 2: [], 3: []}
        for side in "LR":
            layers[pose["arm" + side].layer].append(("arm", side))
            layers[pose["leg" + side].layer].append(("leg", side))
        leg_order = pose.get("leg_order", "LR")

        def limbs(layer, kind=None):
            items = layers[layer]
            if kind == "leg":
                items = sorted([i for i in items if i[0] == "leg"], key=lambda i: leg_order.index(i[1]))
            elif kind == "arm":
                items = [i for i in items if i[0] == "arm"]
            for part, side in items:
                if part == "arm":
                    self.arm(s, j, pose, side, ol)
                else:
                    self.leg(s, j, pose, side, ol)

        limbs(0)
        self.neck(s, j, pose, ol)
        limbs(1, "leg")
        limbs(2, "leg")
        self.shorts(s, j, pose, ol)
        limbs(1, "arm")
        self.torso(s, j, pose, ol)
        limbs(2, "arm")
        self.head(s, j, pose, ol)
        limbs(3)
        return s, j

    def leg(self, s, j, pose, side, ol):
        k = self.kit
        hip, knee, ankle = j["hip" + side], j["knee" + side], j["ankle" + side]
        heel, toe = j["heel" + side], j["toe" + side]
        calf = lerp(knee, ankle, 0.3)
        # The whole leg as one tube, thigh to ankle, so that a bent knee has no seam.
        centres = [hip, lerp(hip, knee, 0.5), knee, calf, ankle]
        radii = [7.4, 6.6, 5.3, 5.6, 3.7]
        s.add(tube(centres, radii), lit(k.skin, hip, ankle, 7), ol)
        # Sock from below the knee down into the boot.
        top = lerp(knee, ankle, 0.34)
        sock_c = [top, lerp(knee, ankle, 0.55), ankle, lerp(ankle, heel, 0.6)]
        sock_r = [5.85, 5.0, 4.05, 4.1]
        s.add(tube(sock_c, sock_r), lit(k.socks, top, heel, 5.5), ol)
        if k.trim:
            band = lerp(knee, ankle, 0.42)
            n = perp(unit(sub(ankle, knee)))
            s.add([("M", add(band, mul(n, 5.5))), ("L", sub(band, mul(n, 5.5)))], None,
                  (1.5, k.trim, "butt"))
        # Boot from the heel to the toe.
        s.add(capsule(heel, toe, 4.3, 3.7), lit(k.boots, heel, toe, 4.3, 0.35, 0.1), ol)
        if pose.get("studs_" + side):
            # The sole turned to the viewer: a lighter sole with studs.
            s.add(capsule(heel, toe, 2.6, 2.2), ("solid", "#8a8a8a"), None)
            for t in (0.15, 0.55, 0.95):
                p = lerp(heel, toe, t)
                s.add(ellipse(p, 0.9, 0.9), ("solid", "#dcdcdc"), None)

    def arm(self, s, j, pose, side, ol):
        k = self.kit
        sh, el, wr = j["shoulder" + side], j["elbow" + side], j["wrist" + side]
        arm = pose["arm" + side]
        fd = unit(sub(wr, el))
        if pose.get("upper_arms_only"):
            s.add(tube([sh, lerp(sh, el, 0.5), el], [5.6, 5.0, 4.6]), lit(k.shirt, sh, el, 5.5), ol)
            return
        if k.sleeves == "long":
            end_r = 3.2 if pose.get("bare_wrists") else 4.0
            s.add(tube([sh, lerp(sh, el, 0.5), el, wr], [5.6, 5.0, 4.6, end_r]), lit(k.shirt, sh, wr, 5.5), ol)
        else:
            s.add(tube([sh, lerp(sh, el, 0.5), el, wr], [5.0, 4.4, 3.8, 3.0]), lit(k.skin, sh, wr, 5), ol)
            sleeve_end = lerp(sh, el, 0.5)
            start = lerp(sh, el, 0.06)
            s.add(tube([start, lerp(sh, el, 0.28), sleeve_end], [5.7, 5.6, 5.4]), lit(k.shirt, sh, sleeve_end, 6), ol)
            if k.trim:
                n = perp(unit(sub(el, sh)))
                b = lerp(sh, el, 0.44)
                s.add([("M", add(b, mul(n, 5.6))), ("L", sub(b, mul(n, 5.6)))], None, (1.3, k.trim, "butt"))
        if pose.get("bare_wrists"):
            return
        if k.gloves:
            self.glove(s, wr, fd, side, arm.hand, ol)
        else:
            self.hand(s, wr, fd, arm.hand, ol)

    def hand(self, s, wr, fd, style, ol):
        k = self.kit
        if style == "fist":
            c = add(wr, mul(fd, 3.4))
            s.add(ellipse(c, 4.0, 3.7, math.degrees(math.atan2(fd[1], fd[0]))), lit(k.skin, wr, c, 4), ol)
        else:
            c = add(wr, mul(fd, 4.2))
            s.add(ellipse(c, 5.0, 3.4, math.degrees(math.atan2(fd[1], fd[0]))), lit(k.skin, wr, c, 4), ol)

    def glove(self, s, wr, fd, side, style, ol):
        s.extend(glove_shape(self.kit, wr, fd, side, self.w))

    def neck(self, s, j, pose, ol):
        k = self.kit
        a = add(j["neck"], mul(j["axis"], -2))
        b = lerp(j["neck"], j["head"], 0.75)
        s.add(capsule(a, b, 4.6, 4.2), lit(k.skin, a, b, 4.5, 0.1, 0.45), ol)

    def torso(self, s, j, pose, ol):
        k = self.kit
        view = pose.get("view", "back")
        P, axis, side = j["pelvis"], j["axis"], j["side"]
        tw = j["twist"]
        chest = pose.get("chest", 0.0)  # side view: how far the chest bulges forward (+side)

        def at(v, u, widen=1.0):
            return add(add(P, mul(side, v * tw * widen)), mul(axis, u))

        sw = pose.get("torso_top", pose.get("shoulder_width", tw) / max(tw, 1e-6))
        half = [(0.0, -7.0), (13.6, -6.4), (13.0, 8.0), (14.0, 22.0), (15.6 * sw, 33.0),
                (16.2 * sw, 40.0), (12.0 * sw, 44.8), (5.6, 46.2)]
        pts = []
        for v, u in half:
            pts.append(at(v, u))
        collar_u = 41.0 if view == "front" else 44.8
        pts.append(at(0.0, collar_u))
        for v, u in reversed(half[1:]):
            pts.append(at(-v, u))
        if chest:
            pts = [add(p, mul(side, chest * max(0.0, math.sin(math.pi * (i / len(pts)))))) for i, p in enumerate(pts)]
        for name, v in pose.get("torso_offsets", {}).items():
            pts[name] = add(pts[name], v)
        left_edge = at(-15, 20)
        right_edge = at(15, 20)
        s.add(smooth_closed(pts, 0.75), ("linear", left_edge, right_edge,
                                          [(0, shade(k.shirt, 0.22)), (0.5, k.shirt), (1, shade(k.shirt, -0.32))]), ol)
        # Collar.
        col = k.collar or shade(k.shirt, -0.35)
        if view == "front":
            s.add(smooth_open([at(-5.6, 46.2), at(-2.6, 43.5), at(0, collar_u), at(2.6, 43.5), at(5.6, 46.2)], 1.0),
                  None, (1.6, col))
        elif view == "back":
            s.add(smooth_open([at(-5.8, 46.0), at(0, collar_u + 0.4), at(5.8, 46.0)], 1.0), None, (1.6, col))
        # A fold of shade down the shirt's shaded side.
        if view in ("back", "front") and not pose.get("no_fold"):
            s.add(smooth_open([at(7.5, 30), at(8.5, 16), at(8.0, 2)], 1.0), None,
                  (0.9, shade(k.shirt, -0.4)))
        if view == "back" and k.number and not pose.get("no_number"):
            self.number(s, at, k.number)

    def number(self, s, at, text):
        colour = "#ffffff"
        w = 1.9
        if text == "10":
            s.add([("M", at(-6.2, 30.5)), ("L", at(-4.0, 32.4)), ("L", at(-4.0, 19.6))], None, (w, colour))
            c = at(3.2, 26.0)
            # The nought: an upright ellipse laid along the body.
            pts = [at(3.2 + 3.2 * math.cos(t), 26.0 + 6.2 * math.sin(t)) for t in
                   [i * math.pi / 6 for i in range(12)]]
            s.add(smooth_closed(pts, 1.0), None, (w, colour))

    def shorts(self, s, j, pose, ol):
        k = self.kit
        P, axis, side, tw = j["pelvis"], j["axis"], j["side"], j["twist"]

        def at(v, u):
            return add(add(P, mul(side, v * tw)), mul(axis, u))

        hems = []
        for sd in "LR":
            hip, knee = j["hip" + sd], j["knee" + sd]
            t = lerp(hip, knee, 0.42)
            n = perp(unit(sub(knee, hip)))
            a, b = add(t, mul(n, 8.4)), sub(t, mul(n, 8.4))
            hems.append((a, b))
        crotch = at(0, -9.5)

        def far_near(pair):
            a, b = pair
            return (a, b) if length(sub(a, crotch)) > length(sub(b, crotch)) else (b, a)

        lo, li = far_near(hems[0])
        ro, ri = far_near(hems[1])
        waist_l, waist_r = at(-13.8, 3.0), at(13.8, 3.0)
        pts = [waist_l, lerp(waist_l, lo, 0.5), lo, li, crotch, ri, ro, lerp(waist_r, ro, 0.5), waist_r]
        if pose.get("view") == "side":
            pts = hull([waist_l, waist_r, crotch, lo, li, ro, ri])
        s.add(polygon(pts), ("linear", at(-14, 0), at(14, 0),
                             [(0, shade(k.shorts, 0.25)), (0.5, k.shorts), (1, shade(k.shorts, -0.2))]), ol)

    def head(self, s, j, pose, ol):
        k = self.kit
        view = pose.get("view", "back")
        C = j["head"]
        rot = j["head_angle"]

        def at(x, y):
            return rotate(add(C, (x, y)), rot, C)

        rx, ry = HEAD_RX, HEAD_RY
        skin = k.skin
        if view in ("back", "front"):
            for sx in (-1, 1):
                s.add(ellipse(at(sx * (rx - 0.4), 1.5), 2.0, 3.4, rot), ("solid", shade(skin, -0.08)), ol)
        if view == "side":
            s.add(ellipse(C, rx * 0.98, ry, rot), lit(skin, at(0, -ry), at(0, ry), rx), ol)
        else:
            s.add(ellipse(C, rx, ry, rot), lit(skin, at(0, -ry), at(0, ry), rx), ol)
        hair = k.hair
        hair_fill = ("linear", at(-rx, -ry), at(rx, ry * 0.3), [(0, shade(hair, 0.25)), (1, shade(hair, -0.2))])
        if view == "back":
            top = [at((rx + 0.5) * math.cos(math.radians(a)), (ry + 0.4) * math.sin(math.radians(a)))
                   for a in range(165, 376, 15)]
            nape = [at(7.6, 5.2), at(4.5, 6.8), at(1.5, 6.0), at(-1.5, 7.2), at(-4.5, 6.4), at(-7.6, 5.2)]
            s.add(smooth_closed(top + nape, 0.8), hair_fill, ol)
        elif view == "front":
            top = [at((rx + 0.5) * math.cos(math.radians(a)), (ry + 0.4) * math.sin(math.radians(a)))
                   for a in range(190, 351, 16)]
            fringe = [at(7.8, -4.2), at(4.5, -6.2), at(1.0, -4.6), at(-2.5, -6.4), at(-6.0, -5.0), at(-8.2, -2.5)]
            s.add(smooth_closed(top + fringe, 0.8), hair_fill, ol)
            self.face(s, at, pose.get("face", "calm"))
        elif view == "side":
            facing = pose.get("facing", 1)
            f = facing
            top = [at(f * (rx + 0.4) * math.cos(math.radians(a)), (ry + 0.4) * math.sin(math.radians(a)))
                   for a in range(100, 311, 15)]
            edge = [at(f * 3.5, -7.5), at(f * 0.5, -4.0), at(f * -1.5, 1.0), at(f * -4.0, 6.0)]
            s.add(smooth_closed(top + edge, 0.8), hair_fill, ol)
            s.add(ellipse(at(f * -1.2, 1.0), 2.0, 3.2, rot), ("solid", shade(skin, -0.08)), ol)

    def face(self, s, at, mood):
        dark = "#2a1a12"
        for sx in (-1, 1):
            s.add(ellipse(at(sx * 3.3, 0.2), 1.05, 1.45), ("solid", dark), None)
            s.add([("M", at(sx * 1.8, -2.8)), ("L", at(sx * 4.6, -3.4 if mood != "focus" else -2.4))], None,
                  (0.9, shade(self.kit.hair, -0.2)))
        s.add([("M", at(0.2, 1.4)), ("L", at(0.9, 4.1)), ("L", at(-0.4, 4.4))], None,
              (0.7, shade(self.kit.skin, -0.35)))
        if mood == "smile":
            s.add([("M", at(-3.8, 6.0)), ("C", at(-2.2, 9.6), at(2.2, 9.6), at(3.8, 6.0)), ("Z",)],
                  ("solid", "#7a1f1f"), (0.6, dark))
            s.add([("M", at(-3.1, 6.4)), ("L", at(3.1, 6.4)), ("L", at(2.5, 7.3)), ("L", at(-2.5, 7.3)), ("Z",)],
                  ("solid", "#ffffff"), None)
        elif mood == "shout":
            s.add(ellipse(at(0, 7.0), 2.2, 2.4), ("solid", "#7a1f1f"), (0.6, dark))
        else:
            s.add([("M", at(-2.6, 6.6)), ("C", at(-1.0, 7.4), at(1.0, 7.4), at(2.6, 6.6))], None, (0.8, "#8a3a2a"))


def glove_shape(kit, wr, fd, side, w, cuff=2.8):
    """A goalkeeper's glove whose cuff starts at the wrist wr and whose fingers point along fd;
    the thumb sits on the side `side` ("L" or "R" on screen when the fingers point up)."""
    s = Shape(1)
    ol = (w, kit.outline)
    white = kit.gloves
    n = perp(fd)  # screen left of the fingers' direction when they point up... (fd up -> n = (1, 0)·-1)
    thumb_sign = 1 if side == "L" else -1
    k = 1.3  # gloves are big
    cuff0 = add(wr, mul(fd, 4.0 - cuff))
    cuff1 = add(wr, mul(fd, 3.6 * k))
    palm = add(wr, mul(fd, 7.6 * k))
    ang = math.degrees(math.atan2(fd[1], fd[0]))
    # Thumb, behind the palm.
    t0 = add(add(wr, mul(fd, 5.2 * k)), mul(n, thumb_sign * 4.2 * k))
    t1 = add(add(wr, mul(fd, 8.8 * k)), mul(n, thumb_sign * 5.6 * k))
    s.add(capsule(t0, t1, 2.1 * k, 1.8 * k), ("solid", shade(white, -0.12)), ol)
    # Palm and fingers.
    s.add(ellipse(palm, 5.4 * k, 4.6 * k, ang), ("linear", add(palm, mul(n, -4.5 * k)), add(palm, mul(n, 4.5 * k)),
                                                 [(0, white), (0.6, white), (1, shade(white, -0.25))]), ol)
    for off in (-2.4, 0.0, 2.4):
        a = add(add(palm, mul(fd, 2.6 * k)), mul(n, off * k))
        b = add(a, mul(fd, 2.2 * k))
        s.add([("M", a), ("L", b)], None, (0.5, shade(white, -0.35)))
    # Cuff band.
    s.add(capsule(cuff0, cuff1, 3.9, 4.1), ("linear", add(cuff1, mul(n, -4)), add(cuff1, mul(n, 4)),
                                          [(0, shade(white, -0.08)), (1, shade(white, -0.3))]), ol)
    s.add([("M", add(cuff1, mul(n, -3.6))), ("L", add(cuff1, mul(n, 3.6)))], None, (1.2, kit.shirt, "butt"))
    return s
