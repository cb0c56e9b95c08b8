"""Numbers the drawings take from the movie itself, so that each is written down once.

The movie's documents (content/movie/*.json) hold where the kicker clip stands on the play screen and
the boxes that the keeper's poses fill; the drawing scripts read them here rather than repeating them.
"""

import functools
import glob
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MOVIE = os.path.normpath(os.path.join(HERE, "..", "..", "content", "movie"))


@functools.lru_cache(maxsize=None)
def documents():
    docs = {}
    for path in sorted(glob.glob(os.path.join(MOVIE, "*.json"))):
        with open(path, encoding="utf-8") as f:
            docs[os.path.basename(path)] = json.load(f)
    return docs


def _root():
    return next(doc["root"] for doc in documents().values() if "root" in doc)


def _character(ident):
    for name, doc in documents().items():
        for c in doc.get("characters", []):
            if c["id"] == ident:
                return c
    raise SystemExit("the movie has no character %d" % ident)


def kicker_scale():
    """(scaleX, scaleY) of the kicker clip ("jugador") on the play screen."""
    for p in _root()["placements"]:
        if p.get("name") == "jugador":
            return p.get("scaleX", 1.0), p.get("scaleY", 1.0)
    raise SystemExit("the movie's root places no clip called jugador")


def box(ident):
    """The bounds of character ident, as the edges fit() takes."""
    xmin, ymin, xmax, ymax = _character(ident)["bounds"]
    return {"xmin": xmin, "ymin": ymin, "xmax": xmax, "ymax": ymax}
