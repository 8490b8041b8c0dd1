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
from make_normal import DOG_FOOT, FAR, GROUND_Y, HIVE_Y, SAFE_X, block, cap, ground, length, loose, outside, spot  # noqa: E402

OUT = os.path.join(HERE, "..", "hard")


def hive(name, x, y, mirrored):
    assert y <= HIVE_Y and abs(x) + 0.7 <= SAFE_X, "%s at (%s, %s) is under the HUD or at the side" % (name, x, y)
    return {"name": name, "position": [x, y, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "hives/hive_hard", "flipX": mirrored,
                            "sortingOrder": 2}]}


def stroke(points, at=0.6, duration=0.6):
    return {"after": "scene_loaded:GamePlay", "steps": [{"at": at, "stroke": points, "duration": duration}]}


def level(number, title, scenery, hives, spots, bees, solutions, naive, no_shield=FAR, loose_blocks=()):
    shortest = min(length(s) for s in solutions)
    three = round(shortest * 1.15 + 0.2, 1)
    two = round(shortest * 1.6, 1)
    limit = round(shortest * 2.5, 1)
    children = scenery + list(loose_blocks) + hives + spots + outside()
    names = lambda objs: ["Level/" + o["name"] for o in objs]
    mc = {"type": "MapController", "beeBoxes": names(hives), "dogs": names(spots),
          "blocksCanFall": names(loose_blocks), "numberOfBees": bees, "hardMode": True,
          "_timePlay": 8, "_maxLength": limit, "_length2Star": two, "_length3Star": three}
    doc = {"title": title,
           "object": {"name": "Level", "components": [mc], "children": children},
           "solutions": [stroke(s) for s in solutions],
           "noShield": stroke(no_shield, duration=0.2),
           "naive": stroke(naive)}
    with open(os.path.join(OUT, "%03d.json" % number), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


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
    # The dog on a strip of floor between two holes, hives under the floor: the legs go down the holes.
    add("legs down the holes",
        [ground("Ground", 0, G - 0.5, 11), block("Strip", 0, -4.25, 1.4, 0.5), block("Left Floor", -3.6, -4.25, 4.2, 0.5),
         block("Right Floor", 3.6, -4.25, 4.2, 0.5)],
        [hive("Hive 1", -2.8, -5.3, True), hive("Hive 2", 2.8, -5.3, False)], [spot("Dog Spot 1", 0, -4.0)], 12,
        [cap(-0.85, 0.85, -4.6, -1.7)], cap(-1.9, 1.9, -3.9, -1.6))
    # A slab floating in the air with hives below it: only a loop around the whole slab keeps them out.
    add("wrap the island", g() + [block("Island", 0, -2.25, 2.4, 0.5)],
        [hive("Hive 1", -3.3, -4.5, True), hive("Hive 2", 3.3, -4.5, False)], [spot("Dog Spot 1", 0, -2.0)], 12,
        [[[-1.45, -2.75], [-1.45, 0.3], [1.45, 0.3], [1.45, -2.75], [-1.45, -2.75]]],
        cap(-1.4, 1.4, -1.9, 0.3))
    # A table: a wide top on a thin stem, hives low at the sides; the legs must turn in under the top.
    add("reach under the table", g() + [pillar("Stem", 0, -3.5, 0.6), block("Table Top", 0, -3.25, 2.6, 0.5)],
        [hive("Hive 1", -3.5, -4.3, True), hive("Hive 2", 3.5, -4.3, False)], [spot("Dog Spot 1", 0, -3.0)], 16,
        [clamp(-1.5, 1.5, -0.7, -3.75, (-0.5, 0.5))], cap(-1.5, 1.5, -2.9, -0.7))
    # Two dogs on two pillars with hives low at the sides: the bees rise between the pillars too.
    add("the floor between two pillars", g() + [pillar("Pillar 1", -1.6, -3.0), pillar("Pillar 2", 1.6, -3.0)],
        [hive("Hive 1", -3.8, -4.2, True), hive("Hive 2", 3.8, -4.2, False)],
        [spot("Dog Spot 1", -1.6, -3.0), spot("Dog Spot 2", 1.6, -3.0)], 12,
        [[[-2.22, -3.5], [-2.8, -3.5], [-2.8, -1.0], [2.8, -1.0], [2.8, -3.5], [2.22, -3.5], [0.98, -3.5],
          [0.98, -4.3], [-0.98, -4.3]]],
        cap(-3.0, 3.0, -3.3, -0.8))
    # The dog near the edge of a high step, the hive below it: the leg on the edge side goes down the cliff.
    add("a long leg down the cliff", g() + [block("Step", -2.5, -4.5, 6, 3)], [hive("Hive 1", 2.6, -5.0, False)],
        [spot("Dog Spot 1", -0.9, -3.0)], 12, [[[-2.2, -2.9], [-2.2, -0.7], [0.75, -0.7], [0.75, -5.9]]],
        cap(-2.2, 0.4, -2.9, -0.7))
    # A hive down in the dog's pit: the line must stand between them and roof the dog, not lid the pit.
    add("a hive in the pit", g() + [block("Left Rim", -3.45, -4.5, 3.9, 3), block("Right Rim", 3.95, -4.5, 2.9, 3)],
        [hive("Hive 1", 2.0, -5.2, False), hive("Hive 2", -3.3, 2.0, True)], [spot("Dog Spot 1", -0.6, G)], 12,
        [[[-1.5, -3.1], [0.7, -3.1], [0.7, -5.9]]], [[-1.6, -2.8], [2.6, -2.8]])
    # Two dogs on two floating slabs, hives below: one ring around both slabs.
    add("one ring, two islands", g() + [block("Island 1", -1.6, -2.25, 2.0, 0.5), block("Island 2", 1.6, -2.25, 2.0, 0.5)],
        [hive("Hive 1", -3.3, -4.8, True), hive("Hive 2", 3.3, -4.8, False)],
        [spot("Dog Spot 1", -1.6, -2.0), spot("Dog Spot 2", 1.6, -2.0)], 12,
        [[[-2.75, -2.75], [-2.75, 0.3], [2.75, 0.3], [2.75, -2.75], [-2.75, -2.75]]], cap(-2.8, 2.8, -1.9, 0.3))
    # A ledge on the right wall barely wider than the dog, the hive below at the left: the wall is one leg.
    add("lean the roof on the wall", g() + [block("Ledge", 3.3, -2.25, 2.6, 0.5), block("Right Wall", 4.85, -1.0, 0.5, 8)],
        [hive("Hive 1", -2.6, -4.8, True)], [spot("Dog Spot 1", 2.6, -2.0)], 12,
        [[[1.4, -1.9], [1.4, 0.3], [4.3, 0.3]]], cap(1.6, 3.9, -1.9, 0.3))
    # A slab low over the ground, hives at ground level: the ring must pass through the narrow gap under it.
    add("thread the ring under the low slab", g() + [block("Low Slab", 0, -4.6, 2.4, 0.5)],
        [hive("Hive 1", -3.5, -5.3, True), hive("Hive 2", 3.5, -5.3, False)], [spot("Dog Spot 1", 0, -4.35)], 12,
        [[[-1.45, -5.1], [-1.45, -2.0], [1.45, -2.0], [1.45, -5.1], [-1.45, -5.1]]], cap(-1.4, 1.4, -4.25, -2.0))
    # A pillar against the right wall, bees from the left: hug the pillar on the open side, lean on the wall.
    add("the pillar by the wall", g() + [pillar("Pillar", 3.0, -3.0), block("Right Wall", 4.85, -2.0, 0.5, 8)],
        [hive("Hive 1", -3.3, -4.5, True)], [spot("Dog Spot 1", 3.0, -3.0)], 16,
        [[[2.35, -3.6], [1.8, -3.6], [1.8, -0.9], [4.55, -0.9]]], cap(1.8, 4.3, -3.1, -0.9))

    exp = json.loads(os.environ.get("EXP", "null"))
    if exp:
        # A trial layout, written after the real levels so the runner can start it.
        hv = [hive("Hive %d" % (i + 1), x, y, m) for i, (x, y, m) in enumerate(exp["hives"])]
        sc = ([] if exp.get("noground") else g()) + [block("B%d" % i, *b) for i, b in enumerate(exp.get("blocks", []))]
        sp = [spot("Dog Spot %d" % (i + 1), x, y) for i, (x, y) in enumerate(exp.get("dogs", [[0, G]]))]
        lb = [loose("L%d" % i, *b) for i, b in enumerate(exp.get("loose", []))]
        add("trial", sc, hv, sp, exp["bees"], [FAR], FAR, loose_blocks=lb)
    for f in os.listdir(OUT):
        if f.endswith(".json"):
            os.remove(os.path.join(OUT, f))
    for number, (args, kw) in enumerate(levels, 1):
        level(number, *args, **kw)


if __name__ == "__main__":
    main()
