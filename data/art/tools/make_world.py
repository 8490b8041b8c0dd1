"""Generates the bees, hives, scenery, hazards and UI kit (SVG under data/art, rigs under data/rigs) and
the gallery's part for them (tools/gallery_extra.json). Run: python3 data/art/tools/make_world.py"""
import json
import math

from art_common import *

INK = '#3a2a2a'
CATALOGUE = []  # (name, width, height) in world units


def sprite(name, box, els):
    a = write_svg(name, box, els)
    CATALOGUE.append((name, a['width'], a['height']))
    return a


def star_points(cx, cy, r1, r2, n=5, rot=90):
    return [(cx + math.cos(math.radians(rot + i * 180 / n)) * (r1 if i % 2 == 0 else r2),
             cy + math.sin(math.radians(rot + i * 180 / n)) * (r1 if i % 2 == 0 else r2)) for i in range(2 * n)]


# --- bees ----------------------------------------------------------------------------------------------
BEES = {
    'normal': dict(body='#ffd23f', stripe='#3a2a2a', wing='#e8f7ff', scale=1.0),
    'hard': dict(body='#ff9f2e', stripe='#3a2a2a', wing='#e8f7ff', scale=1.0, angry=True),
    'king': dict(body='#ffc21a', stripe='#5a3a1a', wing='#fff6d8', scale=1.45, crown=True),
    'red': dict(body='#ff5a4a', stripe='#4a1a1a', wing='#ffe8e8', scale=1.2, angry=True),
    'shooting': dict(body='#8fdc4a', stripe='#2f4a1a', wing='#eaffea', scale=1.2, angry=True),
}


def bee_rig():
    bones = [{'name': 'root'}, {'name': 'body', 'parent': 'root'},
             {'name': 'wing_b', 'parent': 'body', 'x': -0.02, 'y': 0.16},
             {'name': 'wing_f', 'parent': 'body', 'x': 0.06, 'y': 0.16},
             {'name': 'stinger', 'parent': 'body', 'x': 0.27, 'y': -0.02}]
    slots = [{'name': 'wing_b', 'bone': 'wing_b', 'attachment': 'wing', 'color': '#ffffffcc'},
             {'name': 'stinger', 'bone': 'stinger', 'attachment': 'stinger'},
             {'name': 'body', 'bone': 'body', 'attachment': 'body'},
             {'name': 'face', 'bone': 'body', 'attachment': 'face'},
             {'name': 'crown', 'bone': 'body', 'attachment': 'crown'},
             {'name': 'wing_f', 'bone': 'wing_f', 'attachment': 'wing', 'color': '#ffffffdd'}]
    skins = {}
    for name, b in BEES.items():
        k = b['scale']
        ink = shade(b['body'], 0.45)
        body = sprite('bees/%s_body' % name, (-0.3, -0.24, 0.3, 0.24), [
            ellipse(0, 0, 0.27, 0.2, b['body'], INK, 0.035),
            path('M 0.02 0.19 Q 0.07 0 0.02 -0.19', 'none', b['stripe'], 0.07),
            path('M 0.14 0.15 Q 0.18 0 0.14 -0.15', 'none', b['stripe'], 0.06)])
        face_el = [circle(-0.15, 0.04, 0.055, '#ffffff', INK, 0.02), circle(-0.165, 0.035, 0.03, INK),
                   ellipse(-0.2, -0.07, 0.03, 0.02, '#ff9fb0', opacity=0.8),
                   path('M -0.2 -0.04 Q -0.17 -0.07 -0.14 -0.04', 'none', INK, 0.018)]
        if b.get('angry'):
            face_el.append(path('M -0.22 0.12 L -0.11 0.08', 'none', INK, 0.03))
        face = sprite('bees/%s_face' % name, (-0.26, -0.12, -0.05, 0.16), face_el)
        wing = sprite('bees/%s_wing' % name, (-0.13, -0.02, 0.13, 0.26), [
            ellipse(0, 0.12, 0.1, 0.13, b['wing'], '#8ab4d0', 0.02, rot=-15)])
        stinger = sprite('bees/stinger', (-0.03, -0.05, 0.1, 0.05), [poly([(-0.02, 0.04), (0.09, 0), (-0.02, -0.04)], '#4a3a3a')])
        att = {'body': {'body': body}, 'face': {'face': face}, 'wing_b': {'wing': dict(wing)},
               'wing_f': {'wing': dict(wing)}, 'stinger': {'stinger': stinger}}
        if b.get('crown'):
            att['crown'] = {'crown': sprite('bees/crown', (-0.16, 0.14, 0.1, 0.34), [
                poly([(-0.14, 0.16), (0.08, 0.16), (0.09, 0.3), (0.03, 0.22), (-0.03, 0.32), (-0.09, 0.22), (-0.15, 0.3)],
                     '#ffd84a', '#b8860b', 0.02), circle(-0.03, 0.2, 0.02, '#ff5a7a')])}
        for sl in att.values():
            for a in sl.values():
                a['x'] = round(a['x'] * k, 3)
                a['y'] = round(a['y'] * k, 3)
                a['width'] = round(a['width'] * k, 3)
                a['height'] = round(a['height'] * k, 3)
        skins[name] = {'attachments': att}
    fly = {'duration': 0.16, 'bones': {
        'wing_b': {'scale': [key(0, x=1, y=1), key(0.08, x=1, y=0.35), key(0.16, x=1, y=1)],
                   'rotate': [key(0, value=0), key(0.08, value=12), key(0.16, value=0)]},
        'wing_f': {'scale': [key(0, x=1, y=1), key(0.08, x=1, y=0.3), key(0.16, x=1, y=1)],
                   'rotate': [key(0, value=0), key(0.08, value=-12), key(0.16, value=0)]},
        'body': {'translate': [key(0, x=0, y=0, curve='smooth'), key(0.08, x=0, y=0.015, curve='smooth'), key(0.16, x=0, y=0)]}}}
    shoot = json.loads(json.dumps(fly))
    shoot['duration'] = 0.48
    shoot['bones']['wing_b'] = {'scale': [key(i * 0.08, x=1, y=1 if i % 2 == 0 else 0.35) for i in range(7)]}
    shoot['bones']['wing_f'] = {'scale': [key(i * 0.08, x=1, y=1 if i % 2 == 0 else 0.3) for i in range(7)]}
    shoot['bones']['body']['rotate'] = [key(0, value=0, curve='smooth'), key(0.2, value=-18, curve='smooth'), key(0.3, value=8), key(0.48, value=0)]
    shoot['bones']['stinger'] = {'translate': [key(0, x=0, y=0), key(0.2, x=-0.04, y=0), key(0.26, x=0.08, y=0, curve='smooth'), key(0.48, x=0, y=0)]}
    write_rig('bee', {'name': 'bee', 'bones': bones, 'slots': slots, 'skins': skins,
                      'animations': {'idle 1': fly, 'idle 2': shoot}})


def puff_rig(name, colour, ink, count=5, radius=0.35, anim='Smoke', duration=0.8, spread=0.5, core=None):
    puff = sprite('fx/%s_puff' % name, (-radius - 0.05, -radius - 0.05, radius + 0.05, radius + 0.05), [
        circle(0, 0, radius, colour, ink, radius * 0.12), circle(-radius * 0.3, radius * 0.3, radius * 0.3, shade(colour, 1.5), opacity=0.8)])
    puff.update(x=0, y=0)
    bones, slots, atts = [{'name': 'root'}], [], {}
    an = {'duration': duration, 'bones': {}, 'slots': {}}
    if core:
        bones.append({'name': 'core', 'parent': 'root'})
        slots.append({'name': 'core', 'bone': 'core', 'attachment': 'core'})
        c = sprite('fx/%s_core' % name, (-0.6, -0.6, 0.6, 0.6), [poly(star_points(0, 0, 0.58, 0.3, 8), core, shade(core, 0.6), 0.04),
                                                                   circle(0, 0, 0.25, '#fff6c8')])
        c.update(x=0, y=0)
        atts['core'] = {'core': c}
        an['bones']['core'] = {'scale': [key(0, x=0.3, y=0.3, curve='smooth'), key(duration * 0.25, x=1.3, y=1.3), key(duration * 0.5, x=0.1, y=0.1)]}
        an['slots']['core'] = {'color': [key(0, color='#ffffffff'), key(duration * 0.45, color='#ffffffff'), key(duration * 0.5, color='#ffffff00')]}
    for i in range(count):
        a = 2 * math.pi * i / count + 0.3
        bn = 'p%d' % i
        bones.append({'name': bn, 'parent': 'root'})
        slots.append({'name': bn, 'bone': bn, 'attachment': 'puff'})
        atts[bn] = {'puff': puff}
        dx, dy = math.cos(a) * spread, math.sin(a) * spread + 0.1
        an['bones'][bn] = {'translate': [key(0, x=0, y=0, curve='smooth'), key(duration, x=round(dx, 3), y=round(dy + 0.3, 3))],
                           'scale': [key(0, x=0.2, y=0.2, curve='smooth'), key(duration * 0.4, x=1.1, y=1.1, curve='smooth'), key(duration, x=0.5, y=0.5)]}
        an['slots'][bn] = {'color': [key(0, color='#ffffffff'), key(duration * 0.5, color='#ffffffff', curve='smooth'), key(duration, color='#ffffff00')]}
    write_rig(name, {'name': name, 'bones': bones, 'slots': slots, 'skins': {'default': {'attachments': atts}},
                     'animations': {anim: an}})


def hive():
    sprite('hives/hive', (-0.75, -0.85, 0.75, 0.85), [
        path('M -0.05 0.82 L 0.05 0.82 L 0.05 0.65 L -0.05 0.65 Z', '#7a5230', INK, 0.03),
        ellipse(0, 0.52, 0.42, 0.18, '#f7b733', '#a8641a', 0.05),
        ellipse(0, 0.25, 0.6, 0.22, '#f7b733', '#a8641a', 0.05),
        ellipse(0, -0.07, 0.7, 0.25, '#f5a623', '#a8641a', 0.05),
        ellipse(0, -0.4, 0.62, 0.23, '#f7b733', '#a8641a', 0.05),
        ellipse(0, -0.66, 0.42, 0.16, '#f5a623', '#a8641a', 0.05),
        ellipse(0.08, -0.2, 0.17, 0.15, '#5a3416', '#3a200a', 0.03),
        ellipse(-0.3, 0.3, 0.12, 0.05, '#ffe08a', opacity=0.8)])
    sprite('hives/hive_hard', (-0.75, -0.85, 0.75, 0.85), [
        path('M -0.05 0.82 L 0.05 0.82 L 0.05 0.65 L -0.05 0.65 Z', '#5a3a20', INK, 0.03),
        ellipse(0, 0.52, 0.42, 0.18, '#e8892a', '#8a4a12', 0.05),
        ellipse(0, 0.25, 0.6, 0.22, '#e8892a', '#8a4a12', 0.05),
        ellipse(0, -0.07, 0.7, 0.25, '#d9771f', '#8a4a12', 0.05),
        ellipse(0, -0.4, 0.62, 0.23, '#e8892a', '#8a4a12', 0.05),
        ellipse(0, -0.66, 0.42, 0.16, '#d9771f', '#8a4a12', 0.05),
        ellipse(0.08, -0.2, 0.17, 0.15, '#4a2410', '#2a1404', 0.03),
        path('M -0.35 0.05 L -0.15 -0.05 M 0.3 0.05 L 0.5 -0.05', 'none', '#8a4a12', 0.05)])


def scenery():
    sprite('scenery/ground', (-2.5, -0.5, 2.5, 0.5), [
        rect(-2.5, -0.5, 5, 1, '#a8703f', '#6e4422', 0.05, 0.08),
        rect(-2.5, 0.18, 5, 0.32, '#7ccf5a', '#4e9a34', 0.05, 0.1),
        circle(-1.6, -0.15, 0.07, '#8a5a30'), circle(0.4, -0.25, 0.06, '#8a5a30'), circle(1.7, -0.1, 0.08, '#8a5a30')])
    sprite('scenery/platform', (-1.5, -0.25, 1.5, 0.25), [
        rect(-1.5, -0.25, 3, 0.5, '#c9ced8', '#7d8596', 0.05, 0.14),
        rect(-1.4, 0.02, 2.8, 0.14, '#e4e8ef', None, 0, 0.07)])
    sprite('scenery/wall', (-0.25, -2, 0.25, 2), [
        rect(-0.25, -2, 0.5, 4, '#c9ced8', '#7d8596', 0.05, 0.14),
        rect(-0.16, -1.9, 0.14, 3.8, '#e4e8ef', None, 0, 0.07)])
    sprite('scenery/ramp', (-1.5, -0.75, 1.5, 0.75), [
        poly([(-1.5, -0.75), (1.5, -0.75), (1.5, 0.75)], '#c9ced8', '#7d8596', 0.05)])
    sprite('scenery/block_wood', (-0.5, -0.5, 0.5, 0.5), [
        rect(-0.5, -0.5, 1, 1, '#d9a05b', '#8a5a2a', 0.05, 0.08),
        path('M -0.35 -0.2 H 0.35 M -0.35 0.15 H 0.35', 'none', '#b07a3a', 0.04)])
    sprite('scenery/block_stone', (-0.5, -0.5, 0.5, 0.5), [
        rect(-0.5, -0.5, 1, 1, '#a9b0bc', '#6d7480', 0.05, 0.12), circle(-0.2, 0.15, 0.08, '#8f96a2'), circle(0.2, -0.18, 0.06, '#8f96a2')])
    sprite('scenery/block_ice', (-0.5, -0.5, 0.5, 0.5), [
        rect(-0.5, -0.5, 1, 1, '#bfeaff', '#6ab4de', 0.05, 0.1), path('M -0.3 0.3 L -0.05 0.05', 'none', '#ffffff', 0.06)])
    sprite('scenery/ball', (-0.5, -0.5, 0.5, 0.5), [circle(0, 0, 0.47, '#ff7a6a', '#b8483c', 0.05), circle(-0.15, 0.15, 0.1, '#ffc0b8')])
    sprite('scenery/no_draw', (-1, -1, 1, 1), [rect(-1, -1, 2, 2, '#ff6a6a', '#ff3a3a', 0.05, 0.15, opacity=0.28),
                                               path('M -0.4 -0.4 L 0.4 0.4 M -0.4 0.4 L 0.4 -0.4', 'none', '#ff3a3a', 0.12, opacity=0.6)])
    sprite('scenery/spawn_point', (-0.4, -0.4, 0.4, 0.4), [circle(0, 0, 0.35, '#ffffff', '#7d8596', 0.05, opacity=0.7)])


def hazards():
    sprite('hazards/bomb', (-0.5, -0.5, 0.5, 0.6), [
        circle(0, -0.05, 0.42, '#3a3a48', '#1a1a22', 0.05), circle(-0.14, 0.08, 0.1, '#6a6a7a'),
        rect(-0.12, 0.3, 0.24, 0.12, '#5a5a6a', '#1a1a22', 0.03, 0.03),
        path('M 0 0.42 Q 0.1 0.55 0.22 0.5', 'none', '#8a6a4a', 0.04), poly(star_points(0.25, 0.5, 0.09, 0.04, 6), '#ffb02e')])
    puff_rig('explosion', '#ffcf6a', '#d0802a', 7, 0.5, 'Smoke', 0.9, 0.8, core='#ff8a2e')
    # Crocodile (rig): body, head with jaw, legs, tail.
    g = '#5fb85a'
    ink = '#2f6e2c'
    body = sprite('hazards/croc_body', (-1.0, -0.4, 1.0, 0.4), [ellipse(0, 0, 0.95, 0.35, g, ink, 0.05),
                  *[circle(-0.5 + 0.3 * i, 0.3, 0.07, '#4a9a46') for i in range(4)], ellipse(0, -0.12, 0.7, 0.15, '#c9e89a')])
    head = sprite('hazards/croc_head', (-0.1, -0.3, 1.0, 0.35), [
        ellipse(0.45, 0, 0.52, 0.22, g, ink, 0.05), circle(0.25, 0.2, 0.12, '#ffffff', ink, 0.03), circle(0.28, 0.2, 0.06, INK),
        path('M 0.2 -0.05 L 0.95 -0.05', 'none', ink, 0.03), poly([(0.45, -0.05), (0.5, -0.13), (0.55, -0.05)], '#ffffff'),
        poly([(0.7, -0.05), (0.75, -0.13), (0.8, -0.05)], '#ffffff'), circle(0.88, 0.1, 0.025, ink)])
    tail = sprite('hazards/croc_tail', (-0.9, -0.25, 0.05, 0.25), [poly([(0, 0.2), (-0.85, 0.02), (0, -0.2)], g, ink, 0.05)])
    leg = sprite('hazards/croc_leg', (-0.12, -0.3, 0.12, 0.05), [ellipse(0, -0.12, 0.1, 0.16, '#4a9a46', ink, 0.04)])
    bones = [{'name': 'root'}, {'name': 'body', 'parent': 'root', 'y': 0.5}, {'name': 'head', 'parent': 'body', 'x': 0.85},
             {'name': 'tail', 'parent': 'body', 'x': -0.9}, {'name': 'leg_b', 'parent': 'body', 'x': -0.5, 'y': -0.25},
             {'name': 'leg_f', 'parent': 'body', 'x': 0.5, 'y': -0.25}]
    slots = [{'name': n, 'bone': n, 'attachment': n} for n in ('leg_b', 'tail', 'body', 'head', 'leg_f')]
    atts = {'leg_b': {'leg_b': leg}, 'leg_f': {'leg_f': dict(leg)}, 'tail': {'tail': tail}, 'body': {'body': body}, 'head': {'head': head}}
    walk = {'duration': 0.6, 'bones': {
        'leg_b': {'rotate': [key(0, value=-20, curve='smooth'), key(0.3, value=20, curve='smooth'), key(0.6, value=-20)]},
        'leg_f': {'rotate': [key(0, value=20, curve='smooth'), key(0.3, value=-20, curve='smooth'), key(0.6, value=20)]},
        'tail': {'rotate': [key(0, value=-8, curve='smooth'), key(0.3, value=8, curve='smooth'), key(0.6, value=-8)]},
        'body': {'translate': [key(0, x=0, y=0, curve='smooth'), key(0.15, x=0, y=0.04, curve='smooth'), key(0.3, x=0, y=0, curve='smooth'), key(0.45, x=0, y=0.04, curve='smooth'), key(0.6, x=0, y=0)]}}}
    chomp = {'duration': 0.4, 'bones': {'head': {'rotate': [key(0, value=0), key(0.1, value=18), key(0.2, value=0), key(0.3, value=18), key(0.4, value=0)]}}}
    write_rig('crocodile', {'name': 'crocodile', 'bones': bones, 'slots': slots, 'skins': {'default': {'attachments': atts}},
                            'animations': {'walk': walk, 'eat': chomp}})
    # Spider.
    sprite('hazards/spider', (-0.6, -0.5, 0.6, 0.5), [
        *[path('M 0 0 Q %s %s %s %s' % (f(sx * 0.35), f(0.25 - 0.17 * i), f(sx * 0.55), f(-0.2 - 0.08 * i)), 'none', '#2a2230', 0.05)
          for sx in (-1, 1) for i in range(4)],
        ellipse(0, 0.05, 0.3, 0.27, '#4a3a5a', '#2a2230', 0.04), circle(-0.1, 0.08, 0.08, '#ffffff', INK, 0.02),
        circle(0.1, 0.08, 0.08, '#ffffff', INK, 0.02), circle(-0.09, 0.06, 0.04, INK), circle(0.11, 0.06, 0.04, INK),
        path('M -0.06 -0.09 Q 0 -0.12 0.06 -0.09', 'none', INK, 0.025)])
    # Burning wood and flames.
    sprite('hazards/wood', (-1, -0.25, 1, 0.25), [rect(-1, -0.25, 2, 0.5, '#c98a4a', '#7a4a22', 0.05, 0.12),
                                                 path('M -0.8 -0.05 H 0.6 M -0.5 0.1 H 0.8', 'none', '#a86a32', 0.04),
                                                 ellipse(0.85, 0, 0.08, 0.15, '#e8b47a', '#7a4a22', 0.03)])
    flame = sprite('hazards/flame', (-0.3, -0.05, 0.3, 0.75), [
        path('M 0 0.72 Q 0.3 0.35 0.22 0.15 Q 0.15 -0.02 0 0 Q -0.15 -0.02 -0.22 0.15 Q -0.3 0.35 0 0.72 Z', '#ff8a2e', '#e0501a', 0.03),
        path('M 0 0.45 Q 0.14 0.25 0.1 0.12 Q 0.05 0.04 0 0.04 Q -0.05 0.04 -0.1 0.12 Q -0.14 0.25 0 0.45 Z', '#ffe26a')])
    flame.update(y=round(flame['y'], 3))
    bones = [{'name': 'root'}] + [{'name': 'f%d' % i, 'parent': 'root', 'x': -0.6 + 0.4 * i} for i in range(4)]
    slots = [{'name': 'f%d' % i, 'bone': 'f%d' % i, 'attachment': 'flame'} for i in range(4)]
    atts = {'f%d' % i: {'flame': flame} for i in range(4)}
    fl = {'duration': 0.6, 'bones': {}}
    for i in range(4):
        ph = 0.15 * i
        fl['bones']['f%d' % i] = {'scale': [key(0, x=1, y=0.85 + 0.1 * (i % 2), curve='smooth'), key(0.3, x=0.9, y=1.15 - 0.1 * (i % 2), curve='smooth'), key(0.6, x=1, y=0.85 + 0.1 * (i % 2))],
                                  'rotate': [key(0, value=-4 + 2 * i, curve='smooth'), key(0.3, value=5 - i, curve='smooth'), key(0.6, value=-4 + 2 * i)]}
        _ = ph
    write_rig('flames', {'name': 'flames', 'bones': bones, 'slots': slots, 'skins': {'default': {'attachments': atts}},
                         'animations': {'animation': fl}})
    # Water, poison water, lava (stretchable areas).
    for name, top, body_c, op in (('water', '#6ad0ff', '#3aa8f0', 0.75), ('poison_water', '#b8f05a', '#7ac83a', 0.8), ('lava', '#ffb02e', '#ff6a1a', 0.95)):
        sprite('hazards/%s' % name, (-1, -1, 1, 1), [
            rect(-1, -1, 2, 1.85, body_c, None, 0, 0, opacity=op),
            path('M -1 0.85 Q -0.75 1 -0.5 0.85 T 0 0.85 T 0.5 0.85 T 1 0.85 V 0.75 H -1 Z', top, None, 0, opacity=op),
            path('M -0.7 0.3 Q -0.55 0.38 -0.4 0.3 M 0.3 -0.2 Q 0.45 -0.12 0.6 -0.2', 'none', '#ffffff', 0.05, opacity=0.6)])
    # Crumbling stone: whole in the set-up pose, falls apart in "animation".
    pieces = [((-0.5, 0, 0, 0.5), (-0.25, 0.25)), ((0, 0, 0.5, 0.5), (0.25, 0.25)), ((-0.5, -0.5, 0, 0), (-0.25, -0.25)), ((0, -0.5, 0.5, 0), (0.25, -0.25))]
    bones, slots, atts = [{'name': 'root'}], [], {}
    an = {'duration': 1.2, 'bones': {}, 'slots': {}}
    for i, (box, c) in enumerate(pieces):
        x0, y0, x1, y1 = box
        a = sprite('hazards/stone_piece_%d' % (i + 1), (x0 - 0.03, y0 - 0.03, x1 + 0.03, y1 + 0.03), [
            rect(x0, y0, x1 - x0, y1 - y0, '#b0a08a', '#6e604e', 0.04, 0.06), circle(c[0] + 0.06, c[1] - 0.05, 0.05, '#958670')])
        bn = 'piece%d' % (i + 1)
        bones.append({'name': bn, 'parent': 'root'})
        slots.append({'name': bn, 'bone': bn, 'attachment': 'piece'})
        atts[bn] = {'piece': a}
        an['bones'][bn] = {'translate': [key(0, x=0, y=0), key(0.15, x=round(c[0] * 0.1, 3), y=0), key(1.2, x=round(c[0] * 1.2, 3), y=-2.2 - 0.3 * i)],
                           'rotate': [key(0, value=0), key(1.2, value=(-1) ** i * 60)]}
        an['slots'][bn] = {'color': [key(0, color='#ffffffff'), key(0.8, color='#ffffffff'), key(1.2, color='#ffffff00')]}
    cracks = sprite('hazards/stone_cracks', (-0.5, -0.5, 0.5, 0.5), [path('M 0 0.45 L 0.05 0.1 L -0.1 -0.1 L 0.02 -0.45 M -0.45 0 L -0.1 -0.1 M 0.05 0.1 L 0.45 0.02', 'none', '#5a4e3e', 0.04)])
    bones.append({'name': 'cracks', 'parent': 'root'})
    slots.append({'name': 'cracks', 'bone': 'cracks'})
    atts['cracks'] = {'cracks': cracks}
    an['slots']['cracks'] = {'attachment': [key(0, name='cracks'), key(0.15, name=None)]}
    write_rig('falling_stone', {'name': 'falling_stone', 'bones': bones, 'slots': slots, 'skins': {'default': {'attachments': atts}},
                                'animations': {'animation': an}})
    # Push machine.
    sprite('hazards/push_base', (-0.6, -0.6, 0.6, 0.6), [rect(-0.55, -0.55, 1.1, 1.1, '#8a94a8', '#4e5668', 0.05, 0.15),
                                                        circle(0, 0, 0.22, '#ffd23f', '#a88a1a', 0.04), circle(-0.35, 0.35, 0.05, '#4e5668'), circle(0.35, -0.35, 0.05, '#4e5668')])
    sprite('hazards/push_rod', (-0.5, -0.1, 0.5, 0.1), [rect(-0.5, -0.08, 1, 0.16, '#c9ced8', '#7d8596', 0.03, 0.05)])
    sprite('hazards/push_head', (-0.3, -0.6, 0.5, 0.6), [rect(-0.28, -0.55, 0.4, 1.1, '#e06a5a', '#8a3a30', 0.05, 0.08),
                                                        *[poly([(0.12, -0.5 + 0.25 * i), (0.45, -0.375 + 0.25 * i), (0.12, -0.25 + 0.25 * i)], '#dfe3ea', '#7d8596', 0.03) for i in range(4)]])
    sprite('hazards/spikes', (-1, -0.25, 1, 0.25), [poly([(-1 + 0.25 * i, -0.22), (-0.875 + 0.25 * i, 0.22), (-0.75 + 0.25 * i, -0.22)], '#dfe3ea', '#7d8596', 0.03) for i in range(8)])
    # Teleport pair.
    for name, c in (('teleport_in', '#5ab0ff'), ('teleport_out', '#ff9a3a')):
        sprite('hazards/%s' % name, (-0.6, -0.8, 0.6, 0.8), [ellipse(0, 0, 0.55, 0.75, shade(c, 0.6), None),
                                                           ellipse(0, 0, 0.45, 0.64, c), ellipse(0, 0, 0.3, 0.45, shade(c, 1.4)),
                                                           ellipse(0, 0, 0.15, 0.24, '#ffffff', opacity=0.9)])
    sprite('hazards/laser_emitter', (-0.3, -0.3, 0.3, 0.3), [rect(-0.25, -0.25, 0.5, 0.5, '#5a6478', '#2e3444', 0.04, 0.08), circle(0, 0, 0.11, '#ff4a5a', '#a01a2a', 0.03)])
    # Hedgehog rig.
    spines = sprite('hazards/hedgehog_spines', (-0.75, -0.1, 0.65, 0.85), [
        poly([(math.cos(math.radians(a)) * (0.7 if i % 2 == 0 else 0.45) - 0.05, math.sin(math.radians(a)) * (0.75 if i % 2 == 0 else 0.5) + 0.05)
              for i, a in enumerate(range(0, 181, 10))], '#7a5a48', '#4a3428', 0.04)])
    hbody = sprite('hazards/hedgehog_body', (-0.6, -0.1, 0.75, 0.55), [ellipse(0.05, 0.2, 0.6, 0.28, '#f0c89a', '#a87a52', 0.04),
                                                                     circle(0.55, 0.28, 0.06, '#3a2a2a'), circle(0.7, 0.18, 0.05, '#3a2a2a'),
                                                                     ellipse(0.4, 0.1, 0.06, 0.04, '#ff9fb0')])
    bones = [{'name': 'root'}, {'name': 'body', 'parent': 'root'}, {'name': 'spines', 'parent': 'body'}]
    slots = [{'name': 'spines', 'bone': 'spines', 'attachment': 'spines'}, {'name': 'body', 'bone': 'body', 'attachment': 'body'}]
    atts = {'spines': {'spines': spines}, 'body': {'body': hbody}}
    i1 = {'duration': 1.6, 'bones': {'body': {'scale': [key(0, x=1, y=1, curve='smooth'), key(0.8, x=1.03, y=0.96, curve='smooth'), key(1.6, x=1, y=1)]}}}
    i2 = {'duration': 0.5, 'bones': {'spines': {'scale': [key(0, x=1, y=1, curve='smooth'), key(0.25, x=1.12, y=1.15, curve='smooth'), key(0.5, x=1, y=1)]},
                                      'body': {'translate': [key(0, x=0, y=0, curve='smooth'), key(0.25, x=0, y=0.05, curve='smooth'), key(0.5, x=0, y=0)]}}}
    write_rig('hedgehog', {'name': 'hedgehog', 'bones': bones, 'slots': slots, 'skins': {'default': {'attachments': atts}},
                           'animations': {'idle 1': i1, 'idle 2': i2}})
    # Stinger shot and its burst.
    sprite('bees/stinger_shot', (-0.25, -0.12, 0.25, 0.12), [poly([(-0.22, 0.08), (0.22, 0), (-0.22, -0.08)], '#7ac83a', '#3a6a1a', 0.03),
                                                            circle(-0.16, 0, 0.05, '#c8ff8a')])
    puff_rig('stinger_burst', '#c8f07a', '#6aa83a', 6, 0.22, 'animation', 0.5, 0.45)
    puff_rig('smoke', '#e6e6ea', '#9a9aa4', 5, 0.2, 'Smoke', 0.7, 0.35)


def ui():
    def button(name, c):
        sprite('ui/%s' % name, (-2, -0.7, 2, 0.7), [rect(-1.95, -0.65, 3.9, 1.25, shade(c, 0.7), None, 0, 0.5),
                                                    rect(-1.95, -0.55, 3.9, 1.2, c, shade(c, 0.55), 0.05, 0.5),
                                                    rect(-1.7, 0.2, 3.4, 0.28, '#ffffff', None, 0, 0.14, opacity=0.3)])
    button('button_green', '#5cc85a')
    button('button_orange', '#ffa23a')
    button('button_blue', '#4ab0f0')
    button('button_grey', '#b4bac6')
    sprite('ui/button_round', (-0.7, -0.7, 0.7, 0.7), [circle(0, -0.05, 0.63, '#3a8fc8'), circle(0, 0.02, 0.62, '#4ab0f0', '#2a6a98', 0.05),
                                                       ellipse(0, 0.3, 0.4, 0.15, '#ffffff', opacity=0.3)])
    sprite('ui/panel', (-4.5, -3.5, 4.5, 3.5), [rect(-4.45, -3.45, 8.9, 6.9, '#fff7e6', '#c8a06a', 0.1, 0.5),
                                               rect(-4.2, -3.2, 8.4, 6.4, '#fffdf7', None, 0, 0.4)])
    sprite('ui/panel_header', (-3, -0.6, 3, 0.6), [rect(-2.95, -0.55, 5.9, 1.1, '#ff8a5a', '#c05a32', 0.06, 0.5),
                                                  rect(-2.6, 0.1, 5.2, 0.22, '#ffffff', None, 0, 0.1, opacity=0.3)])
    sprite('ui/star_on', (-0.6, -0.6, 0.6, 0.6), [poly(star_points(0, -0.02, 0.56, 0.27), '#ffd23f', '#d08a1a', 0.06),
                                                  poly(star_points(-0.05, 0.05, 0.25, 0.12), '#fff2a8', opacity=0.7)])
    sprite('ui/star_off', (-0.6, -0.6, 0.6, 0.6), [poly(star_points(0, -0.02, 0.56, 0.27), '#d6dae2', '#9aa2b0', 0.06)])
    sprite('ui/check', (-0.8, -0.8, 0.8, 0.8), [circle(0, 0, 0.75, '#5cc85a', '#2e8a2c', 0.06),
                                               path('M -0.38 0 L -0.1 -0.3 L 0.4 0.3', 'none', '#ffffff', 0.18)])
    sprite('ui/cross', (-0.8, -0.8, 0.8, 0.8), [circle(0, 0, 0.75, '#ff5a5a', '#b82a2a', 0.06),
                                               path('M -0.3 -0.3 L 0.3 0.3 M -0.3 0.3 L 0.3 -0.3', 'none', '#ffffff', 0.18)])
    sprite('ui/countdown_ring', (-0.9, -0.9, 0.9, 0.9), [circle(0, 0, 0.78, '#ffffff', '#ffa23a', 0.14), circle(0, 0, 0.6, '#fff7e6')])
    sprite('ui/countdown_fill', (-0.9, -0.9, 0.9, 0.9), [circle(0, 0, 0.78, 'none', '#5cc85a', 0.14)])
    sprite('ui/coin', (-0.5, -0.5, 0.5, 0.5), [circle(0, 0, 0.46, '#ffc21a', '#c88a0a', 0.05), circle(0, 0, 0.32, '#ffd84a', '#e0a21a', 0.04),
                                              rect(-0.06, -0.18, 0.12, 0.36, '#e0a21a', None, 0, 0.05)])
    sprite('ui/lock', (-0.5, -0.6, 0.5, 0.6), [path('M -0.25 0 V 0.25 Q -0.25 0.5 0 0.5 Q 0.25 0.5 0.25 0.25 V 0', 'none', '#8a94a8', 0.1),
                                              rect(-0.4, -0.5, 0.8, 0.6, '#ffc21a', '#c88a0a', 0.05, 0.1), circle(0, -0.2, 0.08, '#8a5a0a')])
    for name, c in (('level_tile_open', '#4ab0f0'), ('level_tile_passed', '#5cc85a'), ('level_tile_locked', '#b4bac6')):
        sprite('ui/%s' % name, (-0.8, -0.8, 0.8, 0.8), [rect(-0.75, -0.8, 1.5, 1.5, shade(c, 0.7), None, 0, 0.3),
                                                       rect(-0.75, -0.72, 1.5, 1.47, c, shade(c, 0.55), 0.05, 0.3),
                                                       rect(-0.55, 0.35, 1.1, 0.2, '#ffffff', None, 0, 0.1, opacity=0.3)])
    sprite('ui/map_tile', (-4.5, -2, 4.5, 2), [rect(-4.45, -1.95, 8.9, 3.9, '#bfe8a0', '#6aa84a', 0.08, 0.4),
                                              path('M -3.8 -1 Q -2 0.8 0 -0.3 T 3.8 0.6', 'none', '#ffffff', 0.12, opacity=0.8),
                                              circle(-3.3, 1.1, 0.3, '#7ccf5a'), circle(3.1, -1.2, 0.35, '#7ccf5a')])
    sprite('ui/skin_tile', (-1.3, -1.6, 1.3, 1.6), [rect(-1.25, -1.55, 2.5, 3.1, '#ffffff', '#c8d0dc', 0.06, 0.3)])
    sprite('ui/skin_tile_selected', (-1.3, -1.6, 1.3, 1.6), [rect(-1.25, -1.55, 2.5, 3.1, '#fff4c8', '#ffb02e', 0.12, 0.3)])
    sprite('ui/line_on_1', (-0.5, -0.1, 0.5, 0.1), [rect(-0.5, -0.07, 1, 0.14, '#ffc21a', None, 0, 0.07)])
    sprite('ui/line_on_2', (-0.1, -0.5, 0.1, 0.5), [rect(-0.07, -0.5, 0.14, 1, '#ffc21a', None, 0, 0.07)])
    sprite('ui/line_off_1', (-0.5, -0.1, 0.5, 0.1), [rect(-0.5, -0.07, 1, 0.14, '#c8d0dc', None, 0, 0.07)])
    sprite('ui/line_off_2', (-0.1, -0.5, 0.1, 0.5), [rect(-0.07, -0.5, 0.14, 1, '#c8d0dc', None, 0, 0.07)])
    W = '#ffffff'
    sprite('ui/icon_home', (-0.5, -0.5, 0.5, 0.5), [poly([(-0.4, 0), (0, 0.38), (0.4, 0), (0.28, 0), (0.28, -0.35), (-0.28, -0.35), (-0.28, 0)], W)])
    sprite('ui/icon_replay', (-0.5, -0.5, 0.5, 0.5), [path('M 0.3 0.15 A 0.32 0.32 0 1 0 0.32 -0.1', 'none', W, 0.12),
                                                     poly([(0.18, 0.2), (0.42, 0.38), (0.42, 0.08)], W)])
    sprite('ui/icon_next', (-0.5, -0.5, 0.5, 0.5), [poly([(-0.25, 0.35), (0.3, 0), (-0.25, -0.35)], W)])
    sprite('ui/icon_settings', (-0.5, -0.5, 0.5, 0.5), [poly(star_points(0, 0, 0.42, 0.3, 8, 0), W), circle(0, 0, 0.13, '#4ab0f0')])
    sprite('ui/icon_sound', (-0.5, -0.5, 0.5, 0.5), [poly([(-0.38, 0.12), (-0.18, 0.12), (0.05, 0.32), (0.05, -0.32), (-0.18, -0.12), (-0.38, -0.12)], W),
                                                    path('M 0.17 0.15 Q 0.27 0 0.17 -0.15 M 0.27 0.28 Q 0.45 0 0.27 -0.28', 'none', W, 0.07)])
    sprite('ui/icon_music', (-0.5, -0.5, 0.5, 0.5), [ellipse(-0.18, -0.25, 0.14, 0.1, W), ellipse(0.25, -0.18, 0.14, 0.1, W),
                                                    path('M -0.06 -0.25 V 0.3 L 0.37 0.38 V -0.18', 'none', W, 0.07)])
    sprite('ui/icon_ad', (-0.5, -0.5, 0.5, 0.5), [rect(-0.4, -0.28, 0.8, 0.56, W, None, 0, 0.1), poly([(-0.1, 0.15), (0.15, 0), (-0.1, -0.15)], '#ffa23a')])
    sprite('ui/icon_shop', (-0.5, -0.5, 0.5, 0.5), [path('M -0.4 0.3 H -0.28 L -0.15 -0.15 H 0.3 L 0.4 0.15 H -0.22', 'none', W, 0.08),
                                                   circle(-0.1, -0.3, 0.07, W), circle(0.25, -0.3, 0.07, W)])
    sprite('ui/hand', (-0.5, -0.7, 0.5, 0.7), [path('M -0.05 0.6 Q 0.1 0.6 0.1 0.45 V 0.05 L 0.35 0 Q 0.45 -0.02 0.42 -0.15 L 0.3 -0.6 H -0.2 L -0.35 -0.2 Q -0.38 0 -0.2 0.02 V 0.45 Q -0.2 0.6 -0.05 0.6 Z',
                                                    '#ffe0c8', '#a8704a', 0.05)])
    sprite('ui/pencil', (-0.5, -0.5, 0.5, 0.5), [poly([(-0.35, -0.35), (-0.25, -0.1), (0.25, 0.4), (0.4, 0.25), (-0.1, -0.25)], '#ffc21a', '#a87a1a', 0.04),
                                                poly([(-0.35, -0.35), (-0.25, -0.1), (-0.1, -0.25)], '#3a2a2a')])


def gallery_extra():
    objs = []

    def o(name, pos, comps, scale=1.0, rot=0):
        d = {'name': name, 'position': [pos[0], pos[1], 0], 'scale': [scale, scale, 1], 'components': comps}
        if rot:
            d['rotation'] = rot
        objs.append(d)

    def spr(name, order=1, size=None):
        c = {'type': 'SpriteRenderer', 'sprite': name, 'sortingOrder': order}
        if size:
            c['size'] = size
        return c

    def rig(asset, anim, ts=1.0):
        # The gallery is captured after 40 frames; a time scale picks a telling moment of one-shot effects.
        return {'type': 'SkeletonAnimation', 'skeletonDataAsset': asset, 'AnimationName': anim, 'sortingOrder': 3,
                'timeScale': ts}

    def lbl(text, pos, size=0.28):
        objs.append({'name': 'Label ' + text, 'position': [pos[0], pos[1], 0],
                     'components': [{'type': 'TextMesh', 'text': text, 'fontSize': size, 'color': '#3a2a2aff', 'sortingOrder': 20}]})
    # Bees and hives.
    for i, b in enumerate(BEES):
        o('Bee ' + b, (-4.6 + i * 1.0, -0.2), [rig('bee:' + b, 'idle 1')], 1.3)
    o('Hive', (0.8, -0.2), [spr('hives/hive')], 0.85)
    o('Hive hard', (2.1, -0.2), [spr('hives/hive_hard')], 0.85)
    o('Stinger shot', (3.2, 0.0), [spr('bees/stinger_shot')], 1.2)
    o('Stinger burst', (3.2, -0.5), [rig('stinger_burst', 'animation', 0.3)], 1.0)
    o('Smoke', (4.3, -0.2), [rig('smoke', 'Smoke', 0.45)], 1.4)
    lbl('bees, hives, shot, smoke', (0, -1.2))
    # Hazards.
    y = -2.6
    o('Bomb', (-4.7, y), [spr('hazards/bomb')], 0.9)
    o('Explosion', (-3.7, y), [rig('explosion', 'Smoke', 0.5)], 0.7)
    o('Crocodile', (-2.2, y - 0.5), [rig('crocodile', 'walk')], 0.8)
    o('Spider', (-0.5, y + 0.1), [spr('hazards/spider')], 1.0)
    o('Wood', (0.9, y - 0.35), [spr('hazards/wood')], 0.7)
    o('Flames', (0.9, y - 0.2), [rig('flames', 'animation')], 0.7)
    o('Stone', (2.3, y), [rig('falling_stone', 'animation', 0.4)], 0.9)
    o('Hedgehog', (3.6, y - 0.4), [rig('hedgehog', 'idle 2')], 1.0)
    o('Teleport in', (4.6, y + 0.1), [spr('hazards/teleport_in')], 0.7)
    y = -4.3
    o('Water', (-4.3, y), [spr('hazards/water', 1, [1.8, 1.0])])
    o('Poison water', (-2.4, y), [spr('hazards/poison_water', 1, [1.8, 1.0])])
    o('Lava', (-0.5, y), [spr('hazards/lava', 1, [1.8, 1.0])])
    o('Push base', (1.0, y), [spr('hazards/push_base')], 0.8)
    o('Push rod', (1.65, y), [spr('hazards/push_rod', 0)], 0.8)
    o('Push head', (2.25, y), [spr('hazards/push_head')], 0.8)
    o('Spikes', (3.6, y - 0.3), [spr('hazards/spikes')], 0.6)
    o('Laser', (4.7, y), [spr('hazards/laser_emitter')], 1.0)
    o('Teleport out', (3.4, y + 0.35), [spr('hazards/teleport_out')], 0.45)
    lbl('hazards', (0, -5.1))
    # Scenery.
    y = -6.1
    o('Ground', (-3.6, y), [spr('scenery/ground')], 0.6)
    o('Platform', (-0.6, y + 0.2), [spr('scenery/platform')], 0.6)
    o('Wall', (0.9, y), [spr('scenery/wall')], 0.35)
    o('Ramp', (2.1, y), [spr('scenery/ramp')], 0.5)
    o('Wood block', (3.4, y), [spr('scenery/block_wood')], 0.6)
    o('Stone block', (4.2, y), [spr('scenery/block_stone')], 0.6)
    o('Ice block', (4.9, y), [spr('scenery/block_ice')], 0.6)
    # UI kit.
    y = -7.6
    o('Button green', (-4.2, y), [spr('ui/button_green')], 0.4)
    o('Button orange', (-2.5, y), [spr('ui/button_orange')], 0.4)
    o('Button blue', (-0.8, y), [spr('ui/button_blue')], 0.4)
    o('Button round', (0.4, y), [spr('ui/button_round')], 0.5)
    o('Icon replay', (0.4, y), [spr('ui/icon_replay', 2)], 0.5)
    o('Star on', (1.4, y), [spr('ui/star_on')], 0.6)
    o('Star off', (2.1, y), [spr('ui/star_off')], 0.6)
    o('Check', (2.9, y), [spr('ui/check')], 0.5)
    o('Cross', (3.7, y), [spr('ui/cross')], 0.5)
    o('Coin', (4.6, y), [spr('ui/coin')], 0.6)
    y = -8.9
    o('Ring', (-4.5, y), [spr('ui/countdown_ring')], 0.6)
    objs.append({'name': 'Countdown 7', 'position': [-4.5, y, 0], 'components': [
        {'type': 'TextMesh', 'text': '<b>7</b>', 'fontSize': 0.55, 'color': '#ff7a2aff', 'sortingOrder': 21}]})
    o('Lock', (-3.5, y), [spr('ui/lock')], 0.6)
    o('Tile open', (-2.6, y), [spr('ui/level_tile_open')], 0.5)
    o('Tile passed', (-1.7, y), [spr('ui/level_tile_passed')], 0.5)
    o('Tile locked', (-0.8, y), [spr('ui/level_tile_locked')], 0.5)
    o('Lock on tile', (-0.8, y), [spr('ui/lock', 2)], 0.4)
    for i, x in enumerate((-2.6, -1.7)):
        objs.append({'name': 'Tile number %d' % (i + 1), 'position': [x, y + 0.03, 0], 'components': [
            {'type': 'TextMesh', 'text': '<b>%d</b>' % (i + 1), 'fontSize': 0.4, 'color': '#ffffffff', 'sortingOrder': 21}]})
    o('Map tile', (1.0, y), [spr('ui/map_tile')], 0.3)
    o('Skin tile', (2.9, y), [spr('ui/skin_tile_selected')], 0.45)
    o('Skin icon', (2.9, y), [spr('dog/face_13', 2)], 0.16)
    o('Hand', (4.1, y), [spr('ui/hand')], 0.7)
    o('Panel', (4.9, y), [spr('ui/icon_settings', 2)], 0.5)
    o('Settings bg', (4.9, y), [spr('ui/button_round')], 0.45)
    lbl('scenery and UI kit', (0, -9.75))
    with open(os.path.join(os.path.dirname(__file__), 'gallery_extra.json'), 'w') as out:
        json.dump(objs, out, indent=1)


def main():
    bee_rig()
    hive()
    scenery()
    hazards()
    ui()
    gallery_extra()
    with open(os.path.join(ART, 'tools', 'world_catalogue.txt'), 'w') as out:
        for n, w, h in CATALOGUE:
            out.write('%s %.2f %.2f\n' % (n, w, h))


if __name__ == '__main__':
    main()
