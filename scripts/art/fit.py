"""Fitting a drawing made in design units into a clip's space.

The kicker clip is shown stretched (1.1509 wide and 0.797 high, as the movie places it), so a drawing
meant to look right on the stage is made in square design units and stretched by the inverse of
those factors (times a size k)."""

from movie import kicker_scale

STAGE_X, STAGE_Y = kicker_scale()
BASE = (1.0 / STAGE_X, 1.0 / STAGE_Y)


def place(shape, kx, ky, tx, ty, stroke_scale=1.0):
    return shape.transformed((BASE[0] * kx, 0.0, 0.0, BASE[1] * ky, tx, ty), stroke_scale)


def fit(shape, xmin=None, xmax=None, ymin=None, ymax=None, k=None, stroke_scale=1.0, anchor=None):
    """Sizes and moves shape so that its bounds (strokes included) meet the given edges.

    With both y edges the size comes from the height, else k must be given; with both x edges too the
    width gets its own size (returned, so that a caller can check that the two stay close).
    anchor=(design point, local point) places a point when an axis has no edge given."""
    g = shape.geometry_box()
    ky = k
    kx = k
    both_x = xmin is not None and xmax is not None
    grow = [0.0, 0.0, 0.0, 0.0]
    for _ in range(3):
        if ymin is not None and ymax is not None:
            ky = (ymax - ymin - grow[1] - grow[3]) / (BASE[1] * (g[3] - g[1]))
        if both_x:
            kx = (xmax - xmin - grow[0] - grow[2]) / (BASE[0] * (g[2] - g[0]))
        else:
            kx = ky if ky is not None else k
        if ky is None:
            ky = kx
        if xmin is not None:
            tx = xmin + grow[0] - BASE[0] * kx * g[0]
        elif xmax is not None:
            tx = xmax - grow[2] - BASE[0] * kx * g[2]
        else:
            tx = anchor[1][0] - BASE[0] * kx * anchor[0][0]
        if ymin is not None:
            ty = ymin + grow[1] - BASE[1] * ky * g[1]
        elif ymax is not None:
            ty = ymax - grow[3] - BASE[1] * ky * g[3]
        else:
            ty = anchor[1][1] - BASE[1] * ky * anchor[0][1]
        placed = place(shape, kx, ky, tx, ty, stroke_scale)
        gb = placed.geometry_box()
        b = placed.box()
        grow = [gb[0] - b[0], gb[1] - b[1], b[2] - gb[2], b[3] - gb[3]]
    return placed, (kx, ky, tx, ty)
