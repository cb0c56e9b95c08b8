"""Draws the match: the kicker, his shadows, the goalkeeper, the ball, the power bar and the aim arrow.

    python3 scripts/art/draw_match.py            # rewrites the characters it owns in play.json
    python3 scripts/art/draw_match.py --check    # only reports whether play.json is up to date

Standard library only. It loads content/movie/play.json, replaces the characters listed in OWNED
(keeping their places in the list and every other character as it is) and writes the file back in
the movie files' layout. The clips that the scripts drive (the kicker clip 165, the goalkeeper 136,
the balls 138 and 145, the power bar 180 and the aim arrow 184) are written here too, with their
frames, labels, names, depths and positions.

The poses come from the small parametric figure in figure.py; kicker.py and keeper.py hold the
poses, and this file fits each drawing to the extents the clips rely on.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kicker  # noqa: E402
import keeper  # noqa: E402
import props  # noqa: E402
from jsonlayout import dump  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PLAY = os.path.join(ROOT, "content", "movie", "play.json")


# Extents the drawings keep, as (character, placement x, y, {edge: value in the parent's space}).
KICKER = {"xmin": -25.95, "ymin": 13.65, "ymax": 194.8}
EXTENTS = [(139, 30.9, 104.25, KICKER), (140, 0, 0, KICKER), (141, 0, 0, KICKER), (142, 16.15, 104.25, KICKER),
           (143, 4.95, 104.2, KICKER), (144, 0, 0, dict(KICKER, xmax=99.1)), (146, 0, 0, KICKER),
           (147, 0, 0, KICKER), (148, 0, 0, KICKER), (155, 0, 0, KICKER), (163, 0, 0, KICKER),
           (159, 0, 0, {"xmin": -12.1, "ymin": 13.65, "ymax": 163.4}),
           (78, 0, 0, {"xmin": -36.45, "xmax": 23.85, "ymin": -52.1, "ymax": 48.45}),
           (105, 0, 0, {"xmin": -62.8, "xmax": 35.0, "ymin": 5.1, "ymax": 45.3}),
           (108, 0, 0, {"xmin": -70.2, "xmax": 19.25, "ymin": -114.9, "ymax": -22.35}),
           (132, 0, 0, {"xmin": -31.15, "xmax": 68.7, "ymin": 2.55, "ymax": 42.75}),
           (135, 0, 0, {"xmin": -14.0, "xmax": 75.45, "ymin": -123.05, "ymax": -30.5}),
           (126, -3.35, -60.8, {"ymin": -94.45}),
           (137, 0, 0, {"xmin": -15.5, "xmax": 15.5, "ymin": -15.5, "ymax": 15.5})]


def verify(chars):
    """Stops with a message when a drawing misses one of the extents the clips rely on."""
    index = {"xmin": 0, "ymin": 1, "xmax": 2, "ymax": 3}
    for ident, x, y, edges in EXTENTS:
        b = chars[ident]["bounds"]
        for edge, want in edges.items():
            got = b[index[edge]] + (x if edge[0] == "x" else y)
            if abs(got - want) > 0.006:
                raise SystemExit("character %d: %s is %.3f, not %.3f" % (ident, edge, got, want))


def build():
    chars = {}
    for module in (keeper, props, kicker):
        for c in module.characters():
            if c["id"] in chars:
                raise SystemExit("character %d drawn twice" % c["id"])
            chars[c["id"]] = c
    verify(chars)
    return chars


def main():
    check = "--check" in sys.argv[1:]
    with open(PLAY, encoding="utf-8") as f:
        text = f.read()
    doc = json.loads(text)
    drawn = build()
    present = {c["id"] for c in doc["characters"]}
    out = []
    for c in doc["characters"]:
        out.append(drawn.get(c["id"], c))
    missing = sorted(set(drawn) - present)
    # Characters new to the file go in id order among the others.
    for ident in missing:
        pos = next((i for i, c in enumerate(out) if c["id"] > ident), len(out))
        out.insert(pos, drawn[ident])
    doc["characters"] = out
    new_text = dump(doc)
    if check:
        print("up to date" if new_text == text else "play.json differs from the drawings")
        return 0 if new_text == text else 1
    if new_text != text:
        with open(PLAY, "w", encoding="utf-8") as f:
            f.write(new_text)
        print("wrote", PLAY)
    else:
        print("play.json already up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
