#!/usr/bin/env python3
"""Writes data/levels/boss/001.json ... from the table below: the boss levels, played by the hard bees and
one special bee from the level's special box: the king (`kingBee`), the red bee (`largeBee`) or the shooting
bee (`shootBee`), which flies its path of markers and fires at the dog from its stops.

Each real level carries the hard map's three proofs: `solutions`, `noShield` and `naive`. A level of the
table without proofs keeps the file it has (scenery that any roof beats)."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_hard import hive, pillar, trial_parts, write_hard  # noqa: E402
from make_hazards import use  # noqa: E402
from make_map2 import spikes  # noqa: E402
from make_normal import (FAR, GROUND_Y, HIVE_Y, SAFE_X, block, ground,  # noqa: E402
                         outside, spot)

OUT = os.path.join(HERE, "..", "boss")

KINDS = {"king": "kingBee", "red": "largeBee", "shot": "shootBee"}


def special_box(x, y, mirrored):
    """The box the special bee waits in before play, with its holder (placed by the box's mirroring)."""
    assert y <= HIVE_Y and abs(x) + 0.7 <= SAFE_X, "the special box at (%s, %s) is under the HUD or at the side" % (x, y)
    return {"name": "Special Box", "position": [x, y, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "hives/hive_hard", "flipX": mirrored, "sortingOrder": 2}],
            "children": [{"name": "Holder", "components": [
                {"type": "beeholdCheck", "sp": "Level/Special Box",
                 "connectedMarker": []}]}]}


def path(points):
    """The shooting bee's markers: the first is where it leaves its box (moved there when it is made), the
    others are its stops, in order; it fires at the dog from each, the last until its three shots are out."""
    for x, y in points:
        assert y <= HIVE_Y and abs(x) <= SAFE_X, "a path point at (%s, %s) is under the HUD or at the side" % (x, y)
    return [{"name": "Path %d" % (i + 1), "position": [x, y, 0]} for i, (x, y) in enumerate([(0, 0)] + list(points))]


def level(number, title, kind, box, scenery, hives, spots, bees, solutions, naive, no_shield=FAR, stops=(),
          loose_blocks=(), ink=None, hazards=(), extra=None):
    """`kind`: which special bee ("king", "red", "shot"); `box`: (x, y, mirrored) of its box; `stops`: the
    shooting bee's path; `hazards`: objects from data/templates, with `extra` the MapController's lists of
    them. `ink`: the solver's shortest robust line (`pelvoran solve boss:N`); the star thresholds and the
    length limit follow from it."""
    sbox = special_box(*box)
    markers = path(stops) if kind == "shot" else []
    sbox["children"][0]["components"][0]["connectedMarker"] = ["Level/" + m["name"] for m in markers]
    children = scenery + list(hazards) + list(loose_blocks) + hives + spots + [sbox] + markers + outside()
    special = {KINDS[kind]: True, "beeHardHolder": "Level/Special Box/Holder"}
    special.update(extra or {})
    write_hard(OUT, number, title, INK[number] if ink is None else ink, children, hives, spots, bees, solutions,
               naive, no_shield, loose_blocks, special)


def main():
    G = GROUND_Y
    g = lambda: [ground("Ground", 0, G - 0.5, 11)]
    levels = {}

    def add(number, *args, **kw):
        levels[number] = (args, kw)

    # The king: it leaves the low hive at once and flies straight at the dog along the ground, under a roof's
    # leg, while the other bees come from the high hive. A leg down to the ground on the king's side stops it,
    # the top leans over the dog towards the high hive. A stone at the dog's far side keeps the king from
    # knocking it over under a lid (a dog lying down is nearly safe).
    add(1, "the king comes along the ground", "king", (-3.6, -1.8, True), g() + [block("Stone", 0.8, -5.6, 0.4, 0.8)],
        [hive("Hive 1", -3.6, -5.2, True), hive("Hive 2", 3.0, 1.5, False)], [spot("Dog Spot 1", 0, G)], 10,
        [[[-1.4, -5.95], [-1.2, -3.4], [1.2, -3.1]]], [[-2, -4.4], [0, -2.8], [2, -4.4]])
    # The red bee: it leaves the low hive at once along the ground while the swarm pours down from the high
    # hive on the same side and pushes the line away from them both. A roof slides off and lets the red bee in
    # under its leg; the leg on the hives' side stands on the ground and the top leans away over the dog. A
    # stone at the dog's far side keeps it standing.
    add(2, "the red bee and the swarm from one side", "red", (3.6, -1.8, False), g() + [block("Stone", -0.8, -5.6, 0.4, 0.8)],
        [hive("Hive 1", 3.6, -5.2, False), hive("Hive 2", 3.2, 1.8, False)], [spot("Dog Spot 1", 0, G)], 18,
        [[[-1.25, -4.8], [0.1, -3.75], [1.85, -5.8]]], [[-2, -4.4], [0, -2.8], [2, -4.4]])
    # The shooting bee: the dog high on a narrow pillar, the shooter's stops low at both sides and once above.
    # A roof's legs hang short of the dog's feet, so the low shots pass under them; the line wraps the pillar's
    # top and comes down past the dog's feet on both sides.
    add(3, "shots from below the roof", "shot", (3.6, -1.0, False), g() + [pillar("Pillar", 0, -3.0)],
        [hive("Hive 1", -3.0, 1.5, True)], [spot("Dog Spot 1", 0, -3.0)], 10,
        [[[-1.1, -4.2], [-1.1, -0.9], [1.1, -0.9], [1.1, -4.2]]], [[-2, -1.4], [0, 0.2], [2, -1.4]],
        stops=[(3.9, -4.4), (0, 1.0), (-3.9, -4.4)])
    # The red bee under a bomb: a bomb hangs over the dog and drops when play starts, the red bee comes along
    # the ground from the right and the swarm from the high hive on the left. A roof over both shuts the bomb
    # in with the dog; a low arch slipped under the bomb, from the ground on the red bee's side round the
    # dog's head to the ground on the other, takes the bomb and the red bee. It is drawn from the red bee's
    # side: drawn the other way it loses a few trials in fifty.
    add(4, "the red bee and the bomb", "red", (3.6, -1.8, False), g() + [block("Stone", -0.8, -5.6, 0.4, 0.8)],
        [hive("Hive 1", 3.6, -5.2, False), hive("Hive 2", -3.2, 1.8, True)], [spot("Dog Spot 1", 0, G)], 14,
        [[[1.3, -5.9], [1.2, -4.9], [0.5, -4.4], [-0.5, -4.4], [-1.2, -4.9], [-1.4, -5.95]]],
        [[-2, -4.4], [0, -2.3], [2, -4.4]],
        hazards=[use("bomb", "Bomb", 0, -3.15)], extra={"bombsInMap": ["Level/Bomb"]})
    # The king and the spiked wall: the dog stands with its back to a low wall on the right whose face is
    # spiked, the king comes along the ground from the left and the swarm over the wall from the high hive on
    # the right. A wide roof rests its right end on the wall, its left leg hangs short of the ground and the
    # king flies in under it; a narrow roof from the ground on the king's side over the dog's head puts its
    # right leg down between the dog and the spikes (a dog shoved onto them dies).
    add(5, "the king and the spiked wall", "king", (-3.6, -1.8, True),
        g() + [pillar("Wall", 1.75, -3.8, w=0.5), spikes("Spikes", 1.25, -5.2, rot=90, length=1.6)],
        [hive("Hive 1", -3.6, -5.2, True), hive("Hive 2", 3.0, 1.5, False)], [spot("Dog Spot 1", 0, G)], 12,
        [[[-1.7, -5.8], [-0.25, -4.0], [0.75, -5.5]]], [[-2, -4.4], [0, -2.8], [2, -4.4]])
    # A ring of fire: the dog stands on a short pillar between a hive at each side, the shooter's stops low
    # at the left, high at the right and low at the right, so no side is free of bees or shots. A roof or a dome
    # over the dog loses; the line closes round the dog, drawn from beside its feet over its head and down
    # past the pillar's top on the far side, hooked in under it.
    add(6, "a ring of fire", "shot", (-3.6, 1.2, True), g() + [pillar("Pillar", 0, -3.6)],
        [hive("Hive 1", -3.4, -1.5, True), hive("Hive 2", 3.4, -4.0, False)], [spot("Dog Spot 1", 0, -3.6)], 14,
        [[[-0.2, -4.2], [0.3, -1.9], [1.3, -3.7], [1.0, -4.2]]], [[-2, -2.0], [0, -0.4], [2, -2.0]],
        stops=[(-3.9, -5.8), (3.9, -2.0), (3.9, -5.8)])

    # The shooter and the spider: a spider hangs over the dog, the swarm's hive is straight above it and the
    # shooter's stops are on the right, low, level with the dog's head and high. A roof or a dome over the
    # dog is carried off; an arch drawn high, up round the spider from the right to the left, is let go and
    # settles over the dog on the stone at its left and the ground at its right, its right leg in the low
    # line of fire.
    add(7, "the shooter and the spider", "shot", (3.6, 1.2, False), g() + [block("Stone", -0.8, -5.6, 0.4, 0.8)],
        [hive("Hive 1", 0.8, 2.5, False)], [spot("Dog Spot 1", 0, G)], 10,
        [[[0.8, -3.2], [0.75, -2.3], [0.3, -1.6], [-0.2, -1.35], [-0.7, -1.5], [-1.2, -2.1], [-1.5, -3.0], [-1.5, -3.5]],
         [[0.9, -3.4], [0.8, -2.4], [0.4, -1.7], [-0.2, -1.4], [-0.8, -1.6], [-1.3, -2.3], [-1.6, -3.4]]],
        [[-2.1, G + 0.1], [-2.1, -3.6], [2.1, -3.6], [2.1, G + 0.1]],
        stops=[(3.9, -5.4), (3.9, -3.8), (2.6, 0.0)],
        hazards=[use("spider", "Spider", -0.2, -1.6)], extra={"spiders": ["Level/Spider"]})

    exp = json.loads(os.environ.get("EXP", "null"))
    if exp:
        # A trial layout, written in the place of level `exp["level"]` so the runner can start it.
        sc, hv, sp, lb = trial_parts(exp, g)
        add(exp["level"], "trial", exp["kind"], exp["box"], sc, hv, sp, exp["bees"], [FAR], FAR,
            stops=exp.get("stops", ()), loose_blocks=lb, ink=exp.get("ink", 4.0))
    for number, (args, kw) in sorted(levels.items()):
        level(number, *args, **kw)


# The solver's shortest robust ink per level: `pelvoran solve boss:N --budget 90 --jobs 3`, rerun after any
# change to a level's geometry.
INK = {1: 3.94, 2: 4.74, 3: 6.91, 4: 4.36, 5: 3.55, 6: 4.28, 7: 4.45}


if __name__ == "__main__":
    main()
