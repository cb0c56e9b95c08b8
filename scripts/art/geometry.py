"""Path geometry for the match drawings: points, affine maps, curves, outlines and shape output.

Everything here is plain 2D geometry with y pointing down, as on the stage. A path is a list of
commands ("M", p), ("L", p), ("C", c1, c2, p) and ("Z",); the shape writer turns it into the SVG
path data of the movie files.
"""

import math

# --- points ----------------------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def length(a):
    return math.hypot(a[0], a[1])


def unit(a):
    n = length(a)
    return (a[0] / n, a[1] / n) if n > 1e-9 else (0.0, 1.0)


def perp(a):
    """The direction a quarter turn clockwise on screen (y down): (x, y) -> (-y, x)."""
    return (-a[1], a[0])


def direction(angle):
    """A unit vector for an angle in degrees measured from straight down, positive towards +x."""
    r = math.radians(angle)
    return (math.sin(r), math.cos(r))


def rotate(p, angle, centre=(0.0, 0.0)):
    """Turns p about centre by angle degrees, clockwise on screen."""
    r = math.radians(angle)
    c, s = math.cos(r), math.sin(r)
    x, y = p[0] - centre[0], p[1] - centre[1]
    return (centre[0] + c * x - s * y, centre[1] + s * x + c * y)


# --- affine maps: (a, b, c, d, tx, ty) with x' = a x + c y + tx, y' = b x + d y + ty ----------

IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def apply(m, p):
    a, b, c, d, tx, ty = m
    return (a * p[0] + c * p[1] + tx, b * p[0] + d * p[1] + ty)


def rotation(angle, centre=(0.0, 0.0)):
    r = math.radians(angle)
    c, s = math.cos(r), math.sin(r)
    cx, cy = centre
    return (c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy)


def invert(m):
    a, b, c, d, tx, ty = m
    det = a * d - b * c
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    return (ia, ib, ic, id_, -(ia * tx + ic * ty), -(ib * tx + id_ * ty))


def transform_path(m, path):
    out = []
    for cmd in path:
        if cmd[0] == "Z":
            out.append(cmd)
        else:
            out.append((cmd[0],) + tuple(apply(m, p) for p in cmd[1:]))
    return out


# --- curves ----------------------------------------------------------------------------------

KAPPA = 0.5522847498


def arc(centre, rx, ry, a0, a1, rot=0.0):
    """Cubic segments of an elliptical arc from angle a0 to a1 (degrees, screen angles: 0 is +x,
    90 is +y), the ellipse turned by rot degrees. Returns (start point, list of C commands)."""
    steps = max(1, int(math.ceil(abs(a1 - a0) / 90.0 - 1e-9)))
    da = (a1 - a0) / steps
    k = 4.0 / 3.0 * math.tan(math.radians(da) / 4.0)

    def at(a):
        r = math.radians(a)
        return rotate((centre[0] + rx * math.cos(r), centre[1] + ry * math.sin(r)), rot, centre)

    def tangent(a):
        r = math.radians(a)
        t = (-rx * math.sin(r), ry * math.cos(r))
        return rotate(t, rot)

    cmds = []
    for i in range(steps):
        s, e = a0 + i * da, a0 + (i + 1) * da
        p0, p3 = at(s), at(e)
        t0, t3 = tangent(s), tangent(e)
        c1 = add(p0, mul(t0, k))
        c2 = sub(p3, mul(t3, k))
        cmds.append(("C", c1, c2, p3))
    return at(a0), cmds


def ellipse(centre, rx, ry, rot=0.0):
    start, cmds = arc(centre, rx, ry, 0, 360, rot)
    return [("M", start)] + cmds + [("Z",)]


def circle(centre, r):
    return ellipse(centre, r, r)


def polygon(points):
    return [("M", points[0])] + [("L", p) for p in points[1:]] + [("Z",)]


def polyline(points):
    return [("M", points[0])] + [("L", p) for p in points[1:]]


def smooth_closed(points, tension=1.0):
    """A closed curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    path = [("M", points[0])]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = add(p1, mul(sub(p2, p0), tension / 6.0))
        c2 = sub(p2, mul(sub(p3, p1), tension / 6.0))
        path.append(("C", c1, c2, p2))
    path.append(("Z",))
    return path


def smooth_open(points, tension=1.0):
    n = len(points)
    path = [("M", points[0])]
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = add(p1, mul(sub(p2, p0), tension / 6.0))
        c2 = sub(p2, mul(sub(p3, p1), tension / 6.0))
        path.append(("C", c1, c2, p2))
    return path


def capsule(a, b, ra, rb):
    """A limb: a tube from a (radius ra) to b (radius rb) with round ends."""
    d = sub(b, a)
    if length(d) < 1e-6:
        d = (0.0, 1e-3)
    ang = math.degrees(math.atan2(d[1], d[0]))
    # The outer tangents touch the end circles at +-off from the tube's direction.
    s = max(-0.95, min(0.95, (ra - rb) / length(d)))
    off = math.degrees(math.acos(s))
    path = [("M", add(a, mul(direction_screen(ang + off), ra))),
            ("L", add(b, mul(direction_screen(ang + off), rb)))]
    path += arc(b, rb, rb, ang + off, ang - off)[1]
    path.append(("L", add(a, mul(direction_screen(ang - off), ra))))
    path += arc(a, ra, ra, ang - off, ang + off - 360)[1]
    path.append(("Z",))
    return path


def direction_screen(angle):
    r = math.radians(angle)
    return (math.cos(r), math.sin(r))


# --- bounds ----------------------------------------------------------------------------------


def path_points(path, samples=12):
    pts = []
    cur = None
    for cmd in path:
        if cmd[0] in ("M", "L"):
            cur = cmd[1]
            pts.append(cur)
        elif cmd[0] == "C":
            p0, c1, c2, p3 = cur, cmd[1], cmd[2], cmd[3]
            for i in range(1, samples + 1):
                t = i / samples
                u = 1 - t
                pts.append((u * u * u * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p3[0],
                            u * u * u * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p3[1]))
            cur = p3
    return pts


def box_of(points, grow=0.0):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return [min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow]


def union(a, b):
    if a is None:
        return list(b)
    return [min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])]


# --- colours ---------------------------------------------------------------------------------


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3)))


def shade(c, k):
    """Darker (k < 0, towards black) or lighter (k > 0, towards white)."""
    return mix(c, "#000000", -k) if k < 0 else mix(c, "#ffffff", k)


# --- shape output ----------------------------------------------------------------------------


def num(v):
    r = round(v, 2)
    if r == 0:
        r = 0.0
    if r == int(r):
        return int(r)
    return r


def fmt_num(v, digits=2):
    r = round(v, digits)
    if r == int(r):
        return str(int(r))
    return str(r)


def path_data(path, digits=2):
    parts = []
    for cmd in path:
        if cmd[0] == "Z":
            parts.append("Z")
        else:
            parts.append(cmd[0] + " " + " ".join(fmt_num(p[0], digits) + " " + fmt_num(p[1], digits)
                                                 for p in cmd[1:]))
    return " ".join(parts)


class Shape:
    """Collects filled and stroked paths in the shape's own space and writes a shape character.

    A fill is ("solid", colour[, alpha]) or ("linear", from, to, [(offset, colour), ...]); a
    stroke is (width, colour) or (width, colour, cap)."""

    def __init__(self, digits=2):
        self.items = []  # (path, fill or None, stroke or None)
        self.digits = digits  # decimals kept in the path data

    def add(self, path, fill=None, stroke=None):
        self.items.append((path, fill, stroke))

    def transformed(self, m, stroke_scale=1.0):
        s = Shape(self.digits)
        for path, fill, stroke in self.items:
            if fill and fill[0] == "linear":
                fill = ("linear", apply(m, fill[1]), apply(m, fill[2]), fill[3])
            if stroke is not None and stroke_scale != 1.0:
                stroke = (stroke[0] * stroke_scale,) + tuple(stroke[1:])
            s.items.append((transform_path(m, path), fill, stroke))
        return s

    def extend(self, other):
        self.items.extend(other.items)

    def geometry_box(self):
        box = None
        for path, _, _ in self.items:
            box = union(box, box_of(path_points(path)))
        return box

    def box(self):
        box = None
        for path, _, stroke in self.items:
            grow = stroke[0] / 2.0 if stroke else 0.0
            box = union(box, box_of(path_points(path), grow))
        return box

    def to_json(self, ident, bounds=None):
        fills, strokes, paths = [], [], []

        def index(table, entry):
            if entry not in table:
                table.append(entry)
            return table.index(entry)

        for path, fill, stroke in self.items:
            p = {}
            if fill is not None:
                if fill[0] == "solid":
                    f = {"type": "solid", "color": fill[1]}
                    if len(fill) > 2 and fill[2] != 1:
                        f["alpha"] = fill[2]
                elif fill[0] == "linear":
                    f = {"type": "linear", "from": [num(fill[1][0]), num(fill[1][1])],
                         "to": [num(fill[2][0]), num(fill[2][1])],
                         "stops": [[num(o), c] if len(s) == 2 else [num(o), c, s[2]]
                                   for s in fill[3] for (o, c) in [s[:2]]]}
                else:
                    f = fill[1]
                p["fill"] = index(fills, f)
            if stroke is not None:
                st = {"width": num(stroke[0]), "color": stroke[1]}
                st["cap"] = stroke[2] if len(stroke) > 2 else "round"
                st["join"] = "round"
                p["stroke"] = index(strokes, st)
            p["d"] = path_data(path, self.digits)
            paths.append(p)
        b = bounds if bounds is not None else self.box()
        out = {"id": ident, "type": "shape", "bounds": [num(v) for v in b], "fills": fills}
        if strokes:
            out["strokes"] = strokes
        out["paths"] = paths
        return out
