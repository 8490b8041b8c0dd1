#!/usr/bin/env python3
"""Writes data/levels/normal/011.json ... 020.json, the second map, from the table below: the first map's
helpers and a few shapes of its own (posts, stairs, ramps, a hillside, no-draw zones, spikes). Each level
teaches one idea; they are ordered by the solver's share of winning strokes, which falls from level to
level (docs/levels.md)."""
import math

from make_normal import DOG_FOOT, FAR, GROUND_Y, HIVE_Y, block, ground, hive, level, lid, roof, spot


def post(name, x0, x1, bottom, top):
    """A stone block standing from `bottom` to `top` between x0 and x1."""
    r = lambda v: round(v, 3) + 0.0  # no "-0.0" in the file
    return block(name, r((x0 + x1) / 2), r((bottom + top) / 2), r(x1 - x0), r(top - bottom))


def stairs(foot, rise, x0, steps, rim=0.5, well=1.4, depth=3.0):
    """Steps rising to the right, each with a well sunk in its top and a dog at the bottom of the well.
    Returns the blocks and the dog spots."""
    blocks, spots = [], []
    x = x0
    for k in range(steps):
        top = foot + k * rise
        floor = top - depth
        blocks.append(post("Step %d Front" % (k + 1), x, x + rim, GROUND_Y, top))
        if floor > GROUND_Y:
            blocks.append(post("Step %d Floor" % (k + 1), x + rim, x + rim + well, GROUND_Y, floor))
        blocks.append(post("Step %d Back" % (k + 1), x + rim + well, x + 2 * rim + well, GROUND_Y, top))
        spots.append(spot("Dog Spot %d" % (k + 1), round(x + rim + well / 2, 3) + 0.0, round(floor, 3)))
        x += 2 * rim + well
    return blocks, spots


def ramp(name, x0, x1, base, high, high_left):
    """A solid right triangle standing on `base` from x0 to x1, `high` at its left (or right) end."""
    w, h = x1 - x0, high - base
    corner = -w / 2 if high_left else w / 2
    points = [[-w / 2, -h / 2], [w / 2, -h / 2], [corner, h / 2]]
    return {"name": name, "tag": "Block", "position": [round((x0 + x1) / 2, 3), round((base + high) / 2, 3), 0],
            "rotation": 0,
            "components": [{"type": "SpriteRenderer", "sprite": "scenery/ramp", "size": [round(w, 3), round(h, 3)],
                            "flipX": high_left},
                           {"type": "PolygonCollider2D", "points": [[round(a, 3), round(b, 3)] for a, b in points]}]}


def hillside(ledge, left, right, up_deg, down_deg, x_edge=5.6):
    """A hill falling to the right: a hillside at `up_deg` down to a flat ledge from `left` to `right` at
    height `ledge`, then a slope at `down_deg` from the ledge's edge down to the ground."""
    G = GROUND_Y
    top = ledge + math.tan(math.radians(up_deg)) * (left + x_edge)
    foot = right + (ledge - G) / math.tan(math.radians(down_deg))
    return [block("Hill", (right - x_edge) / 2, (ledge + G) / 2, right + x_edge, ledge - G),
            ramp("Hillside", -x_edge, left, ledge, top, True),
            ramp("Slope", right, foot, G, ledge, True)]


def no_draw(name, x, y, w, h, color=None):
    """A zone where no stroke may begin (one begun outside may cross it), shown translucent while drawing
    (`color` tints it further)."""
    sprite = {"type": "SpriteRenderer", "sprite": "scenery/no_draw", "size": [w, h], "sortingOrder": 1}
    if color:
        sprite["color"] = color
    return {"name": name, "tag": "NoDraw", "position": [x, y, 0],
            "components": [sprite, {"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]}]}


def spikes(name, x, y, rot=0, length=2.0):
    """Spikes from their template (2 long, 0.5 thick), `length` along the teeth; rot=90 stands them up.
    A dog that touches them dies, and so does a bee."""
    o = {"name": name, "template": "spikes", "position": [x, y, 0]}
    if rot:
        o["rotation"] = rot
    if length != 2.0:
        o["components"] = [{"type": "SpriteRenderer", "size": [length, 0.5]},
                           {"type": "BoxCollider2D", "size": [length - 0.1, 0.4]}]
    return o


def main():
    G = GROUND_Y
    HEAD = G + DOG_FOOT + 1.15  # the top of a dog standing on the ground
    g = lambda: [ground("Ground", 0, G - 0.5, 11)]
    one = lambda x=0: [spot("Dog Spot 1", x, G)]

    # 11: two dogs down in two wells either side of a gap, a hive above each: a lid over one well leaves the
    # other dog to its hive; one line laid across the gap from pillar to pillar roofs both wells.
    T = -3.8
    level(11, "a bridge",
          g() + [post("Left Outer Pillar", -3.8, -3.2, G, T), post("Left Inner Pillar", -1.8, -1.2, G, T),
                 post("Right Inner Pillar", 1.2, 1.8, G, T), post("Right Outer Pillar", 3.2, 3.8, G, T)],
          [hive("Hive 1", -3.9, 0.5, True), hive("Hive 2", 3.9, 0.5, False)],
          [spot("Dog Spot 1", -2.5, G), spot("Dog Spot 2", 2.5, G)], 6,
          [SOLUTION[11]], FAR, ink=INK[11], naive=lid(-2.5, T - 0.4))

    # 12: the hive sits in a stone cave whose only mouth is a gap in its roof next to the dog's ledge; the bees
    # come out of it and rise at the dog from below, past a lid on its head. A short line laid across the gap
    # (on the front wall and the cave's roof) shuts them in; roofing the dog takes far more ink.
    top = -2.65  # the ledge the dog stands on
    cave = [block("Cave Roof", 2.85, -3.85, 3.5, 0.5), block("Cave Back", 4.35, -5.05, 0.5, 1.9),
            block("Cave Front", -0.75, -4.8, 0.5, 2.4), block("Ledge", -2.95, (top + G) / 2, 3.3, top - G)]
    level(12, "a hive inside a cave", g() + cave, [hive("Hive 1", 2.8, -5.05, False)],
          [spot("Dog Spot 1", -1.9, top)], 5, [SOLUTION[12]], FAR, ink=INK[12],
          naive=lid(-1.9, top + DOG_FOOT + 1.15))

    # 13: a column of spikes stands just right of the dog, the bees come from the left at its height: a lid
    # on the head or a stick leaned on the dog leaves it to the bees or shoves it onto the spikes; the line
    # runs from the ground on the left over the head and leans on the spikes, holding the dog clear.
    level(13, "spikes beside the dog", g() + [spikes("Spikes", 0.77, G + 1.2, rot=90, length=2.4)],
          [hive("Hive 1", -3.6, -3.6, True)], one(), 8, [SOLUTION[13]], FAR, ink=INK[13], naive=lid(0, HEAD))

    # 14: the hive straight above a dog with a stone slab on its head: sixteen bees pour onto the slab and
    # spill down both its ends; a lid on it does nothing, the roof must come down steeply on both sides,
    # close to the dog, and the limit is tight (1.4 x the shortest line: no room for a dome).
    level(14, "a hive straight above", g() + [block("Slab", 0, G + 2.05, 1.3, 0.3)],
          [hive("Hive 1", -1.8, HIVE_Y, True)], one(), 16, [SOLUTION[14]], FAR,
          ink=INK[14], naive=lid(0, G + 2.2), extra={"_maxLength": round(INK[14] * 1.4, 1)})

    # 15: the dog stands at the right end of a high floating ledge and the hive sits on the ground just
    # below that end: the bees rise under the ledge and come round its edge at the dog's feet, past a lid on
    # its head. A line from the ground leaned on the ledge's corner shuts them in beneath it. A low stone
    # behind the dog keeps a stick dropped on it from laying it down out of reach.
    ledge = -2.0
    level(15, "a hive below the ledge",
          g() + [block("Ledge", -1.25, ledge - 0.25, 3.5, 0.5), block("Stone", -0.95, ledge + 0.3, 0.3, 0.6)],
          [hive("Hive 1", 0.6, -5.1, False)], [spot("Dog Spot 1", -0.2, ledge)], 9, SOLUTION[15], FAR,
          ink=INK[15], naive=lid(-0.2, ledge + DOG_FOOT + 1.15))

    # 16: the dog stands in a slot between two pillars as high as its head, bees from above; the sky over
    # the slot is a no-draw zone down to the pillars' lower half, so a lid or a roof begun over the dog
    # draws nothing: the line begins below the zone, beside a pillar, and climbs over the slot.
    level(16, "a no-draw zone over the slot",
          g() + [block("Left Pillar", -1.05, G + 0.95, 0.5, 1.9), block("Right Pillar", 1.05, G + 0.95, 0.5, 1.9),
                 no_draw("No Draw", 0, G + 3.15, 6.4, 4.5)],
          [hive("Hive 1", -3.0, HIVE_Y, True), hive("Hive 2", 3.0, HIVE_Y, False)], one(), 6,
          SOLUTION[16], FAR, ink=INK[16], naive=roof(0, HEAD))

    # 17: the dog on a ledge of a steep hill, bees from above and from down the slope: a roof's downhill leg
    # hangs short of the falling ground and a wall slides down it; the roof is shaped for the slope, a short
    # leg on the hillside and a long one down past the ledge's edge.
    LEDGE = -3.5
    level(17, "a slope", g() + hillside(LEDGE, -0.9, 0.6, 35, 40),
          [hive("Hive 1", 3.6, -2.2, False), hive("Hive 2", -2.5, HIVE_Y, True)],
          [spot("Dog Spot 1", 0, LEDGE)], 8, SOLUTION[17], FAR, ink=INK[17],
          naive=roof(0, LEDGE + DOG_FOOT + 1.15))

    # 18: the dog on a narrow pillar high above the ground, bees from above both sides: no room for a roof's
    # legs, and a lid on the head is pushed away; an umbrella hangs on the head with its sides down past
    # the pillar's top.
    TOP = -2.0
    level(18, "a narrow pillar", g() + [block("Pillar", 0, (TOP + G) / 2, 1.2, TOP - G)],
          [hive("Hive 1", -3.8, 1.5, True), hive("Hive 2", 3.8, 1.5, False)],
          [spot("Dog Spot 1", 0, TOP)], 6, [SOLUTION[18]], FAR, ink=INK[18],
          naive=lid(0, TOP + DOG_FOOT + 1.15))

    # 19: three dogs in wells on three steps, bees from the left at the middle step's height and from above
    # on the right: a flat lid over the top step hangs high over the lower wells and the bees fly in under
    # it; the line must come down the stairs with them, slanted along the steps or stepped.
    blocks, spots = stairs(-3.0, 1.1, -3.6, 3)
    level(19, "stairs", g() + blocks, [hive("Hive 1", -3.9, -1.0, True), hive("Hive 2", 3.9, 2.2, False)], spots, 6,
          SOLUTION[19], FAR, ink=INK[19], naive=[[-3.4, -0.5], [3.4, -0.5]])

    # 20: the dog stands in a short, low tunnel with hives at both ends, a little above its height: the
    # tunnel's roof is already a lid, so a lid on it does nothing; the line closes both mouths, two walls
    # joined over the roof.
    level(20, "a tunnel open at both ends", g() + [block("Tunnel Roof", 0, HEAD + 0.3, 2.2, 0.5)],
          [hive("Hive 1", -3.8, -3.8, True), hive("Hive 2", 3.8, -3.8, False)], one(), 4,
          SOLUTION[20], FAR, ink=INK[20], naive=lid(0, HEAD + 0.3))


# The solver's shortest robust ink per level (`pelvoran solve normal:N --budget 90`), rerun after any change
# to a level's geometry. 11: a lid resting on the two inner pillars; 12: a stick dropped beside the ledge
# that lands across the cave's mouth; 13: a line from the ground over the head to the spikes; 14: an arc
# over the slab; 15: a stick dropped beside the ledge's edge that lands leaning on its corner; 16: a stroke
# from the left pillar's face below the zone over both pillar tops; 17: a roof with a short leg on the
# hillside and a long one down past the ledge; 18: a hook over the head whose side hangs down past the
# pillar's top; 19: a slanted roof from the top step down over the lower steps; 20: a tent over the
# tunnel's roof, its legs across both mouths.
INK = {11: 6.12, 12: 2.04, 13: 3.03, 14: 4.24, 15: 3.91, 16: 2.74, 17: 4.25, 18: 4.44, 19: 6.56, 20: 5.67}

# Lines a hand draws in about a second, each winning at least 49 of 50 trials (`--check FILE --trials 50`);
# a level with two records two shapes that win.
SOLUTION = {
    11: [[-3.5, -3.6], [3.5, -3.6]],
    12: [[-1.05, -3.4], [1.45, -3.4]],
    13: [[-2.16, -4.38], [-0.38, -3.4], [0.76, -3.98]],
    14: [[1.21, -4.65], [1.4, -3.95], [1.21, -3.25], [0.7, -2.74], [0.0, -2.55], [-0.7, -2.74], [-1.21, -3.25],
         [-1.4, -3.95], [-1.21, -4.65]],
    15: [[[1.4, -5.9], [0.75, -1.9]], [[1.55, -2.2], [0.95, 1.9]]],
    16: [[[-1.55, -5.4], [-1.4, -3.85], [1.4, -3.85]], [[-1.5, -5.3], [-0.6, -3.75], [1.4, -3.85]]],
    17: [[[-1.5, -1.1], [0.95, -1.1], [0.95, -3.9]], [[-1.4, -2.0], [0.2, -1.0], [1.0, -1.4], [1.0, -3.9]]],
    18: [[-0.9, -2.5], [-0.9, -0.6], [0, 0.2], [0.9, -0.6], [0.9, -2.5]],
    19: [[[-3.2, -2.4], [3.5, -0.45]],
         [[-3.4, -2.85], [-1.4, -2.85], [-0.85, -1.75], [1.0, -1.75], [1.55, -0.65], [3.4, -0.65]]],
    20: [[[-1.55, -5.8], [-1.5, -3.35], [1.5, -3.35], [1.55, -5.8]]],
}


if __name__ == "__main__":
    main()
