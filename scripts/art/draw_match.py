"""Draws the match: the kicker, his shadows, the goalkeeper, the ball, the power bar and the aim arrow.

    python3 scripts/art/draw_match.py            # rewrites the characters it draws in play.json
    python3 scripts/art/draw_match.py --check    # only reports which of them play.json has otherwise

Standard library only. It loads content/movie/play.json, replaces every character that kicker.py,
keeper.py and props.py draw (keeping their places in the list, putting new ones in id order, and
leaving every other character as it is) and writes the file back in the movie files' layout. The
clips that the scripts drive (the kicker clip 165, the goalkeeper 136, the balls 138 and 145, the
power bar 180 and the aim arrow 184) are written here too, with their frames, labels, names, depths
and positions. A test runs --check, so play.json cannot drift from these scripts unnoticed.

The poses come from the small parametric figure in figure.py; kicker.py and keeper.py hold the
poses, and this file fits each drawing to the extents the clips rely on. Numbers the movie already
holds (how the kicker clip is stretched on screen, the boxes the keeper's dives fill) are read from
it through movie.py.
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
KICKER = {"xmin": kicker.LEFT, "ymin": kicker.TOP, "ymax": kicker.BOTTOM}
EXTENTS = [(139, 30.9, 104.25, KICKER), (140, 0, 0, KICKER), (141, 0, 0, KICKER), (142, 16.15, 104.25, KICKER),
           (143, 4.95, 104.2, KICKER), (144, 0, 0, dict(KICKER, xmax=99.1)), (146, 0, 0, KICKER),
           (147, 0, 0, KICKER), (148, 0, 0, KICKER), (155, 0, 0, KICKER), (163, 0, 0, KICKER),
           (159, 0, 0, {"xmin": -12.1, "ymin": 13.65, "ymax": 163.4}),
           (78, 0, 0, keeper.STAND_BOX),
           (105, 0, 0, keeper.LOW_LEFT_BOX),
           (108, 0, 0, keeper.HIGH_LEFT_BOX),
           (132, 0, 0, keeper.LOW_RIGHT_BOX),
           (135, 0, 0, keeper.HIGH_RIGHT_BOX),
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


def merged(doc, drawn):
    """The characters of doc with the drawn ones in their places, new ones in id order."""
    present = {c["id"] for c in doc["characters"]}
    out = [drawn.get(c["id"], c) for c in doc["characters"]]
    for ident in sorted(set(drawn) - present):
        pos = next((i for i, c in enumerate(out) if c["id"] > ident), len(out))
        out.insert(pos, drawn[ident])
    return out


def stale(doc, drawn):
    """Ids of the drawn characters that doc lacks or has otherwise, in id order."""
    have = {c["id"]: c for c in doc["characters"]}
    return [ident for ident in sorted(drawn) if have.get(ident) != drawn[ident]]


def main():
    check = "--check" in sys.argv[1:]
    with open(PLAY, encoding="utf-8") as f:
        text = f.read()
    doc = json.loads(text)
    drawn = build()
    differ = stale(doc, drawn)
    doc["characters"] = merged(doc, drawn)
    new_text = dump(doc)
    if check:
        if new_text == text:
            print("play.json is up to date")
            return 0
        if differ:
            print("play.json differs from the drawings in characters %s" % ", ".join(map(str, differ)))
        else:
            print("play.json has the drawings, but not in the movie files' layout")
        print("run python3 scripts/art/draw_match.py to rewrite them")
        return 1
    if new_text != text:
        with open(PLAY, "w", encoding="utf-8") as f:
            f.write(new_text)
        print("wrote", PLAY)
    else:
        print("play.json already up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
