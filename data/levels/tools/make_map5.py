#!/usr/bin/env python3
"""Writes data/levels/normal/041.json ... 050.json, the fifth map: two hazards in one level, where each
hazard's lesson alone loses and the answer needs both. Each level is a function below; ORDER numbers them
by the solver's share of winning strokes, which falls from level to level (docs/levels.md). With a folder
as its argument it writes there instead, to try the levels before they take their places."""
import sys

import make_normal
from make_hazards import use
from make_map4 import crocodile, laser, pond, slotted_ground, stone, upright_spikes
from make_normal import DOG_FOOT, FAR, GROUND_Y, HIVE_Y, block, cap, ground, hive, level, roof, spot

G = GROUND_Y
HEAD = G + DOG_FOOT + 1.15  # the top of a dog standing on the ground


def spider_and_bomb(n):
    """A bomb hangs over the dog beside a wall, a spider high over the bomb. The bomb's lesson (a slope under
    it that rolls it away) leaves the line under the thread and the spider carries it off; a wall clear of
    the thread lets the bomb drop on the dog; a roof over both is the spider's first touch. A line from the
    wall top, dipping under the bomb and down on the bees' side, keeps the bomb under the thread: the spider
    touches the bomb, not the line, and climbs back alone."""
    WALL, TOP = -1.6, G + 2.6  # the wall's right face and its top
    level(n, "a spider and a bomb",
          [ground("Ground", 0, G - 0.5, 11), block("Wall", WALL - 0.25, (G + TOP) / 2, 0.5, TOP - G),
           use("bomb", "Bomb", -0.4, -2.55), use("spider", "Spider", -0.4, 3.0)],
          [hive("Hive 1", 3.8, -3.6, False)], [spot("Dog Spot 1", 0, G)], 5, SOLUTION["spider bomb"], FAR,
          ink=INK["spider bomb"], naive=[[WALL + 0.05, TOP - 0.1], [0.3, -1.5], [2.0, G + 0.1]],
          extra={"bombsInMap": ["Level/Bomb"], "spiders": ["Level/Spider"]})


def crocodile_and_pond(n):
    """A crocodile walks along the bank at a dog standing by a pond, the bees beyond the pond over a high far
    bank. The crocodile's lesson (a roof whose foot stops it, the far leg beside the dog) has nothing behind
    it here: the crocodile shoves the roof and the dog into the water. The pond's lesson (a wall down to the
    pond floor) leaves the crocodile to bite. A roof long enough to cross the pond is shoved against the far
    bank and held there, and the crocodile stops on it."""
    EDGE, FLOOR, SURFACE, FAR_X, FAR_TOP = 0.9, G - 1.2, G - 0.1, 3.6, G + 2.0
    level(n, "a crocodile and a pond",
          [ground("Bank", (EDGE - 5.5) / 2, G - 0.5, EDGE + 5.5),
           ground("Pond Floor", (EDGE + 5.5) / 2, FLOOR - 0.5, 5.5 - EDGE),
           block("Far Bank", (FAR_X + 5.5) / 2, (FLOOR + FAR_TOP) / 2, 5.5 - FAR_X, FAR_TOP - FLOOR,
                 sprite="scenery/ground"),
           pond("Pond", EDGE, FAR_X, FLOOR, SURFACE)]
          + crocodile(-3.6, G + 0.05, (2.5, G + 0.4), "Level/Dog Spot 1"),
          [hive("Hive 1", 3.8, -2.4, False)], [spot("Dog Spot 1", 0.2, G)], 5, SOLUTION["croc pond"], FAR,
          ink=INK["croc pond"], naive=[[-1.3, G + 0.2], [-1.3, -3.6], [1.45, -3.6], [1.45, -4.8]])


def crocodile_and_teleport(n):
    """A crocodile walks in from the left at a dog backed against spikes, and the bees fly into a teleport and
    come out of an exit in the ground on the crocodile's side, close to the dog. The roof whose left foot
    stops the crocodile far out on the left shuts the exit in with the dog; a wall between the exit and the
    dog alone is shoved onto the dog and the dog onto the spikes. The roof's left foot must land between the
    exit and the dog, its right end between the dog and the spikes."""
    DOG, EXIT, SPIKES = 0.5, -1.4, 2.3
    level(n, "a crocodile and a teleport",
          [ground("Ground", 0, G - 0.5, 11), upright_spikes("Spikes", SPIKES, G),
           use("teleport", "Teleport", 1.2, 2.2, [{"type": "Teleport", "endPos": "Level/Teleport Exit"}]),
           use("teleport_exit", "Teleport Exit", EXIT, G + 0.2)]
          + crocodile(-3.6, G + 0.05, (2.5, G + 0.4), "Level/Dog Spot 1"),
          [hive("Hive 1", 3.2, HIVE_Y, False)], [spot("Dog Spot 1", DOG, G)], 4, SOLUTION["croc teleport"], FAR,
          ink=INK["croc teleport"], naive=cap(-2.0, 2.9, G + 0.1, -3.6))


def bomb_and_laser(n):
    """The bomb hangs over a dog standing in a shallow slot, bees come from both sides, and a laser beam
    stands on the right between the dog and the right hive. The bomb's line sloping down to the right leaves
    the left open; a wall on the left leaves the bomb to drop on the dog; a roof shuts the bomb in. The beam
    makes the right side safe, so a short line under the bomb slopes down to the left: it knocks the bomb
    off to the left and stands in the slot on the dog's left."""
    level(n, "a bomb and a laser",
          slotted_ground([0], width=1.6) + [use("bomb", "Bomb", 0.4, -3.2)]
          + laser("Lazer", 1.8, G + 0.3, 1.8, -2.4),
          [hive("Hive 1", -3.8, -3.6, True), hive("Hive 2", 3.8, -3.6, False)], [spot("Dog Spot 1", 0, G - 0.5)],
          4, SOLUTION["bomb laser"], FAR, ink=INK["bomb laser"], naive=[[-2.0, -4.4], [0, -2.3], [2.0, -4.4]],
          extra={"bombsInMap": ["Level/Bomb"]})


def crumbling_stone_over_a_pond(n):
    """The dog stands in a shallow slot at the edge of a bank; a wide crumbling stone pillar stands in the pond
    against the bank, taller than the dog, and the bees come down from over the water. A lid from the post
    over the dog onto the stone drops into the water when the stone goes; a wall beyond the stone down to
    the pond floor tips over once the stone is gone; a roof whose eave hangs past the stone holds only now
    and then. A line laid from high over the dog down across the stone's top, its far end well past the
    stone, drops when the stone goes and stands from the pond floor over the dog's head."""
    EDGE, FLOOR, SURFACE, STONE_W, STONE_TOP = 0.65, G - 1.6, G - 0.1, 0.9, -3.4
    SLOT = G - 0.5  # the floor of the dog's slot
    post_top = SLOT + DOG_FOOT + 1.15 + 0.5
    bank = [ground("Bank", (-0.65 - 5.5) / 2, G - 0.5, 5.5 - 0.65),
            ground("Slot", 0, G - 1 + 0.25, 1.3, 0.5),
            ground("Pond Floor", (EDGE + 5.5) / 2, FLOOR - 0.5, 5.5 - EDGE),
            pond("Pond", EDGE, 5.5, FLOOR, SURFACE),
            stone("Stone", EDGE + STONE_W / 2, FLOOR, STONE_TOP, STONE_W),
            block("Post", -0.95, (G + post_top) / 2, 0.5, post_top - G)]
    level(n, "crumbling stone over a pond", bank, [hive("Hive 1", 3.8, -2.8, False)],
          [spot("Dog Spot 1", 0, SLOT)], 8, SOLUTION["stone pond"], FAR, ink=INK["stone pond"],
          naive=[[-1.3, STONE_TOP - 0.5], [EDGE + STONE_W / 2 + 0.2, STONE_TOP + 0.3]])


def spider_and_laser(n):
    """Bees at the dog's height on both sides, a laser standing upright at the dog's left and a spider over
    its head. The beam burns the left hive's bees, so only the right side needs a line; the spider carries
    off any roof or lean-to over the head: a short wall on the right, clear of the thread, holds."""
    BEAM_X = -1.3
    level(n, "a spider and a laser",
          [ground("Ground", 0, G - 0.5, 11), use("spider", "Spider", 0.2, -1.6)]
          + laser("Lazer", BEAM_X, G + 0.1, BEAM_X, G + 3.0),
          [hive("Hive 1", -3.8, -3.6, True), hive("Hive 2", 3.8, -3.6, False)],
          [spot("Dog Spot 1", 0, G)], 6, SOLUTION["spider laser"], FAR, ink=INK["spider laser"],
          naive=roof(0, HEAD), extra={"spiders": ["Level/Spider"]})


def push_machine_and_pond(n):
    """A push machine on the left drives its spiked head at the dog, which stands near the edge of a bank over
    a pond, the hive low over the water. A wall down by the bank's edge leaves the head at full speed and it
    spikes the dog; a lid from the head leaves the bees' side open; a roof whose leg stands in the head's
    path is driven into the dog and shoves it towards the water. One line laid on the head from the start,
    over the dog and down onto the strip of bank beyond it, slows the head to a crawl for the whole
    countdown and closes the bees' side."""
    EDGE, FLOOR, SURFACE = 1.3, G - 1.4, G - 0.1
    level(n, "a push machine and a pond",
          [ground("Bank", (EDGE - 5.5) / 2, G - 0.5, EDGE + 5.5),
           ground("Pond Floor", (EDGE + 5.5) / 2, FLOOR - 0.5, 5.5 - EDGE),
           pond("Pond", EDGE, 5.5, FLOOR, SURFACE),
           block("Pillar", -4.3, G + 0.45, 1.0, 0.9),
           use("push_machine", "Push Machine", -4.3, G + 1.45, [{"type": "PushMachine", "firstSpeed": 3}])],
          [hive("Hive 1", 3.8, -4.0, False)], [spot("Dog Spot 1", 0.3, G)], 4,
          SOLUTION["push pond"], FAR, ink=INK["push pond"], naive=roof(0.3, HEAD),
          extra={"machines": ["Level/Push Machine"]})


def wood_in_lava_and_bomb(n):
    """The house over the cellar again, open to the sky, a second hive above it, the burning post plugging the
    hole at the dog's side, and a bomb hanging over the dog. A line across the hole leaves the bomb to drop on
    the dog; a line slipped under the bomb and sloping down to the hole falls through with the post; a roof
    over both shuts the bomb in. One line laid across the hole on the stone either side, up the dog's side
    and over its head under the bomb becomes the floor, and the bomb rolls off the top onto it."""
    F, B = -3.0, -6.6  # the house's floor and the ground under the cellar
    TOP, DOG = F + 3.4, -0.35
    level(n, "wood in lava and a bomb",
          [ground("Ground", 0, B - 0.5, 11),
           block("Floor", -1.05, F - 0.175, 2.7, 0.35), block("Floor Beyond The Hole", 2.45, F - 0.175, 1.1, 0.35),
           block("Left Wall", -2.2, (F + TOP) / 2, 0.4, TOP - F), block("Right Wall", 2.8, (F + TOP) / 2, 0.4, TOP - F),
           block("Cellar Wall", -2.2, (B + F - 0.35) / 2, 0.4, F - 0.35 - B),
           block("Cellar Kerb", 2.8, B + 0.5, 0.4, 1.0),
           block("Cellar Floor", -0.85, B + 0.3, 2.3, 0.6), block("Lava Rim", 2.25, B + 0.3, 0.7, 0.6),
           use("lava", "Lava", 1.1, B + 0.275, [{"type": "SpriteRenderer", "size": [1.6, 0.55]},
                                                {"type": "BoxCollider2D", "size": [1.6, 0.55]}]),
           use("bomb", "Bomb", DOG, F + DOG_FOOT + 1.15 + 1.05)],
          [hive("Hive 1", 3.9, -4.0, False), hive("Hive 2", 0.3, HIVE_Y, False)], [spot("Dog Spot 1", DOG, F)], 6,
          SOLUTION["wood bomb"], FAR, ink=INK["wood bomb"], naive=[[-1.9, -1.2], [-0.45, 0.5], [1.0, -1.2]],
          loose_blocks=[use("wood", "Post", 1.1, (B + 0.05 + F) / 2,
                            [{"type": "SpriteRenderer", "size": [1.6, F - B - 0.05]}])],
          extra={"bombsInMap": ["Level/Bomb"]})


def corner_laser(name, a, corner, b):
    """Two beams meeting at one emitter: a roof over the dog and a curtain down its far side."""
    emitter = lambda n, p: use("lazer_emitter", n, p[0], p[1])
    beam = lambda n, up, down, p, q: use("lazer", n, (p[0] + q[0]) / 2, (p[1] + q[1]) / 2,
                                          [{"type": "CreateLazer", "upObj": "Level/" + up, "downObj": "Level/" + down}])
    return [emitter(name + " Left", a), emitter(name + " Corner", corner), emitter(name + " Foot", b),
            beam(name + " Roof", name + " Left", name + " Corner", a, corner),
            beam(name + " Curtain", name + " Corner", name + " Foot", corner, b)]


def laser_over_crumbling_stone(n):
    """The dog under a laser bent round it, a roof over the head and a curtain close behind its back, and a
    crumbling stone wall on the bees' side. The bees crumble the stone and come in under the roof; a lid laid
    across the stone drops with it, a line that shoves the dog (an upright wall the bees push over) pushes it
    into the curtain, and a roof or a dome is longer than the limit. A wall standing on the ground between
    the stone and the dog, leaning in towards the head, comes to rest gently against the dog and keeps the
    bees out."""
    STONE_X, STONE_TOP, BEAM_Y, DOG_X, BEAM_X = -1.25, -3.3, -3.1, 0.5, 1.35
    level(n, "a laser over crumbling stone",
          [ground("Ground", 0, G - 0.5, 11), stone("Stone", STONE_X, G, STONE_TOP, 0.6)]
          + corner_laser("Lazer", (-2.6, BEAM_Y), (BEAM_X, BEAM_Y), (BEAM_X, G + 0.1)),
          [hive("Hive 1", -3.9, -4.6, True)], [spot("Dog Spot 1", DOG_X, G)], 6, SOLUTION["laser stone"], FAR,
          ink=INK["laser stone"], naive=[[STONE_X - 0.35, STONE_TOP + 0.3], [BEAM_X - 0.25, STONE_TOP + 0.3]])


def spider_by_the_exit(n):
    """The bees fly into a teleport and come out at its exit on the dog's right; a spider hangs over the gap
    between the two. The wall a player puts between the exit and the dog stands under the thread and is
    carried away; a short wall on the hive's side guards nothing. A short wall close by the dog's side, clear
    of the thread, holds. The dog stands in a shallow slot, so a line dropped on it does not knock it down."""
    level(n, "a spider by the exit",
          slotted_ground([-0.3]) +
          [use("teleport", "Teleport", -1.05, 0.5, [{"type": "Teleport", "endPos": "Level/Teleport Exit"}]),
           use("teleport_exit", "Teleport Exit", 2.9, G + 0.7), use("spider", "Spider", 1.35, -1.6)],
          [hive("Hive 1", -3.2, HIVE_Y, True)], [spot("Dog Spot 1", -0.3, G - 0.5)], 4, SOLUTION["spider exit"],
          FAR, ink=INK["spider exit"], naive=[[1.4, G + 0.1], [1.4, G + 2.6]], extra={"spiders": ["Level/Spider"]})


# The levels in play order: the solver's share of winning strokes falls from each to the next.
ORDER = [bomb_and_laser, crumbling_stone_over_a_pond, spider_and_bomb, spider_by_the_exit,
         laser_over_crumbling_stone, crocodile_and_pond, spider_and_laser, crocodile_and_teleport,
         push_machine_and_pond, wood_in_lava_and_bomb]

# The solver's shortest robust ink per level (`pelvoran solve normal:N --budget 90`), rerun after any change to
# a level's geometry. spider bomb: a roof from above the dog's head down to the bees' side, on whose flat top
# the bomb lands and the spider touches it; croc pond: a cap from the ground left of the dog over its head
# towards the pond, shoved until its end meets the far bank; croc teleport: a roof from just right of the
# exit over the dog's head down between the dog and the spikes; bomb laser: a short line under the bomb
# sloping down to the left; stone pond: a lid laid from high over the dog down across the stone's top,
# which drops with the stone and stands from the pond floor; spider laser: a short wall on the right, clear
# of the thread; push pond: a roof from the ground in front of the head, over the dog, its leg down by the
# bank's edge; wood bomb: an arc that comes to rest across the hole, up the dog's side and over its head,
# the bomb lying in it; laser stone: a wall from the ground beside the stone, leaning in towards the dog's
# head; spider exit: a short stick from the ground right of the slot onto the dog's head, clear of the
# spider's thread.
INK = {"spider bomb": 2.98, "croc pond": 6.19, "croc teleport": 3.65, "bomb laser": 2.02, "stone pond": 3.91,
       "spider laser": 2.11, "push pond": 5.97, "wood bomb": 6.09, "laser stone": 2.07, "spider exit": 1.88}

# Lines a hand draws in about a second, each winning at least 49 of 50 trials (`--check FILE --trials 50`).
SOLUTION = {
    "spider bomb": [[[-1.5, -3.3], [-0.4, -3.5], [0.7, -3.3], [0.7, -5.65]],
                    [[-1.55, -3.2], [-0.4, -3.5], [0.75, -3.25], [0.75, -5.6]]],
    "croc pond": [[[-1.6, -5.9], [-1.5, -3.7], [3.0, -3.75]], [[-1.5, -5.9], [-1.4, -3.8], [3.5, -3.8]]],
    "croc teleport": [[[-1.1, -5.3], [0.5, -3.6], [1.7, -4.8]],
                      [[-0.75, -5.7], [-0.75, -3.6], [1.75, -3.6], [1.75, -4.6]]],
    "bomb laser": [[[-1.3, -5.0], [0.7, -3.8]]],
    "stone pond": [[[-1.0, -2.7], [1.6, -3.15], [3.2, -4.5]]],
    "spider laser": [[[1.4, -5.5], [0.9, -2.9]]],
    "push pond": [[[-3.3, -3.7], [1.05, -3.6], [1.05, -5.9]]],
    "laser stone": [[[-0.9, -5.8], [-0.2, -3.5]]],
    "spider exit": [[[0.45, -3.4], [0.75, -5.9]]],
    "wood bomb": [[[2.45, -2.7], [0.22, -2.88], [0.22, -1.1], [-1.0, -0.8], [-1.9, -1.3]]],
}


def main():
    if len(sys.argv) > 1:
        make_normal.OUT = sys.argv[1]
    for i, make in enumerate(ORDER):
        make(41 + i)


if __name__ == "__main__":
    main()
