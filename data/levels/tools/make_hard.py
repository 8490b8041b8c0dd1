#!/usr/bin/env python3
"""Writes data/levels/hard/001.json ... from the table below: the hard map, played by the hard bees.

Each level carries three proofs: `solutions` (strokes that win), `noShield` (a stroke that shields
nothing) and `naive` (the roof or cup a first-time player draws, which the hard bees defeat)."""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_normal import (DOG_FOOT, FAR, GROUND_Y, HIVE_Y, SAFE_X, block, cap, ground, hand_duration, length,  # noqa: E402
                         loose, outside, spot)

OUT = os.path.join(HERE, "..", "hard")


def hive(name, x, y, mirrored):
    assert y <= HIVE_Y and abs(x) + 0.7 <= SAFE_X, "%s at (%s, %s) is under the HUD or at the side" % (name, x, y)
    return {"name": name, "position": [x, y, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "hives/hive_hard", "flipX": mirrored,
                            "sortingOrder": 2}]}


def stroke(points, at=0.6, duration=0.6):
    return {"after": "scene_loaded:GamePlay", "steps": [{"at": at, "stroke": points, "duration": duration}]}


def write_hard(out, number, title, ink, children, hives, spots, bees, solutions, naive, no_shield, loose_blocks=(),
               extra=None):
    """Writes a level played by the hard bees to `out`/NNN.json: its MapController (stars and the length limit
    from `ink`, the solver's shortest robust line; `extra` adds fields) and its three proofs."""
    three = round(ink * 1.15, 1)
    two = round(ink * 1.6, 1)
    limit = round(ink * 2.5, 1)
    for s in solutions:
        assert length(s) <= two, "level %d: a recorded solution (%.2f) must earn two stars (%.1f)" % (number, length(s), two)
    names = lambda objs: ["Level/" + o["name"] for o in objs]
    mc = {"type": "MapController", "beeBoxes": names(hives), "dogs": names(spots),
          "blocksCanFall": names(loose_blocks), "numberOfBees": bees, "hardMode": True,
          "_timePlay": 8, "_maxLength": limit, "_length2Star": two, "_length3Star": three}
    mc.update(extra or {})
    doc = {"title": title,
           "object": {"name": "Level", "components": [mc], "children": children},
           # A solution is drawn at the pace of a hand, as the solver draws its lines.
           "solutions": [stroke(s, duration=hand_duration(s)) for s in solutions],
           "noShield": stroke(no_shield, duration=0.2),
           "naive": stroke(naive)}
    with open(os.path.join(out, "%03d.json" % number), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def level(number, title, scenery, hives, spots, bees, solutions, naive, no_shield=FAR, loose_blocks=(), ink=None):
    """`ink`: the solver's shortest robust line on this level (`pelvoran solve hard:N`); the star thresholds
    and the length limit follow from it."""
    children = scenery + list(loose_blocks) + hives + spots + outside()
    write_hard(OUT, number, title, INK[number] if ink is None else ink, children, hives, spots, bees, solutions,
               naive, no_shield, loose_blocks)


def trial_parts(exp, g):
    """A trial layout from the EXP setting (JSON: hives as [x, y, mirrored], blocks, dogs, loose blocks,
    "noground"), for trying a layout with the solver before it becomes a level: its scenery, hives, dog spots
    and loose blocks. `g` makes the ground."""
    hv = [hive("Hive %d" % (i + 1), x, y, m) for i, (x, y, m) in enumerate(exp["hives"])]
    sc = ([] if exp.get("noground") else g()) + [block("B%d" % i, *b) for i, b in enumerate(exp.get("blocks", []))]
    sp = [spot("Dog Spot %d" % (i + 1), x, y) for i, (x, y) in enumerate(exp.get("dogs", [[0, GROUND_Y]]))]
    lb = [loose("L%d" % i, *b) for i, b in enumerate(exp.get("loose", []))]
    return sc, hv, sp, lb


def pillar(name, x, top, w=1.2):
    """A pillar standing on the ground up to `top`."""
    return block(name, x, (top + GROUND_Y) / 2, w, top - GROUND_Y)


def clamp(x0, x1, top, under, inner):
    """A cap whose legs turn in under a support: from (inner0, under) out, up, over, down and in."""
    return [[inner[0], under], [x0, under], [x0, top], [x1, top], [x1, under], [inner[1], under]]


def main():
    G = GROUND_Y
    g = lambda: [ground("Ground", 0, G - 0.5, 11)]
    levels = []

    def add(*args, **kw):
        levels.append((args, kw))

    # A tunnel with hives at both ends at the floor: a lid on the tunnel's roof shields nothing inside.
    add("a cap inside the tunnel", g() + [block("Tunnel Roof", 0, -3.6, 3.0, 0.5)],
        [hive("Hive 1", -3.6, -5.2, True), hive("Hive 2", 3.6, -5.2, False)], [spot("Dog Spot 1", 0, G)], 12,
        [cap(-1.4, 1.4, G + 0.1, -3.9)], [[-1.6, -3.2], [1.6, -3.2]])
    # A pillar too narrow for a roof's legs: the bees come from the sides below the roof.
    add("hug the pillar", g() + [pillar("Pillar", 0, -3.0)],
        [hive("Hive 1", -3.5, -1, True), hive("Hive 2", 3.5, -1, False)], [spot("Dog Spot 1", 0, -3.0)], 12,
        [clamp(-1.2, 1.2, -0.9, -3.6, (-0.62, 0.62))], [[-2.5, -3.5], [0, -0.8], [2.5, -3.5]])
    # A low kerb on the hive's side of the dog, a stone at its other side: a cup beside the kerb is pushed
    # away; one whose leg comes down beyond the kerb is held by it.
    add("a leg beyond the kerb", g() + [block("Kerb", -1.5, -5.4, 0.4, 1.2), block("Stone", 0.8, -5.6, 0.4, 0.8)],
        [hive("Hive 1", -3.6, -5.2, True)], [spot("Dog Spot 1", 0, G)], 12,
        [[[-1.85, -5.8], [-1.4, -3.7], [0.5, -3.7], [0.75, -4.0]]], cap(-1.2, 1.2, G, -3.3))
    # A pillar against the right wall, bees from the left: hug the pillar on the open side, lean on the wall.
    add("the pillar by the wall", g() + [pillar("Pillar", 3.0, -3.0), block("Right Wall", 4.85, -2.0, 0.5, 8)],
        [hive("Hive 1", -3.3, -4.5, True)], [spot("Dog Spot 1", 3.0, -3.0)], 16,
        [[[3.21, -0.41], [2.99, -0.52], [2.79, -0.68], [2.62, -0.89], [2.48, -1.12], [2.38, -1.38], [2.33, -1.67],
          [2.32, -1.96], [2.36, -2.24], [2.44, -2.51], [2.56, -2.76]]], cap(1.8, 4.3, -3.1, -0.9))
    # A wall hanging down to just above the floor between the hive and the dog: the bees come under it.
    # A cup by the dog is pushed away; a short door propped against the wall from the hive's side shuts
    # the gap, and the bees press it harder against the wall.
    add("a door under the hanging wall", g() + [block("Hanging Wall", -1.8, 0.0, 0.5, 9.2)],
        [hive("Hive 1", -3.6, -5.2, True)], [spot("Dog Spot 1", 0, G)], 16,
        [[[-2.5, -6.0], [-2.1, -4.1]]], cap(-1.2, 1.2, G, -3.3))
    # The dog down in a hollow just wider than itself, the hive up on the rim and many bees: they push the
    # line away from the hive, so a cup standing on the rims slides off; a line whose far foot is set down
    # inside the hollow has that foot held by the hollow's side.
    add("feet in the hollow", g() + [block("Left Rim", -2.95, -5.6, 3.3, 0.8), block("Right Rim", 2.95, -5.6, 3.3, 0.8)],
        [hive("Hive 1", -3.4, -4.0, True)], [spot("Dog Spot 1", 0, G)], 22,
        [[[-2.0, -5.1], [-0.1, -3.85], [1.2, -5.9]]], cap(-2.0, 2.0, -5.2, -3.3))
    # A ledge on the right wall barely wider than the dog, the hive below at the left: the wall is one leg.
    add("lean the roof on the wall", g() + [block("Ledge", 3.3, -2.25, 2.6, 0.5), block("Right Wall", 4.85, -1.0, 0.5, 8)],
        [hive("Hive 1", -2.6, -4.8, True)], [spot("Dog Spot 1", 2.6, -2.0)], 12,
        [[[2.6, 0.5], [2.42, 0.36], [2.2, 0.12], [2.04, -0.15], [1.93, -0.47], [1.88, -0.8], [1.86, -1.14],
          [1.9, -1.48], [2.0, -1.81], [2.14, -2.1]]], cap(1.6, 3.9, -1.9, 0.3))
    # A hive down in the dog's pit: the line must stand between them and roof the dog, not lid the pit.
    add("a hive in the pit", g() + [block("Left Rim", -3.45, -4.925, 3.9, 2.15), block("Right Rim", 3.95, -4.925, 2.9, 2.15)],
        [hive("Hive 1", 1.8, -5.3, False), hive("Hive 2", -3.3, 2.0, True)], [spot("Dog Spot 1", -0.92, G)], 16,
        [[[-2.2, -3.65], [-0.6, -3.6], [0.3, -4.5], [0.35, -5.85]]], [[-1.6, -3.65], [2.6, -3.65]])
    # The dog on a strip of floor between two holes, hives under the floor: the legs go down the holes.
    add("legs down the holes",
        [ground("Ground", 0, G - 0.5, 11), block("Strip", 0, -4.25, 1.4, 0.5), block("Left Floor", -3.6, -4.25, 4.2, 0.5),
         block("Right Floor", 3.6, -4.25, 4.2, 0.5)],
        [hive("Hive 1", -2.8, -5.3, True), hive("Hive 2", 2.8, -5.3, False)], [spot("Dog Spot 1", 0, -4.0)], 12,
        [cap(-0.85, 0.85, -4.6, -1.7)], cap(-1.9, 1.9, -3.9, -1.6))
    # The dog at the edge of a high step, a stone at its back, the hive below: the edge side has no room for
    # a leg on the step, so the leg goes down the cliff; a short one is pushed up and out.
    add("a long leg down the cliff", g() + [block("Step", -2.5, -4.5, 6, 3), block("Stone", -1.2, -2.6, 0.6, 0.8)],
        [hive("Hive 1", 3.8, -5.2, False)], [spot("Dog Spot 1", -0.2, -3.0)], 16, [[[0.55, -5.2], [-1.0, -0.7]]],
        cap(-1.45, 0.95, -2.9, -0.6))
    # A slab low over the ground, hives at ground level: the ring must pass through the narrow gap under it.
    add("thread the ring under the low slab", g() + [block("Low Slab", 0, -4.6, 2.4, 0.5)],
        [hive("Hive 1", -3.5, -5.3, True), hive("Hive 2", 3.5, -5.3, False)], [spot("Dog Spot 1", 0, -4.35)], 12,
        [[[1.82, -5.24], [2.33, -4.55], [2.0, -3.03], [0.49, -2.26], [-1.03, -2.47], [-1.88, -2.79], [-2.62, -4.22],
          [-2.59, -5.61], [-2.01, -6.01]]], cap(-1.4, 1.4, -4.25, -2.0))
    # A table: a wide top on a thin stem, hives low at the sides; the legs must turn in under the top.
    add("reach under the table", g() + [pillar("Stem", 0, -3.5, 0.6), block("Table Top", 0, -3.25, 2.6, 0.5)],
        [hive("Hive 1", -3.5, -4.3, True), hive("Hive 2", 3.5, -4.3, False)], [spot("Dog Spot 1", 0, -3.0)], 16,
        [clamp(-1.5, 1.5, -0.7, -3.75, (-0.5, 0.5))], cap(-1.5, 1.5, -2.9, -0.7))
    # A slab floating in the air with hives below it: only a loop around the whole slab keeps them out.
    add("wrap the island", g() + [block("Island", 0, -2.25, 2.4, 0.5)],
        [hive("Hive 1", -3.3, -4.5, True), hive("Hive 2", 3.3, -4.5, False)], [spot("Dog Spot 1", 0, -2.0)], 12,
        [[[-1.45, -2.75], [-1.45, 0.3], [1.45, 0.3], [1.45, -2.75], [-1.45, -2.75]]],
        cap(-1.4, 1.4, -1.9, 0.3))
    # Two dogs on two floating slabs, hives below: one ring around both slabs.
    add("one ring, two islands", g() + [block("Island 1", -1.6, -2.25, 2.0, 0.5), block("Island 2", 1.6, -2.25, 2.0, 0.5)],
        [hive("Hive 1", -3.3, -4.8, True), hive("Hive 2", 3.3, -4.8, False)],
        [spot("Dog Spot 1", -1.6, -2.0), spot("Dog Spot 2", 1.6, -2.0)], 12,
        [[[-2.75, -2.75], [-2.75, 0.3], [2.75, 0.3], [2.75, -2.75], [-2.75, -2.75]]], cap(-2.8, 2.8, -1.9, 0.3))
    # Two dogs on two pillars with hives low at the sides: the bees rise between the pillars too.
    add("the floor between two pillars", g() + [pillar("Pillar 1", -1.6, -3.0), pillar("Pillar 2", 1.6, -3.0)],
        [hive("Hive 1", -3.8, -4.2, True), hive("Hive 2", 3.8, -4.2, False)],
        [spot("Dog Spot 1", -1.6, -3.0), spot("Dog Spot 2", 1.6, -3.0)], 12,
        [[[2.05, -3.51], [1.88, -3.29], [1.88, -2.08], [1.01, -1.31], [-0.1, -0.95], [-1.5, -1.13], [-2.37, -2.21],
          [-2.56, -2.6], [-2.55, -3.41]]],
        cap(-3.0, 3.0, -3.3, -0.8))

    exp = json.loads(os.environ.get("EXP", "null"))
    if exp:
        # A trial layout, written after the real levels so the runner can start it.
        sc, hv, sp, lb = trial_parts(exp, g)
        add("trial", sc, hv, sp, exp["bees"], [FAR], FAR, loose_blocks=lb, ink=1.0)
    for f in os.listdir(OUT):
        if f.endswith(".json"):
            os.remove(os.path.join(OUT, f))
    for number, (args, kw) in enumerate(levels, 1):
        level(number, *args, **kw)


# The solver's shortest robust ink per level: `pelvoran solve hard:N --budget 60 --jobs 3`, rerun after any
# change to a level's geometry. Where the line drawn for the level's idea is longer than two stars allow,
# the level records the solver's line, grown about its centre until it won at least 49 of 50 trials
# (`pelvoran solve hard:N --check FILE --trials 50`). After level 2 the levels follow the solver's share of
# winning strokes (`--difficulty`), which falls from level to level.
INK = {1: 4.43, 2: 7.3, 3: 2.86, 4: 2.75, 5: 4.43, 6: 3.72, 7: 2.58, 8: 3.06, 9: 7.3, 10: 3.58, 11: 6.53,
       12: 7.63, 13: 7.84, 14: 12.49, 15: 7.86}


if __name__ == "__main__":
    main()
