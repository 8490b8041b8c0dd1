#!/usr/bin/env python3
"""Writes data/levels/normal/031.json ... 040.json, the fourth map: two elements the first three maps taught,
combined so that each lesson alone loses and the answer needs both. Each level is a function below; ORDER
numbers them by the solver's share of winning strokes, which falls from level to level (docs/levels.md)."""
import math
import sys

import make_normal

from make_hazards import marker, use
from make_map2 import no_draw, ramp
from make_normal import DOG_FOOT, FAR, GROUND_Y, HIVE_Y, block, dome, ground, hive, level, roof, spot

G = GROUND_Y
HEAD = G + DOG_FOOT + 1.15  # the top of a dog standing on the ground


def slotted_ground(slots, depth=0.5, width=1.3):
    """The ground with a shallow slot at each x of `slots`: a dog standing in one is not knocked over by a
    line or a bomb that lands on its head."""
    edges = [-5.5] + [e for x in sorted(slots) for e in (x - width / 2, x + width / 2)] + [5.5]
    out = []
    for i, (a, b) in enumerate(zip(edges, edges[1:])):
        if i % 2 == 0:
            out.append(ground("Ground %d" % (i // 2 + 1), (a + b) / 2, G - 0.5, b - a))
        else:
            out.append(ground("Slot %d" % (i // 2 + 1), (a + b) / 2, G - 1 + (1 - depth) / 2, b - a, 1 - depth))
    return out


def pond(name, x0, x1, floor, surface):
    """Water from x0 to x1 between the pond floor and its surface: a bee or a dog that comes down into it
    drowns."""
    w = x1 - x0
    return use("water", name, (x0 + x1) / 2, (floor + surface) / 2,
               [{"type": "WaterFloating", "waterLevel": surface},
                {"type": "SpriteRenderer", "size": [w, surface - floor]},
                {"type": "BoxCollider2D", "size": [w, surface - floor]}])


def stone(name, x, bottom, top, w):
    """A crumbling stone pillar from `bottom` to `top`: about two seconds after its first touch in play it
    lets everything through."""
    return use("falling_stone", name, x, (bottom + top) / 2, scale=[w, top - bottom, 1])


def crocodile(x, y, end, target, speed=150, rot=None):
    """A crocodile standing at (x, y) that walks for `end` when play starts and bites the dog it reaches."""
    return [use("crocodile", "Crocodile", x, y,
                [{"type": "CrocController", "target": target, "speedMove": speed},
                 {"type": "CrocHolder", "connectedMarker": ["Level/Croc Start", "Level/Croc End"]}], rot=rot),
            marker("Croc Start", x, y + 0.35), marker("Croc End", end[0], end[1])]


def upright_spikes(name, x, foot, length=2.0):
    """Spikes from their template (2 long, 0.5 thick) standing upright on `foot`, `length` tall. A dog that
    touches them dies, and so does a bee."""
    o = use("spikes", name, x, foot + length / 2 - 0.05, rot=90)
    if length != 2.0:
        o["components"] = [{"type": "SpriteRenderer", "size": [length, 0.5]},
                           {"type": "BoxCollider2D", "size": [length - 0.1, 0.4]}]
    return o


def flat_spikes(name, x, y, length):
    """A strip of spikes from their template lying flat, `length` long: a dog that touches it dies, and so
    does a bee."""
    return use("spikes", name, x, y, [{"type": "SpriteRenderer", "size": [length, 0.5]},
                                      {"type": "BoxCollider2D", "size": [length - 0.1, 0.4]}])


def laser(name, x0, y0, x1, y1):
    """A beam between two emitters: it burns every bee (and dog) that touches it."""
    return [use("lazer_emitter", name + " Left", x0, y0), use("lazer_emitter", name + " Right", x1, y1),
            use("lazer", name, (x0 + x1) / 2, (y0 + y1) / 2,
                [{"type": "CreateLazer", "upObj": "Level/%s Left" % name, "downObj": "Level/%s Right" % name}])]


def crocodile_on_a_slope(n):
    """A crocodile slides down a hillside at a dog standing at its foot, spikes close on the dog's other side:
    there is no room on the flat for the roof's near leg, and a lid or a roof standing free is shoved onto
    the dog; a line laid from the hillside over the dog's head onto the top of the spikes is held at both
    ends, and the crocodile lies on it."""
    FOOT, DOG, SPIKES, SLOPE, SPIKE_H = -0.9, -0.1, 1.1, 36, 2.2
    rise = math.tan(math.radians(SLOPE))
    hill = lambda x: G + rise * (FOOT - x)  # the hillside's surface
    level(n, "a crocodile on a slope",
          [ground("Ground", 0, G - 0.5, 11), ramp("Hillside", -5.6, FOOT, G, hill(-5.6), True),
           upright_spikes("Spikes", SPIKES, G, SPIKE_H)]
          + crocodile(-3.6, hill(-3.6) + 0.5 / math.cos(math.radians(SLOPE)), (DOG + 0.3, G - 0.6),
                      "Level/Dog Spot 1", rot=-SLOPE),
          [hive("Hive 1", 3.2, HIVE_Y, False)], [spot("Dog Spot 1", DOG, G)], 6, SOLUTION["croc slope"], FAR,
          ink=INK["croc slope"], naive=roof(DOG, G + DOG_FOOT + 1.15))


def teleport_below(n):
    """The hive is high on the left, but a teleport just below it sends the bees down into a narrow pit at the
    dog's right, whence they climb at the dog from below: a lid or a roof against the hive's side is no use,
    and there is no room for a wall between the dog and the pit's edge; a line dropped across the pit's
    mouth shuts the exit in."""
    RIM = -3.6
    EDGE, FAR_RIM = 0.6, 2.4
    level(n, "a teleport below",
          [ground("Ground", 0, G - 0.5, 11),
           block("Left Step", (EDGE - 5.5) / 2, (RIM + G) / 2, EDGE + 5.5, RIM - G),
           block("Right Step", (FAR_RIM + 5.5) / 2, (RIM + G) / 2, 5.5 - FAR_RIM, RIM - G),
           use("teleport", "Teleport", -1.2, 2.2, [{"type": "Teleport", "endPos": "Level/Teleport Exit"}]),
           use("teleport_exit", "Teleport Exit", (EDGE + FAR_RIM) / 2, G + 0.7)],
          [hive("Hive 1", -3.2, HIVE_Y, True)], [spot("Dog Spot 1", EDGE - 0.6, RIM)], 5, SOLUTION["teleport below"],
          FAR, ink=INK["teleport below"], naive=roof(EDGE - 0.6, RIM + DOG_FOOT + 1.15))


def bomb_and_no_draw(n):
    """The bomb hangs over the dog again, and a no-draw zone fills the gap between them, both sides and the
    ground below, up to the bomb's middle: the bomb's sloping line cannot begin under the bomb or at its foot,
    so it begins above the zone beside the bomb and slopes down under it to the bees' side."""
    level(n, "a bomb and a no-draw zone",
          [ground("Ground", 0, G - 0.5, 11), use("bomb", "Bomb", 0, -3.15),
           no_draw("No Draw", 0.0, (G - 1.0 - 3.3) / 2, 4.8, -3.3 - (G - 1.0), color="#ffffff80")],
          [hive("Hive 1", 3.2, HIVE_Y, False)], [spot("Dog Spot 1", 0, G)], 4,
          SOLUTION["bomb no-draw"], FAR, ink=INK["bomb no-draw"], naive=[[-2.6, -4.6], [0, -2.2], [2.6, -4.6]],
          extra={"bombsInMap": ["Level/Bomb"]})


def teleport_and_laser(n):
    """The right hive's bees fly into a teleport and come out at its exit close beside the dog, on the left
    under a laser; the left hive's bees come down onto the beam. A roof over the dog shuts the exit in with
    it; a short wall between the exit and the dog sends the bees up into the beam."""
    level(n, "a teleport and a laser",
          [ground("Ground", 0, G - 0.5, 11),
           use("teleport", "Teleport", 1.6, 1.6, [{"type": "Teleport", "endPos": "Level/Teleport Exit"}]),
           use("teleport_exit", "Teleport Exit", -1.05, G + 0.7)] + laser("Lazer", -2.4, -2.6, 0.7, -2.6),
          [hive("Hive 1", -2.4, 1.8, True), hive("Hive 2", 3.6, HIVE_Y, False)], [spot("Dog Spot 1", 0.4, G)], 4,
          SOLUTION["teleport laser"], FAR, ink=INK["teleport laser"], naive=roof(0.4, HEAD))


def bomb_over_two_dogs(n):
    """Two dogs, a bomb just over the left one's head, the bees low on the right going for the right one. The
    bomb's line (under the bomb, down to the bees' side) leaves the right dog open; a wall or a leg at the
    right dog leaves the bomb to drop on the left one; a roof over both shuts the bomb in; a lid across both
    heads leaves the bees' side open. One line slipped under the bomb, across both heads and down on the
    bees' side holds."""
    SLOT = G - 0.5  # the floor of a dog's slot
    level(n, "a bomb over two dogs", slotted_ground([-1.5, 1.4]) + [use("bomb", "Bomb", -1.5, -3.65)],
          [hive("Hive 1", 3.9, -4.0, False)], [spot("Dog Spot 1", -1.5, SLOT), spot("Dog Spot 2", 1.4, SLOT)], 4,
          SOLUTION["bomb two dogs"], FAR, ink=INK["bomb two dogs"], naive=[[-2.6, -4.05], [2.5, -4.05]],
          extra={"bombsInMap": ["Level/Bomb"]})


def island(n):
    """The dog on a small island standing out of a pond, a hive low over the water on each side, so the bees
    come in level with the dog's feet from both sides. The dome or roof a player draws first is as wide as
    on dry ground: its feet end out over the water, where nothing holds them, and the bees fly in under
    them. The roof must be narrow enough to stand on the island on both sides."""
    FLOOR, SURFACE, TOP, ISLE = G - 0.5, G + 0.3, G + 1.8, 1.4
    isle = [ground("Pond Floor", 0, FLOOR - 0.5, 11), ground("Island", 0, (FLOOR + TOP) / 2, 2 * ISLE, TOP - FLOOR),
            pond("Left Pond", -5.5, -ISLE, FLOOR, SURFACE), pond("Right Pond", ISLE, 5.5, FLOOR, SURFACE)]
    level(n, "an island", isle, [hive("Hive 1", -3.8, TOP - 0.5, True), hive("Hive 2", 3.8, TOP - 0.5, False)],
          [spot("Dog Spot 1", 0, TOP)], 6, SOLUTION["island"], FAR, ink=INK["island"], naive=dome(0, TOP))


def crumbling_ground_over_spikes(n):
    """The dog stands between two walls on a crumbling plug in a hole of a floor; under the floor hang two
    hives, and spikes lie between two posts under the hole. The plug crumbles about two seconds into play and
    drops the dog: a line dropped onto the spikes holds it off them but leaves it open to the bees over the
    posts; the flat line laid across the posts' tops catches the dog, but the bees come in over its ends. A
    tray on the posts whose ends turn up to the floor's underside catches the dog in the hole and shuts the
    bees out."""
    F, HOLE, POST = -1.2, 0.8, -2.5  # the floor's top, half the hole's width, the posts' top
    post = lambda name, x: block(name, x, (G + POST) / 2, 0.6, POST - G)
    level(n, "crumbling ground over spikes",
          [ground("Ground", 0, G - 0.5, 11), block("Floor Left", (-5.5 - HOLE) / 2, F - 0.25, 5.5 - HOLE, 0.5),
           block("Floor Right", (5.5 + HOLE) / 2, F - 0.25, 5.5 - HOLE, 0.5),
           block("Left Wall", -HOLE - 0.25, F + 1.0, 0.5, 2.0), block("Right Wall", HOLE + 0.25, F + 1.0, 0.5, 2.0),
           post("Left Post", -1.2), post("Right Post", 1.2), flat_spikes("Spikes", 0, G + 0.2, 1.8),
           use("falling_stone", "Plug", 0, F - 0.25, scale=[2 * HOLE, 0.5, 1])],
          [hive("Hive 1", -3.3, -2.7, True), hive("Hive 2", 3.3, -2.7, False)], [spot("Dog Spot 1", 0, F)], 4,
          SOLUTION["crumbling ground"], FAR, ink=INK["crumbling ground"],
          naive=[[-1.6, POST + 0.2], [1.6, POST + 0.2]])


def crumbling_bridge(n):
    """Two dogs side by side between two crumbling stone pillars a little higher than their heads, bees at
    their height on both sides. The bridge laid across the two tops drops onto the heads when the stone goes
    and leaves both sides open; a roof with its eaves outside one dog's pillar leaves the other dog out. One
    roof over both dogs, its ends hanging down outside the pillars, rests on them while they stand and then
    sits down on the ground around the two."""
    TOP = G + 2.3
    pillars = [stone("Left Stone", -1.65, G, TOP, 0.6), stone("Right Stone", 1.65, G, TOP, 0.6)]
    level(n, "a crumbling bridge", [ground("Ground", 0, G - 0.5, 11)] + pillars,
          [hive("Hive 1", -3.9, -3.6, True), hive("Hive 2", 3.9, -3.6, False)],
          [spot("Dog Spot 1", -0.6, G), spot("Dog Spot 2", 0.6, G)], 6, SOLUTION["crumbling bridge"], FAR,
          ink=INK["crumbling bridge"], naive=[[-2.1, TOP + 0.3], [2.1, TOP + 0.3]])


def spider_over_a_ledge(n):
    """The dog on a ledge in mid-air, the bees level with it, a spider high over the ledge's end on the bees'
    side. The ledge's wall at the ledge's end is under the thread and carried away; a wall beyond the thread
    has nothing to stand on; a short wall on the ledge between the dog and the thread holds."""
    level(n, "a spider over a ledge", [ground("Ground", 0, G - 0.5, 11), block("Ledge", 0.25, -3.05, 3.7, 0.5),
                                       use("spider", "Spider", 1.8, 3.4)],
          [hive("Hive 1", 3.9, -1.8, False)], [spot("Dog Spot 1", 0, -2.8)], 4,
          SOLUTION["spider ledge"], FAR, ink=INK["spider ledge"], naive=[[1.5, -2.4], [1.5, -0.2]],
          extra={"spiders": ["Level/Spider"]})


def push_machine_and_two_dogs(n):
    """A spiked push machine drives at one dog backed against a wall while the bees come for a second dog in
    a slot beyond that wall. The head alone runs to its stop and spikes the first dog; a lid over the slot
    alone leaves it at full speed, and the line from the head to the wall top alone leaves the second dog to
    the bees. One line laid from the head's top over the wall onto the far side of the slot touches the
    spike from the start, so the head crawls at a tenth of its speed, and roofs the slot."""
    level(n, "a push machine and two dogs",
          [ground("Ground", 0, G - 0.5, 11),
           block("Pillar", -4.3, G + 0.45, 1.0, 0.9),
           block("Wall", 1.0, G + 1.15, 0.5, 2.3),
           block("Right Wall", 3.55, G + 1.15, 0.5, 2.3),
           use("push_machine", "Push Machine", -4.3, G + 1.45, [{"type": "PushMachine", "firstSpeed": 3}])],
          [hive("Hive 1", 3.9, -1.6, False)], [spot("Dog Spot 1", 0.15, G), spot("Dog Spot 2", 2.27, G)], 5,
          SOLUTION["push two dogs"], FAR, ink=INK["push two dogs"], naive=[[-3.3, -3.8], [1.0, -3.6]],
          extra={"machines": ["Level/Push Machine"]})


# The levels in play order: the solver's share of winning strokes falls from each to the next.
ORDER = [crocodile_on_a_slope, teleport_below, bomb_and_no_draw, teleport_and_laser, bomb_over_two_dogs, island,
         crumbling_ground_over_spikes, crumbling_bridge, spider_over_a_ledge, push_machine_and_two_dogs]

# The solver's shortest robust ink per level (`pelvoran solve normal:N --budget 90`), rerun after any change to
# a level's geometry. croc slope: a roof from the hillside over the dog's head to the top of the spikes;
# teleport below: a stick dropped across the pit's mouth over the exit; bomb no-draw: a line begun just above
# the zone beside the bomb, sloping down under it to the right; teleport laser: a short wall between the exit
# and the dog; bomb two dogs: a roof from under the bomb down to the bees' side; island: a roof with its feet
# on the island; crumbling ground: an arc hung under the hole from one side of the floor's underside to the
# other; crumbling bridge: a roof from the ground outside the left pillar over both dogs; spider ledge: a
# short wall on the ledge beside the dog; push two dogs: an arc from over the slot down to the ground just in
# front of the head.
INK = {"croc slope": 3.25, "teleport below": 2.2, "bomb no-draw": 3.81, "teleport laser": 2.05,
       "bomb two dogs": 4.92, "island": 3.79, "crumbling ground": 3.55, "crumbling bridge": 5.4,
       "spider ledge": 1.86, "push two dogs": 6.92}

# Lines a hand draws in about a second, each winning at least 49 of 50 trials (`--check FILE --trials 50`).
SOLUTION = {
    "croc slope": [[[-2.5, -4.5], [-0.5, -3.75], [0.65, -4.0]]],
    "teleport below": [[[2.75, -1.1], [0.45, -0.2]]],
    "bomb no-draw": [[[-0.7, -2.95], [-0.5, -3.8], [1.8, -4.7], [1.8, -5.9]]],
    "teleport laser": [[[-0.9, -5.7], [-0.1, -3.2]], [[-0.5, -3.3], [-0.5, -5.9]]],
    "bomb two dogs": [[[-2.6, -4.2], [2.4, -4.2], [2.4, -5.9]]],
    "island": [[[-1.25, -4.1], [0.2, -2.4], [1.28, -4.15]]],
    "crumbling ground": [[[-1.7, -1.75], [-1.2, -2.32], [1.2, -2.32], [1.7, -1.75]]],
    "crumbling bridge": [[[-2.2, -5.75], [0.3, -3.1], [2.25, -5.1]]],
    "spider ledge": [[[0.85, -0.3], [0.85, -2.6]]],
    "push two dogs": [[[-3.3, -3.85], [1.0, -3.45], [3.7, -3.45]]],
}


def main():
    if len(sys.argv) > 1:
        make_normal.OUT = sys.argv[1]  # another folder, to try the levels before they take their places
    for i, make in enumerate(ORDER):
        make(31 + i)


if __name__ == "__main__":
    main()
