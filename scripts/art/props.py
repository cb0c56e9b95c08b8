"""The ball (shape 137 in the clips 138 and 145), the kicker's shadows (shapes 150, 153, 157 and 161
over the photographs 149, 152, 156 and 160, in the clips 151, 154, 158 and 162), the power bar
(morphs 177 and 178, shape 179, clip 180) and the aim arrow (shape 182, clips 183 and 184)."""

import math

from geometry import Shape, ellipse, polygon, polyline, num

# --- the ball ----------------------------------------------------------------------------------

BALL_RADIUS = 15.0  # 31 points across with its 1-point outline


def _icosahedron():
    p = (1 + 5 ** 0.5) / 2
    verts = []
    for a in (-1, 1):
        for b in (-p, p):
            verts += [(0, a, b), (a, b, 0), (b, 0, a)]
    edges = [(i, j) for i in range(12) for j in range(i + 1, 12)
             if abs(sum((verts[i][k] - verts[j][k]) ** 2 for k in range(3)) - 4) < 1e-6]
    return verts, edges


def _norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def _turn(v, yaw, pitch, roll):
    x, y, z = v
    c, s = math.cos(yaw), math.sin(yaw)
    x, z = c * x + s * z, -s * x + c * z
    c, s = math.cos(pitch), math.sin(pitch)
    y, z = c * y - s * z, s * y + c * z
    c, s = math.cos(roll), math.sin(roll)
    x, y = c * x - s * y, s * x + c * y
    return (x, y, z)


def ball_shape():
    """A classic ball: white hexagons and black pentagons on a sphere, seen a little turned, shaded
    from the upper left, with seams between the panels."""
    verts, edges = _icosahedron()
    neigh = {i: [j for a, b in edges for j in ((b,) if a == i else (a,) if b == i else ())] for i in range(12)}
    yaw, pitch, roll = 0.42, -0.38, 0.2
    R = BALL_RADIUS

    def project(v):
        x, y, z = _turn(_norm(v), yaw, pitch, roll)
        if z < 0:  # behind the rim: hold it on the outline
            n = math.hypot(x, y)
            x, y = x / n, y / n
        return (x * R, -y * R), z

    def corner(i, j):
        """A corner of the truncated shape: a third of the way along the edge from vertex i to j."""
        a, b = verts[i], verts[j]
        return tuple(a[k] + (b[k] - a[k]) / 3.0 for k in range(3))

    def curve(points3, steps=4):
        out = []
        n = len(points3)
        for i in range(n):
            a, b = points3[i], points3[(i + 1) % n]
            for s in range(steps):
                t = s / float(steps)
                out.append(project(tuple(a[k] + (b[k] - a[k]) * t for k in range(3))))
        return out

    shape = Shape()
    outline = "#141414"
    shape.add(ellipse((0.0, 0.0), R, R), ("radial_ball",), None)
    # Pentagons: round each vertex, its five neighbours in order.
    seams = []
    for i in range(12):
        ring = neigh[i]
        c = _norm(verts[i])
        # Order the neighbours round the vertex.
        ref = verts[ring[0]]
        axis1 = _norm(tuple(ref[k] - c[k] * sum(ref[m] * c[m] for m in range(3)) for k in range(3)))
        axis2 = (c[1] * axis1[2] - c[2] * axis1[1], c[2] * axis1[0] - c[0] * axis1[2], c[0] * axis1[1] - c[1] * axis1[0])
        ring = sorted(ring, key=lambda j: math.atan2(sum(verts[j][k] * axis2[k] for k in range(3)),
                                                     sum(verts[j][k] * axis1[k] for k in range(3))))
        pts = curve([corner(i, j) for j in ring])
        if max(z for _, z in pts) <= 0.02:
            continue
        shape.add(polygon([p for p, _ in pts]), ("pentagon",), None)
    # Seams: the edges between two hexagons (joining corners of neighbouring pentagons).
    for a, b in edges:
        p, q = corner(a, b), corner(b, a)
        line = [project(tuple(p[k] + (q[k] - p[k]) * t / 4.0 for k in range(3))) for t in range(5)]
        visible = [pt for pt, z in line if z > 0.05]
        if len(visible) >= 2:
            seams.append(visible)
    for seam in seams:
        shape.add(polyline(seam), None, (0.45, "#7a7a7a", "round"))
    shape.add(ellipse((0.0, 0.0), R, R), None, (1.0, outline))

    # Resolve the ball's own fills.
    items = []
    for path, fill, stroke in shape.items:
        if fill == ("radial_ball",):
            fill = {"type": "radial", "center": [-4.5, -5.5], "radius": 21.0, "focal": [-5.5, -6.5],
                    "stops": [[0, "#ffffff"], [0.55, "#f1f1f1"], [0.85, "#c9c9c9"], [1, "#9c9c9c"]]}
            fill = ("raw", fill)
        elif fill == ("pentagon",):
            fill = ("raw", {"type": "radial", "center": [-4.5, -5.5], "radius": 21.0, "focal": [-5.5, -6.5],
                            "stops": [[0, "#3a3a3a"], [0.6, "#1c1c1c"], [1, "#050505"]]})
        items.append((path, fill, stroke))
    shape.items = items
    return shape.to_json(137, [-15.5, -15.5, 15.5, 15.5])


# --- the shadows -------------------------------------------------------------------------------

# Each photograph is drawn by a shape centred on its registration point; the one of 152 at 0.9 of
# its size. (shape, clip, bitmap, width, height, scale)
PHOTOS = [(150, 151, 149, 85, 143, 1.0), (153, 154, 152, 87, 135, 0.9), (157, 158, 156, 74, 153, 1.0),
          (161, 162, 160, 98, 170, 1.0)]


def shadow_shapes():
    out = []
    for shape_id, clip_id, bitmap, w, h, k in PHOTOS:
        hw, hh = num(w * k / 2.0), num(h * k / 2.0)
        out.append({
            "id": shape_id, "type": "shape", "bounds": [-hw, -hh, hw, hh],
            "fills": [{"type": "bitmap", "bitmap": bitmap, "matrix": [k, 0, 0, k, -hw, -hh], "smooth": True,
                       "repeat": False}],
            "paths": [{"fill": 0, "rect": [-hw, -hh, num(2 * hw), num(2 * hh)]}],
        })
        out.append(one_frame(clip_id, shape_id))
    return out


def one_frame(clip_id, shape_id, frames=1):
    return {"id": clip_id, "type": "sprite", "frames": frames,
            "placements": [{"depth": 1, "character": shape_id, "frames": [1, frames]}]}


# --- the power bar -----------------------------------------------------------------------------

def bar(width, colour):
    return {"bounds": [-0.5, -0.5, num(width + 0.5), 18.5],
            "fills": [{"type": "solid", "color": colour}],
            "strokes": [{"width": 1, "color": colour}],
            "paths": [{"fill": 0, "stroke": 0, "d": "M 0 0 L %s 0 L %s 18 L 0 18 Z" % (num(width), num(width))}]}


def power_bar():
    """Frames 1 to 44 blend from 1.95 points wide and blue towards 63.3 and yellow, frames 45 to 99
    from 63.3 and yellow towards 119.95 and red, frame 100 is the full red bar."""
    first = dict({"id": 177, "type": "morph"}, start=bar(1.95, "#0000ff"), end=bar(63.3, "#ffff00"))
    second = dict({"id": 178, "type": "morph"}, start=bar(63.3, "#ffff00"), end=bar(119.95, "#ff0000"))
    full = dict({"id": 179, "type": "shape"}, **bar(119.95, "#ff0000"))
    clip = {"id": 180, "type": "sprite", "frames": 100, "placements": [
        {"depth": 1, "character": 177, "frames": [1, 44], "ratio": 0, "keys": [{"frame": 44, "ratio": num4(43 / 44)}]},
        {"depth": 1, "character": 178, "frames": [45, 99], "ratio": 0, "keys": [{"frame": 99, "ratio": num4(54 / 55)}]},
        {"depth": 1, "character": 179, "frames": [100, 100]}]}
    return [first, second, full, clip]


def num4(v):
    r = round(v, 4)
    return int(r) if r == int(r) else r


# --- the aim arrow -----------------------------------------------------------------------------

ARROW_ANGLES = [-27.0, -23.5, -20.0, -16.5, -13.0, -9.5, -6.0, -2.5, 0.8, 4.3, 7.8, 11.3, 14.8, 18.3, 21.8,
                25.1, 28.7]
ARROW_PIVOT = (7.3, 54.2)  # the foot of the shaft, which stays put as the arrow turns


def aim_arrow():
    shape = {"id": 182, "type": "shape", "bounds": [-1.38, -1.38, 17.43, 59.6], "fills": [],
             "strokes": [{"width": 10.9, "color": "#ffffff", "cap": "round", "join": "round"},
                         {"width": 2.75, "color": "#ffffff", "cap": "round"}],
             "paths": [{"stroke": 0, "d": "M 7.85 6.15 L 7.85 54.15"},
                       {"stroke": 1, "d": "M 0 7.9 L 7.9 0"},
                       {"stroke": 1, "d": "M 8.15 0.25 L 16.05 8.15"}]}
    placements = []
    first = None
    keys = []
    for frame, angle in enumerate(ARROW_ANGLES, start=1):
        r = math.radians(angle)
        c, s = math.cos(r), math.sin(r)
        px, py = ARROW_PIVOT
        x = px - (c * px - s * py)
        y = py - (s * px + c * py)
        if frame == 1:
            first = {"depth": 1, "character": 183, "frames": [1, 17], "x": num4(x), "y": num4(y), "rotation": angle}
        else:
            keys.append({"frame": frame, "x": num4(x), "y": num4(y), "rotation": angle, "tween": False})
    first["keys"] = keys
    for k in [first] + keys:
        k["rotation"] = num4(k["rotation"])
    clip = {"id": 184, "type": "sprite", "frames": 17, "placements": [first]}
    return [shape, one_frame(183, 182), clip]


def characters():
    out = [ball_shape(), one_frame(138, 137), one_frame(145, 137, 19)]
    out += shadow_shapes()
    out += power_bar()
    out += aim_arrow()
    return out
