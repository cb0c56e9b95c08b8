"""Contact sheets of shape characters as SVG, for looking at drawings while working on them.

    python3 scripts/art/preview.py OUT.svg ID [ID ...]    # shapes from content/movie/play.json

Each shape is drawn as it shows on the play screen (inside the kicker clip, stretched as the movie
places it), with its bounds as a thin blue box.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

sys.path.insert(0, HERE)
from movie import kicker_scale  # noqa: E402

SX, SY = kicker_scale()


def svg_shape(shape, grad_prefix):
    defs, body = [], []
    fills = shape.get("fills", [])
    strokes = shape.get("strokes", [])
    for i, f in enumerate(fills):
        if f["type"] == "linear":
            stops = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' %
                            (s[0], s[1], s[2] if len(s) > 2 else 1) for s in f["stops"])
            defs.append('<linearGradient id="%s%d" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
                        '</linearGradient>' % (grad_prefix, i, f["from"][0], f["from"][1], f["to"][0], f["to"][1], stops))
    for p in shape["paths"]:
        attrs = []
        if "fill" in p:
            f = fills[p["fill"]]
            if f["type"] == "solid":
                attrs.append('fill="%s" fill-opacity="%s"' % (f["color"], f.get("alpha", 1)))
            elif f["type"] == "linear":
                attrs.append('fill="url(#%s%d)"' % (grad_prefix, p["fill"]))
            else:
                attrs.append('fill="#404040" fill-opacity="0.5"')
        else:
            attrs.append('fill="none"')
        if "stroke" in p:
            s = strokes[p["stroke"]]
            attrs.append('stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"' %
                         (s["color"], s["width"], s.get("cap", "round")))
        if p.get("evenOdd"):
            attrs.append('fill-rule="evenodd"')
        if "matrix" in p:
            attrs.append('transform="matrix(%s)"' % " ".join(str(v) for v in p["matrix"]))
        body.append('<path d="%s" %s/>' % (p["d"], " ".join(attrs)))
    b = shape["bounds"]
    body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="#3060ff" stroke-width="0.3"/>' %
                (b[0], b[1], b[2] - b[0], b[3] - b[1]))
    return "".join(defs), "".join(body)


def sheet(shapes, out, columns=6, cell=(150, 170), scale=(SX, SY), zoom=2.0):
    rows = (len(shapes) + columns - 1) // columns
    W, H = columns * cell[0], rows * cell[1]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' %
             (W * zoom, H * zoom, W, H), '<rect width="100%" height="100%" fill="#6fa85a"/>']
    for i, (label, shape, offset) in enumerate(shapes):
        cx, cy = (i % columns) * cell[0], (i // columns) * cell[1]
        b = shape["bounds"]
        bw, bh = (b[2] - b[0]) * scale[0], (b[3] - b[1]) * scale[1]
        k = min(1.0, (cell[0] - 10) / max(bw, 1), (cell[1] - 22) / max(bh, 1))
        tx = cx + cell[0] / 2 - k * scale[0] * (b[0] + b[2]) / 2
        ty = cy + 16 + (cell[1] - 20) / 2 - k * scale[1] * (b[1] + b[3]) / 2
        defs, body = svg_shape(shape, "g%d_" % i)
        parts.append("<defs>%s</defs>" % defs)
        parts.append('<g transform="matrix(%s 0 0 %s %s %s)">%s</g>' % (k * scale[0], k * scale[1], tx, ty, body))
        parts.append('<text x="%s" y="%s" font-size="10" font-family="sans-serif">%s</text>' % (cx + 4, cy + 11, label))
    parts.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(parts))


def main():
    out = sys.argv[1]
    ids = [int(a) for a in sys.argv[2:]]
    with open(os.path.join(ROOT, "content", "movie", "play.json")) as f:
        chars = {c["id"]: c for c in json.load(f)["characters"]}
    sheet([(str(i), chars[i], None) for i in ids], out)


if __name__ == "__main__":
    main()


def composite(parts):
    """A shape standing for a clip's frame: parts are (shape, matrix) with matrix [a, b, c, d, tx, ty]."""
    fills, strokes = [], []
    out_paths = []
    box = None
    for shape, m in parts:
        a, b, c, d, tx, ty = m
        base_f, base_s = len(fills), len(strokes)
        fills += shape.get("fills", [])
        strokes += shape.get("strokes", [])
        for p in shape["paths"]:
            q = dict(p)
            if "fill" in q:
                q["fill"] += base_f
            if "stroke" in q:
                q["stroke"] += base_s
            q["matrix"] = m
            out_paths.append(q)
        bx = shape["bounds"]
        for x, y in ((bx[0], bx[1]), (bx[2], bx[1]), (bx[0], bx[3]), (bx[2], bx[3])):
            X, Y = a * x + c * y + tx, b * x + d * y + ty
            box = [min(box[0], X), min(box[1], Y), max(box[2], X), max(box[3], Y)] if box else [X, Y, X, Y]
    return {"bounds": box, "fills": fills, "strokes": strokes, "paths": out_paths}
