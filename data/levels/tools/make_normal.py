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


def hand_duration(points):
    """How long a hand takes over a stroke: about eight units a second (the solver's own rule)."""
    return round(min(1.2, max(0.2, 0.2 + length(points) / 8)), 2)


def stroke(points, at=0.6, duration=None):
    points = [[round(x, 2), round(y, 2)] for x, y in points]
    duration = hand_duration(points) if duration is None else duration
    return {"after": "scene_loaded:GamePlay", "steps": [{"at": at, "stroke": points, "duration": duration}]}


def length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def level(number, title, scenery, hives, spots, bees, solutions, no_shield, ink, naive=None, loose_blocks=(),
          time_play=7, extra=None, guide=None, min_limit=0.0):
    """`ink`: the solver's shortest robust line on this level (`pelvoran solve normal:N`); the star
    thresholds and the length limit follow from it."""
    three = round(ink * 1.15, 1)
    two = round(ink * 1.6, 1)
    limit = round(max(ink * 2.5, min_limit), 1)
    for s in solutions:
        assert length(s) <= two, "level %d: a recorded solution (%.2f) must earn two stars (%.1f)" % (number, length(s), two)
    children = scenery + list(loose_blocks) + hives + spots + outside()
    if guide:
        # The guide circles a point of its own, placed so that the circle traced by a hand is a shield; the
        # level controller hides it when play starts.
        children.append({"name": "Guide Centre", "position": [guide[0], guide[1], 0]})
        children.append({"name": "LineTutorial", "template": "line_tutorial",
                         "components": [{"type": "TutorialLine", "ObjsToCircle": "Level/Guide Centre"}]})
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
    if naive:
        doc["naive"] = stroke(naive)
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


def lid(x, head, half=1.0):
    """The obvious first try: a short flat stroke dropped on the dog's head."""
    return [[x - half, head + 0.6], [x + half, head + 0.6]]


def roof(x, head, half=2.0):
    return [[x - half, head - 0.2], [x, head + 1.4], [x + half, head - 0.2]]


def dome(x, foot, radius=2.2, n=12):
    return [[x + radius * math.cos(math.pi * (1 - i / n)), foot + radius * math.sin(math.pi * (1 - i / n))]
            for i in range(n + 1)]


def main():
    G = GROUND_Y
    HEAD = G + DOG_FOOT + 1.15  # the top of a dog standing on the ground
    g = lambda: [ground("Ground", 0, G - 0.5, 11)]
    one = lambda x=0: [spot("Dog Spot 1", x, G)]
    # 1: the first roof; the bees come from above. The guide's circle, traced, lands around the dog.
    level(1, "a roof over the dog", g(), [hive("Hive 1", -1.0, HIVE_Y, True)], one(), 3,
          [SOLUTION[1], COMFORTABLE_1], FAR, ink=INK[1], time_play=6, guide=(0, -4.8), min_limit=10.0)
    # 2: the bees come from the other side.
    level(2, "from the right", g(), [hive("Hive 1", 3.2, HIVE_Y, False)], one(-1.2), 4,
          [SOLUTION[2]], FAR, ink=INK[2])
    # 10: a ledge in mid-air, the bees level with it: a lid on the head leaves the dog's side open; the
    # roof must stand on the ledge.
    level(10, "a ledge", g() + [block("Ledge", 0, -2.25, 3.4, 0.5)], [hive("Hive 1", 3.8, -0.9, False)],
          [spot("Dog Spot 1", 0, -2.0)], 4, [SOLUTION[10]], FAR, ink=INK[10],
          naive=lid(0, -0.2))
    # 8: two hives at the dog's height, one on each side: only a line down to the ground on both sides holds.
    level(8, "two hives", g(), [hive("Hive 1", -3.8, -3.6, True), hive("Hive 2", 3.8, -3.6, False)], one(), 6,
          [SOLUTION[8]], FAR, ink=INK[8], naive=lid(0, HEAD))
    # 3: a heavy loose block over the dog falls when play starts and knocks a lid away.
    level(3, "a falling block", g(), [hive("Hive 1", 3, HIVE_Y, False)], one(), 4,
          [SOLUTION[3]], FAR, ink=INK[3], naive=lid(0, HEAD),
          loose_blocks=[loose("Loose Block", -0.8, 1.0, 1.2, 1.2, mass=6)])
    # 7: two dogs far apart under one hive: a lid covers one of them.
    level(7, "two dogs", g(), [hive("Hive 1", 0, HIVE_Y, True)], [spot("Dog Spot 1", -2.6, G), spot("Dog Spot 2", 2.6, G)],
          5, [SOLUTION[7]], FAR, ink=INK[7], naive=lid(-2.6, HEAD))
    # 4: a wall as high as the dog guards its left side: the roof only needs one leg, and a dome meets the wall.
    level(4, "a wall", g() + [block("Wall", -1.75, G + 1.2, 0.5, 2.4)], [hive("Hive 1", -3.5, HIVE_Y, True)], one(0.2), 5,
          [SOLUTION[4]], FAR, ink=INK[4], naive=dome(0.2, G))
    # 6: the dog on the rim of a pit with the hive down in it: the bees come from below, past a lid.
    level(6, "a pit", g() + [block("Left Step", -3.25, -4.8, 4.5, 2.4), block("Right Step", 3.25, -4.8, 4.5, 2.4)],
          [hive("Hive 1", 0, -4.9, False)], [spot("Dog Spot 1", 1.7, -3.6)], 6, [SOLUTION[6]],
          FAR, ink=INK[6], naive=lid(1.7, -3.6 + DOG_FOOT + 1.15))
    # 5: an overhang shelters the dog from above; close its open side.
    level(5, "an overhang",
          g() + [block("Overhang", -1.6, -2.95, 5.6, 0.5), block("Back Wall", -4.15, -4.5, 0.5, 2.6)],
          [hive("Hive 1", 3.6, -1.8, False)], one(-0.3), 5, [SOLUTION[5]], FAR,
          ink=INK[5], naive=lid(-0.3, HEAD))
    # 9: two dogs either side of a pillar and bees from both sides at their height.
    level(9, "two dogs, two hives",
          g() + [block("Pillar", 0, G + 1.2, 0.8, 2.4)],
          [hive("Hive 1", -3.8, -2.8, True), hive("Hive 2", 3.8, -2.8, False)],
          [spot("Dog Spot 1", -2.1, G), spot("Dog Spot 2", 2.1, G)], 6, [SOLUTION[9]], FAR,
          ink=INK[9], naive=dome(0, G, radius=4.3))


# The solver's shortest robust ink per level: `pelvoran solve normal:N --budget 60`, rerun after any change
# to a level's geometry.
INK = {1: 2.16, 2: 2.44, 3: 3.27, 4: 3.04, 5: 2.1, 6: 2.5, 7: 2.76, 8: 3.72, 9: 6.82, 10: 1.85}

# Level 1 records the solver's own line first (three stars, 48 of 50 trials), which the menu's example
# scripts draw, and the comfortable one after it.
COMFORTABLE_1 = [[-1.36, -2.61], [1.66, -2.68]]

# The recorded solutions: the solver's line grown about its centre until it won at least 49 of 50 trials
# (`pelvoran solve normal:N --check FILE --trials 50`; level 7's best was 48 of 50).
SOLUTION = {
    1: [[-0.93, -2.62], [1.23, -2.67]],
    2: [[-2.88, -2.61], [0.78, -2.68]],
    3: [[-1.36, -2.56], [0.26, -1.98], [2.32, -2.76]],
    4: [[-2.31, -1.9], [0.0, -1.67], [1.23, -3.15]],
    5: [[1.01, -5.98], [-0.02, -3.92]],
    6: [[-0.34, -2.15], [1.01, -1.36], [2.03, -1.95]],
    7: [[-3.68, -2.74], [-0.53, -3.01], [-0.48, -3.14]],
    8: [[1.32, -5.59], [1.15, -5.13], [0.8, -4.76], [0.29, -4.53], [-0.27, -4.48], [-0.82, -4.63], [-1.25, -4.94], [-1.49, -5.37], [-1.52, -5.75]],
    9: [[-4.06, -3.25], [0.13, -2.97], [4.1, -3.36]],
    10: [[1.2, -1.6], [1.2, 0.6]],
}


if __name__ == "__main__":
    main()
