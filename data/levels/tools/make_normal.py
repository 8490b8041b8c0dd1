#!/usr/bin/env python3
"""Writes data/levels/normal/001.json ... 010.json, the first map, from the table below.

Each level: scenery (static blocks tagged "Block"), loose blocks, hives, dog spots, the MapController
numbers and its proofs (a winning stroke and a short stroke far from the dog that loses)."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "normal")

DOG_FOOT = 0.65  # a dog spot sits this far above the surface it stands on


def block(name, x, y, w, h, rot=0, sprite="scenery/block_stone", tag="Block"):
    return {"name": name, "tag": tag, "position": [x, y, 0], "rotation": rot,
            "components": [{"type": "SpriteRenderer", "sprite": sprite, "size": [w, h]},
                           {"type": "BoxCollider2D", "size": [w, h]}]}


def ground(name, x, y, w, h=1.0):
    return block(name, x, y, w, h, sprite="scenery/ground")


def loose(name, x, y, w, h, mass=2.0):
    b = block(name, x, y, w, h, sprite="scenery/block_wood")
    # The level assembly takes the body off until play starts, keeping its mass and gravity.
    b["components"].append({"type": "Rigidbody2D", "mass": mass, "gravityScale": 1})
    return b


def hive(name, x, y, mirrored):
    assert y <= HIVE_Y and abs(x) + 0.7 <= SAFE_X, "%s at (%s, %s) is under the HUD or at the side" % (name, x, y)
    return {"name": name, "position": [x, y, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "hives/hive", "flipX": mirrored,
                            "sortingOrder": 2}]}


def spot(name, x, surface):
    # The dog is made at scale 1 under its spot, so the spot carries the dog's size.
    return {"name": name, "position": [x, surface + DOG_FOOT, 0], "scale": [0.3, 0.3, 1],
            "components": [{"type": "SpriteRenderer", "sprite": "scenery/spawn_point"}]}


def outside():
    # The area around the playfield: whatever falls or flies out meets it.
    def area(name, x, y, w, h):
        return {"name": name, "tag": "OutSide", "position": [x, y, 0],
                "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]}]}
    return [area("OutSide Bottom", 0, -12.5, 40, 3), area("OutSide Left", -8, 0, 3, 40),
            area("OutSide Right", 8, 0, 3, 40), area("OutSide Top", 0, 12.5, 40, 3)]


def stroke(points, at=0.6, duration=0.6):
    return {"after": "scene_loaded:GamePlay", "steps": [{"at": at, "stroke": points, "duration": duration}]}


def length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def level(number, title, scenery, hives, spots, bees, solutions, no_shield, loose_blocks=(), time_play=7,
          extra=None, tutorial=False):
    shortest = min(length(s) for s in solutions)
    three = round(shortest * 1.1 + 0.3, 1)
    two = round(three * 1.5, 1)
    limit = round(min(25.0, max(8.0, three * 2.5)), 1)
    children = scenery + list(loose_blocks) + hives + spots + outside()
    if tutorial:
        # The guide circles the first dog; the level controller hides it when play starts.
        children.append({"name": "LineTutorial", "template": "line_tutorial",
                         "components": [{"type": "TutorialLine", "ObjsToCircle": "Level/" + spots[0]["name"]}]})
    names = lambda objs: ["Level/" + o["name"] for o in objs]
    mc = {"type": "MapController", "beeBoxes": names(hives), "dogs": names(spots),
          "blocksCanFall": names(loose_blocks), "numberOfBees": bees, "hardMode": False,
          "_timePlay": time_play, "_maxLength": limit, "_length2Star": two, "_length3Star": three}
    if extra:
        mc.update(extra)
    doc = {"title": title,
           "object": {"name": "Level", "components": [mc], "children": children},
           "solutions": [stroke(s) for s in solutions],
           "noShield": stroke(no_shield, duration=0.2)}
    with open(os.path.join(OUT, "%03d.json" % number), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def cap(x0, x1, foot, top):
    """A roof with two legs standing on `foot`."""
    return [[x0, foot], [x0, top], [x1, top], [x1, foot]]


# A short line in open air on the right, far from every dog and clear of the HUD, where a player could
# really draw it; it falls to the ground and shields nothing.
FAR = [[3.5, 1.5], [4.5, 1.5]]

GROUND_Y = -6.0

# The HUD (level label, star bar, countdown, gold, skip, home, shop) covers the view down to about y = 4.6 at
# the sides, and a hive stands about 1.7 tall: a hive no higher than this stays in plain sight beneath it.
HIVE_Y = 3.5
# The view is about 11.25 wide; keep whatever matters at least a unit in from either side.
SAFE_X = 4.6


def main():
    G = GROUND_Y
    g = lambda: [ground("Ground", 0, G - 0.5, 11)]
    one = lambda x=0: [spot("Dog Spot 1", x, G)]
    # 1: the first roof, bees from the upper left; the tutorial level keeps its own countdown.
    level(1, "a roof", g(), [hive("Hive 1", -3, HIVE_Y, True)], one(), 3,
          [cap(-1.5, 1.5, G + 0.1, -3.6)], FAR, time_play=6, tutorial=True)
    # 2: the bees come from the other side.
    level(2, "from the right", g(), [hive("Hive 1", 3.2, HIVE_Y, False)], one(-1.2), 4,
          [cap(-2.7, 0.3, G + 0.1, -3.6)], FAR)
    # 3: a ledge in mid-air: the roof must stand on it and not slide off.
    level(3, "a ledge", g() + [block("Ledge", 0, -2.25, 3.4, 0.5)], [hive("Hive 1", -3, HIVE_Y, True)],
          [spot("Dog Spot 1", 0, -2.0)], 4, [cap(-1.45, 1.45, -1.9, 0.4)], FAR)
    # 4: two hives, one on each side.
    level(4, "two hives", g(), [hive("Hive 1", -3.5, HIVE_Y, True), hive("Hive 2", 3.5, HIVE_Y, False)], one(), 6,
          [cap(-1.5, 1.5, G + 0.1, -3.6)], FAR)
    # 5: a loose block falls on the roof when play starts.
    level(5, "a falling block", g(), [hive("Hive 1", 3, HIVE_Y, False)], one(), 4,
          [cap(-1.6, 1.6, G + 0.1, -3.5)], FAR, loose_blocks=[loose("Loose Block", 0.3, -1.5, 1, 1, mass=1)])
    # 6: two dogs under one roof.
    level(6, "two dogs", g(), [hive("Hive 1", -3, HIVE_Y, True)], [spot("Dog Spot 1", -1.6, G), spot("Dog Spot 2", 1.6, G)],
          5, [cap(-3.1, 3.1, G + 0.1, -3.6)], FAR)
    # 7: a wall as high as the dog guards its left side: the roof only needs one leg.
    level(7, "a wall", g() + [block("Wall", -1.75, G + 1.2, 0.5, 2.4)], [hive("Hive 1", -3.5, HIVE_Y, True)], one(0.2), 5,
          [[[-1.8, -3.45], [1.7, -3.45], [1.7, G + 0.1]]], FAR)
    # 8: the dog in a pit: a lid across it is all it takes.
    level(8, "a pit", g() + [block("Left Step", -3.25, -4.8, 4.5, 2.4), block("Right Step", 3.25, -4.8, 4.5, 2.4)],
          [hive("Hive 1", -3, HIVE_Y, True), hive("Hive 2", 3, HIVE_Y, False)], one(), 6, [[[-1.7, -3.45], [1.7, -3.45]]], FAR)
    # 9: an overhang shelters the dog from above; close its open side.
    level(9, "an overhang",
          g() + [block("Overhang", -1.6, -2.95, 5.6, 0.5), block("Back Wall", -4.15, -4.5, 0.5, 2.6)],
          [hive("Hive 1", 3.6, -1.8, False)], one(-0.3), 5, [[[-0.4, -2.55], [1.65, -2.55], [1.65, G + 0.1]]], FAR)
    # 10: two dogs either side of a pillar and bees from both sides.
    level(10, "two dogs, two hives",
          g() + [block("Pillar", 0, G + 1.2, 0.8, 2.4)],
          [hive("Hive 1", -3.5, HIVE_Y, True), hive("Hive 2", 3.5, HIVE_Y, False)],
          [spot("Dog Spot 1", -2.1, G), spot("Dog Spot 2", 2.1, G)], 6, [cap(-3.6, 3.6, G + 0.1, -3.45)], FAR)


if __name__ == "__main__":
    main()
