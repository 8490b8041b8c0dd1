#!/usr/bin/env python3
"""Writes the third map, the levels built around the hazards: data/levels/normal/021.json ... 030.json (each
introduces one hazard; the last combines two; ordered by the solver's share of winning strokes), and
data/levels/bench/all_hazards.json (every hazard at once, for the level benchmark). Hazards come from their templates under data/templates; the helpers are the first map's."""
import json
import os

from make_normal import (DOG_FOOT, FAR, GROUND_Y, HIVE_Y, block, cap, ground, hive, length, loose, outside,
                         roof, spot, stroke)

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..")


def use(template, name, x, y, components=(), scale=None, rot=None):
    o = {"name": name, "template": template, "position": [x, y, 0]}
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = list(components)
    return o


def marker(name, x, y):
    return {"name": name, "position": [x, y, 0]}


def hand(points):
    """A stroke at a hand's pace (about eight units a second, as the solver draws), so a long line is drawn
    to its end."""
    return stroke(points, duration=round(min(max(0.2 + length(points) / 8.0, 0.2), 1.2), 2))


def refs(objs):
    return ["Level/" + o["name"] for o in objs]


def thresholds(solutions, ink=None):
    """Stars and limit from the solver's shortest robust ink when it has been measured (`pelvoran solve`
    with the level in a normal level's place), else from the shortest recorded solution."""
    if ink is None:
        ink = min(length(s) for s in solutions)
    return round(ink * 1.15, 1), round(ink * 1.6, 1), round(min(25.0, max(5.0, ink * 2.5)), 1)


def write(path, title, children, hives, spots, bees, solutions, no_shield, naive, map_extra=None,
          loose_blocks=(), ink=None):
    three, two, limit = thresholds(solutions, ink)
    mc = {"type": "MapController", "beeBoxes": refs(hives), "dogs": refs(spots),
          "blocksCanFall": refs(loose_blocks), "numberOfBees": bees, "hardMode": False, "_timePlay": 7,
          "_maxLength": limit, "_length2Star": two, "_length3Star": three}
    mc.update(map_extra or {})
    doc = {"title": title,
           "object": {"name": "Level", "components": [mc],
                      "children": children + list(loose_blocks) + hives + spots + outside()},
           "solutions": [hand(s) for s in solutions],
           "noShield": stroke(no_shield, duration=0.2)}
    if naive is not None:
        doc["naive"] = hand(naive)
    with open(os.path.join(LEVELS, path), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def all_hazards():
    """Every hazard busy at once around one sheltered dog, with two hives of bees as the busiest first-map
    level has them."""
    G = GROUND_Y
    hives = [hive("Hive 1", -3.5, HIVE_Y, True), hive("Hive 2", 3.5, HIVE_Y, False)]
    spots = [spot("Dog Spot 1", 0, G)]
    stone_block = loose("Stone Block", 3.3, 0.1, 0.8, 0.8, mass=1)
    float_block = loose("Float Block", -3.9, -4.6, 0.8, 0.5, mass=0.5)
    push_block = loose("Push Block", -2.9, -1.35, 0.6, 0.6, mass=0.5)
    wood = use("wood", "Wood", 3.9, -5.1, [{"type": "SpriteRenderer", "size": [1.6, 0.4]}])
    children = [
        ground("Ground", 0, G - 0.5, 11),
        block("Push Ledge", -3.3, -1.9, 2.6, 0.5),
        use("push_machine", "Push Machine", -4.4, -1.1, [{"type": "PushMachine", "firstSpeed": 1.2}]),
        use("water", "Water", -3.9, -5.2, [{"type": "WaterFloating", "waterLevel": -4.6},
                                            {"type": "SpriteRenderer", "size": [2, 1.6]},
                                            {"type": "BoxCollider2D", "size": [2, 1.6]}]),
        use("lava", "Lava", 3.9, -5.75, [{"type": "SpriteRenderer", "size": [1.8, 0.5]},
                                         {"type": "BoxCollider2D", "size": [1.8, 0.5]}]),
        use("falling_stone", "Stone", 3.3, -0.7, scale=[1.4, 0.8, 1]),
        use("teleport", "Teleport", 3.3, -2.6, [{"type": "Teleport", "endPos": "Level/Teleport Exit"}]),
        use("teleport_exit", "Teleport Exit", -2.2, -3.2),
        use("bomb", "Bomb", 2.4, 1.2),
        use("spider", "Spider", 2.4, -1.2),
        use("crocodile", "Crocodile", -4.2, G + 0.05,
            [{"type": "CrocController", "target": "Level/Dog Spot 1"},
             {"type": "CrocHolder", "connectedMarker": ["Level/Croc Start", "Level/Croc End"]}]),
        marker("Croc Start", -4.2, G + 0.4),
        marker("Croc End", -3.0, G + 0.4),
        use("lazer_emitter", "Lazer Top", 4.9, -3.6),
        use("lazer_emitter", "Lazer Bottom", 4.9, -5.6),
        use("lazer", "Lazer", 4.9, -4.6, [{"type": "CreateLazer", "upObj": "Level/Lazer Top",
                                           "downObj": "Level/Lazer Bottom"}]),
    ]
    loose_blocks = [stone_block, float_block, push_block, wood]
    roof = cap(-1.5, 1.5, G + 0.1, -3.6)
    write("bench/all_hazards.json", "every hazard", children, hives, spots, 6, [roof], FAR, None,
          {"spiders": ["Level/Spider"], "bombsInMap": ["Level/Bomb"], "machines": ["Level/Push Machine"]},
          loose_blocks)


def spider():
    """A spider hangs over the dog: the roof everyone draws first is carried away; a shelter that guards the
    bees' side and stays clear of the thread lets the spider touch the dog's head and climb back alone."""
    G = GROUND_Y
    hives = [hive("Hive 1", 3.7, G + 2.6, False)]
    spots = [spot("Dog Spot 1", -0.6, G)]
    children = [ground("Ground", 0, G - 0.5, 11), use("spider", "Spider", -0.8, -1.6)]
    # A wall on the bees' side, or a hook over its top: both clear of the thread (50 of 50 trials each).
    beside = [[[0.62, -5.8], [0.5, -3.3]], [[0.2, -3.3], [0.65, -3.35], [0.65, -5.85]]]
    # Solver: ink 2.20, a short wall on the bees' side (55 of 60 trials).
    write("normal/025.json", "a spider", children, hives, spots, 4, beside, FAR,
          cap(-2.1, 0.9, G + 0.1, -3.6), {"spiders": ["Level/Spider"]}, ink=2.2)


def crocodile():
    """A crocodile walks in from the left and shoves whatever stands in its way; spikes stand right of the
    dog. The roof everyone draws spans the spikes, so the crocodile pushes its leg, and the dog, onto them;
    a roof whose right leg stands between the dog and the spikes holds."""
    G = GROUND_Y
    hives = [hive("Hive 1", -3.2, HIVE_Y, True)]
    spots = [spot("Dog Spot 1", 0.3, G)]
    children = [ground("Ground", 0, G - 0.5, 11),
                use("spikes", "Spikes", 1.95, G + 0.95, rot=90),
                use("crocodile", "Crocodile", -3.6, G + 0.05,
                    [{"type": "CrocController", "target": "Level/Dog Spot 1", "speedMove": 150},
                     {"type": "CrocHolder", "connectedMarker": ["Level/Croc Start", "Level/Croc End"]}]),
                marker("Croc Start", -3.6, G + 0.4), marker("Croc End", 2.5, G + 0.4)]
    # Solver: ink 4.11, a roof whose left foot stops the crocodile (54 of 60 trials).
    # The roof's left foot stops the crocodile; its right leg hangs between the dog and the spikes (50 of 50).
    held = [[-1.3, G + 0.2], [-1.3, -3.6], [1.45, -3.6], [1.45, -4.8]]
    write("normal/023.json", "a crocodile", children, hives, spots, 4, [held], FAR,
          cap(-1.0, 2.8, G + 0.1, -3.6), ink=4.11)


def bomb():
    """A bomb hangs just over the dog's head and drops when play starts. A roof drawn over the two shuts the
    bomb in with the dog; a line slipped between them, sloping down to the bees' side and standing on a leg
    there, rolls the bomb off and shelters the dog."""
    G = GROUND_Y
    hives = [hive("Hive 1", 3.2, HIVE_Y, False)]
    spots = [spot("Dog Spot 1", 0, G)]
    children = [ground("Ground", 0, G - 0.5, 11), use("bomb", "Bomb", 0, -3.15)]
    under = [[[-1.4, -3.9], [-0.4, -3.62], [1.7, -4.6], [1.7, G + 0.2]]]
    over = [[-2.0, -4.4], [0, -2.3], [2.0, -4.4]]
    # Solver: ink 2.91, a line under the bomb sloping down to the bees' side (54 of 60 trials).
    write("normal/021.json", "a bomb", children, hives, spots, 4, under, FAR, over,
          {"bombsInMap": ["Level/Bomb"]}, ink=2.91)


def push_machine():
    """A push machine on the left drives its spiked head at a dog that stands with its back to a wall. The roof
    everyone draws has its leg in the head's path: the head comes on at full speed and drives the leg into
    the dog. A lid laid from the head to the wall top touches the spike from the start, and the head crawls
    at a tenth of its speed for the whole countdown."""
    G = GROUND_Y
    hives = [hive("Hive 1", -2.5, HIVE_Y, True)]
    spots = [spot("Dog Spot 1", 1.3, G)]
    children = [ground("Ground", 0, G - 0.5, 11),
                block("Pillar", -4.3, G + 0.45, 1.0, 0.9),
                block("Wall", 2.14, G + 1.15, 0.5, 2.3),
                use("push_machine", "Push Machine", -4.3, G + 1.45, [{"type": "PushMachine", "firstSpeed": 3}])]
    lids = [[[-3.2, -3.6], [2.15, -3.6]], [[-3.3, -3.8], [2.15, -3.6]]]
    # Solver: ink 3.35, a lid that falls onto the spike and the wall top (57 of 60 trials).
    write("normal/029.json", "a push machine", children, hives, spots, 4, lids, FAR,
          [[0.0, G + 0.1], [0.0, G + 2.5], [2.14, G + 2.5]], {"machines": ["Level/Push Machine"]}, ink=3.35)


def teleport():
    """A teleport hangs in the bees' way down from the hive, its exit stands on the ground beside the dog: the
    bees fly in and come out at the dog's side. The roof everyone draws against a hive up on the left leaves
    that side open; a wall between the exit and the dog holds."""
    G = GROUND_Y
    head = G + DOG_FOOT + 1.15
    hives = [hive("Hive 1", -3.2, HIVE_Y, True)]
    spots = [spot("Dog Spot 1", -0.3, G)]
    children = [ground("Ground", 0, G - 0.5, 11),
                use("teleport", "Teleport", -1.2, 2.2, [{"type": "Teleport", "endPos": "Level/Teleport Exit"}]),
                use("teleport_exit", "Teleport Exit", 1.6, G + 0.7)]
    walls = [[[1.2, G + 0.1], [1.2, G + 2.6]], [[1.2, G + 2.5], [1.2, G + 0.1], [1.9, G + 0.1]]]
    # Solver: ink 2.11, a wall between the exit and the dog (55 of 60 trials).
    write("normal/027.json", "a teleport", children, hives, spots, 4, walls, FAR, roof(-0.3, head), ink=2.11)


def bank_and_pond():
    """The dog at the edge of a bank, a pond on the right with its surface level with the bank, the hive low
    over the pond: (children, hives, spots, the pond floor's height)."""
    G = GROUND_Y
    edge, floor, surface = 0.9, G - 1.2, G - 0.1  # the bank ends at x = edge; the pond runs to the right
    pond_w = 5.5 - edge
    hives = [hive("Hive 1", 3.8, -4.0, False)]
    spots = [spot("Dog Spot 1", 0, G)]
    children = [ground("Bank", (edge - 5.5) / 2, G - 0.5, edge + 5.5),
                ground("Pond Floor", (edge + 5.5) / 2, floor - 0.5, pond_w),
                use("water", "Pond", (edge + 5.5) / 2, (floor + surface) / 2,
                    [{"type": "WaterFloating", "waterLevel": surface},
                     {"type": "SpriteRenderer", "size": [pond_w, surface - floor]},
                     {"type": "BoxCollider2D", "size": [pond_w, surface - floor]}])]
    return children, hives, spots, floor


def water():
    """The dog stands at the edge of a bank; a pond lies on the bees' side, its surface level with the bank.
    Water holds up no line: the roof everyone draws puts its leg on the pond, the leg sinks, and the roof
    topples into the pond and takes the dog with it (a dog in the water at the end loses). A wall drawn down
    to the pond's floor stands against the bank and keeps the bees off; under it they would meet the water
    and drown."""
    children, hives, spots, floor = bank_and_pond()
    wall = [[1.1, -2.5], [1.1, floor + 0.2]]
    # Solver: ink 3.03, a hook that drops into the pond against the bank (54 of 60 trials).
    write("normal/022.json", "a pond", children, hives, spots, 4, [wall], FAR,
          cap(-1.5, 1.5, GROUND_Y + 0.1, -3.8), ink=3.03)


def falling_stone():
    """The dog stands in a doorway of two stone pillars as high as its head, bees at its height on both sides.
    The stone crumbles about two seconds after the first touch in play and then lets everything through: the
    lid everyone lays across the two tops drops onto the dog's head and leaves its sides open. A roof whose
    eaves hang down outside the pillars rests on them until they crumble, then sits down on the ground around
    the dog."""
    G = GROUND_Y
    top = G + 2.4
    hives = [hive("Hive 1", -3.8, -3.6, True), hive("Hive 2", 3.8, -3.6, False)]
    spots = [spot("Dog Spot 1", 0, G)]
    pillar = lambda name, x: use("falling_stone", name, x, (G + top) / 2, scale=[0.6, top - G, 1])
    children = [ground("Ground", 0, G - 0.5, 11), pillar("Left Stone", -1.5), pillar("Right Stone", 1.5)]
    eaves = [[[-1.95, top - 1.4], [0, top + 0.6], [1.95, top - 1.4]],
             [[-2.1, top - 2.0], [0, top + 0.4], [2.1, top - 2.0]]]
    # Solver: ink 4.57, a roof over the two pillars whose ends come down to the ground once they are gone
    # (55 of 60 trials).
    write("normal/026.json", "a crumbling stone", children, hives, spots, 6, eaves, FAR,
          [[-1.8, top + 0.3], [1.8, top + 0.3]], ink=4.57)


def bomb_pond():
    """The bomb hangs over the dog again, and the dog stands at the edge of a bank over a pond, where the bees
    come from. Each lesson alone loses: the bomb's line stands its leg on the water, which sinks, so the
    line tips and the bomb drops on the dog; the pond's wall leaves the bomb over the dog's head; the roof
    drawn over the two shuts the bomb in. A short line slipped under the bomb, sloping down to the pond,
    rolls the bomb into the water and comes to rest on the bank's edge, not on the water: the bees meet it
    there and drop into the pond."""
    children, hives, spots, _ = bank_and_pond()
    children.append(use("bomb", "Bomb", 0, -3.15))
    slides = [[[-0.3, -3.6], [1.05, -4.6], [1.0, -5.6]], [[-0.2, -3.6], [1.0, -4.5], [1.0, -5.3]]]
    over = [[-1.5, -4.4], [0, -2.6], [1.5, -4.4]]
    # Solver: ink 1.88, a short line under the bomb sloping down to the pond (56 of 60 trials).
    write("normal/030.json", "roll the bomb into the pond", children, hives, spots, 4, slides, FAR, over,
          {"bombsInMap": ["Level/Bomb"]}, ink=1.88)


def wood():
    """The dog stands in a stone house over a cellar, where the hive is; a wooden post standing in lava plugs a
    hole in the floor beside the dog. The post catches fire when play starts and is gone two seconds later,
    and the bees come up through the hole: a line laid on the post's top falls through with it; a line laid
    across the hole, on the stone either side, becomes the floor and holds."""
    F, B = -3.0, -6.6  # the house's floor and the ground under the cellar
    hives = [hive("Hive 1", 3.9, -4.0, False)]
    spots = [spot("Dog Spot 1", -0.5, F)]
    children = [ground("Ground", 0, B - 0.5, 11),
                block("Floor", -1.0, F - 0.175, 2.8, 0.35), block("Floor Beyond The Hole", 2.0, F - 0.175, 0.8, 0.35),
                block("Left Wall", -2.2, F + 1.15, 0.4, 2.3), block("Right Wall", 2.2, F + 1.15, 0.4, 2.3),
                block("Roof", 0, F + 2.5, 4.8, 0.4),
                block("Cellar Wall", -2.2, (B + F - 0.35) / 2, 0.4, F - 0.35 - B),
                block("Cellar Kerb", 2.2, B + 0.5, 0.4, 1.0),
                block("Cellar Floor", -0.875, B + 0.3, 2.25, 0.6), block("Lava Rim", 1.875, B + 0.3, 0.25, 0.6),
                use("lava", "Lava", 1.0, B + 0.275, [{"type": "SpriteRenderer", "size": [1.5, 0.55]},
                                                     {"type": "BoxCollider2D", "size": [1.5, 0.55]}])]
    post = use("wood", "Post", 1.0, (B + 0.05 + F) / 2, [{"type": "SpriteRenderer", "size": [1.1, F - B - 0.05]}])
    across = [[1.95, F + 0.12], [0.15, F + 0.12]]
    # Solver: ink 1.56, a stick stood against the right wall that topples across the hole once the post has
    # burnt (54 of 60 trials).
    write("normal/028.json", "wood in lava", children, hives, spots, 6, [across], FAR,
          [[1.45, F + 0.15], [0.55, F + 0.15]], loose_blocks=[post], ink=1.56)


def laser():
    """The dog stands on a stone table with a hole either side of its feet; two hives under the table send
    their bees out both ways and up through the holes. A laser runs across the left hole and burns every bee
    that comes up it, so only the right hole needs a line across it. The roof everyone draws stands its legs
    beyond the holes and lets the bees up inside it. Nothing may be drawn under the table."""
    F = -3.2  # the table top
    hives = [hive("Hive 1", -0.8, -4.8, False), hive("Hive 2", 0.8, -4.8, True)]
    spots = [spot("Dog Spot 1", 0, F)]
    children = [ground("Ground", 0, GROUND_Y - 0.5, 11),
                block("Table Left", -2.575, F - 0.175, 1.65, 0.35), block("Table Middle", 0, F - 0.175, 1.3, 0.35),
                block("Table Right", 2.575, F - 0.175, 1.65, 0.35),
                block("Left Leg", -3.2, (GROUND_Y + F - 0.35) / 2, 0.4, F - 0.35 - GROUND_Y),
                block("Right Leg", 3.2, (GROUND_Y + F - 0.35) / 2, 0.4, F - 0.35 - GROUND_Y),
                use("lazer_emitter", "Lazer Left", -1.95, F - 0.18),
                use("lazer_emitter", "Lazer Right", -0.45, F - 0.18),
                use("lazer", "Lazer", -1.2, F - 0.18, [{"type": "CreateLazer", "upObj": "Level/Lazer Left",
                                                      "downObj": "Level/Lazer Right"}]),
                {"name": "Under The Table", "tag": "NoDraw", "position": [0, (GROUND_Y + F - 0.35) / 2, 0],
                 "components": [{"type": "SpriteRenderer", "sprite": "scenery/no_draw", "color": "#ffffff80",
                                 "size": [6.0, F - 0.35 - GROUND_Y], "sortingOrder": 1},
                                {"type": "BoxCollider2D", "isTrigger": True, "size": [6.0, F - 0.35 - GROUND_Y]}]}]
    across = [[2.3, F + 0.12], [0.35, F + 0.12]]
    # Solver: ink 2.45, a line dropped flat across the right hole (55 of 60 trials).
    write("normal/024.json", "a laser", children, hives, spots, 6, [across], FAR, roof(0, F + DOG_FOOT + 1.15),
          ink=2.45)


def main():
    all_hazards()
    spider()
    crocodile()
    bomb()
    push_machine()
    teleport()
    water()
    falling_stone()
    bomb_pond()
    wood()
    laser()


if __name__ == "__main__":
    main()
