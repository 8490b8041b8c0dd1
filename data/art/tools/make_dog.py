"""Generates the dog's art (fourteen animal skins over one base rig) and the dog rigs:
dog (idle 1..5, Hurt 1, Hurt 2, Die, Win, Drown), dog_alert ("1".."14"), dog_bomb (one per skin name)
and dog_poison ("Smoke"). Run: python3 data/art/tools/make_dog.py"""
import copy
import math

from art_common import *

# Eye positions in rig space (feet at y 0), per skin, so the eye-hole and pupil sprites the dog places
# per skin sit exactly on the rig's own eyes.
LAYOUT = {  # skin: (eyeHole, middleEyeR, middleEyeL, rig position) in the dog's local units
    1: ((-0.421, 2.505), (0.7, 0.005), (-0.8, 0.05), (-0.03, -2.175)),
    2: ((-0.421, 2.447), (0.7, 0.005), (-0.8, 0.05), (-0.03, -2.4)),
    3: ((-0.45, 2.535), (0.5, -0.005), (-0.55, -0.0125), (-0.03, -2.051)),
    4: ((-0.529, 2.678), (0.74, -0.211), (-0.783, -0.162), (0.06, -2.001)),
    5: ((-0.262, 2.459), (0.695, -0.001), (-0.822, 0.018), (-0.46, -2.53)),
    6: ((-0.426, 2.468), (0.7, 0), (-0.8, 0.02), (-0.03, -1.96)),
    7: ((-0.182, 2.706), (0.6, 0), (-0.6, 0), (0.179, -2.289)),
    8: ((0.384, 2.469), (-0.09, 0), (-1.6, 0), (-0.044, -2.201)),
    9: ((-0.627, 2.498), (0.74, -0.017), (-0.756, 0.05), (0.165, -2.175)),
    10: ((-0.546, 2.526), (0.45, -0.01), (-0.55, 0.05), (-0.033, -2.175)),
    11: ((-0.403, 2.559), (0.735, -0.053), (-0.799, 0.003), (-0.033, -2.175)),
    12: ((-0.349, 2.79), (0.455, 0), (-0.61, -0.014), (-0.033, -2.34)),
    13: ((-0.42, 2.686), (0.707, 0), (-0.797, 0.041), (-0.033, -2.34)),
    14: ((-0.298, 3.259), (0.545, 0.012), (-0.57, -0.008), (-0.033, -2.34)),
}
LIMITS = {1: 0.1, 2: 0.1, 3: 0.0375, 4: 0.05, 5: 0.1, 6: 0.1, 7: 0.075, 8: 0.075, 9: 0.05, 10: 0.1, 11: 0.05,
          12: 0.025, 13: 0.075, 14: 0.0375}
BOMB_NAMES = ["dog", "black cat", "小熊猫", "frog", "jerry", "seal water", "pig", "black dog", "poppy",
              "doremon", "mommy", "skin 10", "skin 11", "skin 12"]

# The looks: neutral generic animals.
SKINS = {
    1: dict(kind='puppy', body='#e8b46a', belly='#fff1d6', head='#eebd74', muzzle='#fff4e0', ear='#a8683a',
            nose='#4a2a1c', tail='#e8b46a', feet='#fff1d6', cheek='#ff9a8a'),
    2: dict(kind='cat', body='#3b3a48', belly='#5a5870', head='#403f4f', muzzle='#6b6980', ear='#403f4f',
            inner='#f3a6b8', nose='#f08aa0', tail='#3b3a48', feet='#5a5870', cheek='#f08aa0', iris='#c8e64a'),
    3: dict(kind='redpanda', body='#c8562a', belly='#5a2e22', head='#d9652f', muzzle='#fff6ea', ear='#d9652f',
            inner='#fff6ea', nose='#3a2420', tail='#c8562a', feet='#4a2a22', cheek='#ffffff', ring='#8e3a1c'),
    4: dict(kind='frog', body='#6cc94a', belly='#e6f5a8', head='#74d150', muzzle='#9be070', ear=None,
            nose='#3d7a2a', tail=None, feet='#5bb53e', cheek='#ff9fb0'),
    5: dict(kind='mouse', body='#a7a3b4', belly='#e9e4ee', head='#b3afc0', muzzle='#ece8f2', ear='#b3afc0',
            inner='#f6b3c4', nose='#f07f9c', tail='#f0a7b8', feet='#f6b3c4', cheek='#f6b3c4'),
    6: dict(kind='seal', body='#8fb2c9', belly='#dceaf2', head='#98bbd2', muzzle='#e6f0f6', ear=None,
            nose='#34404c', tail='#7fa3bb', feet='#7fa3bb', cheek='#f7a8b4'),
    7: dict(kind='pig', body='#f6a9b8', belly='#fcd2da', head='#f8b3c1', muzzle='#f07f98', ear='#f29aad',
            nose='#c75a74', tail='#f29aad', feet='#e88fa2', cheek='#ff7f9a'),
    8: dict(kind='shepherd', body='#2f2c2b', belly='#c98a4b', head='#353130', muzzle='#d39a5e', ear='#2f2c2b',
            inner='#c98a4b', nose='#1a1818', tail='#2f2c2b', feet='#c98a4b', cheek='#e07a6a', brow='#d39a5e'),
    9: dict(kind='spotty', body='#fbf6ec', belly='#ffffff', head='#fbf6ec', muzzle='#ffffff', ear='#8a5230',
            nose='#3a2418', tail='#fbf6ec', feet='#ffffff', cheek='#ffa3a3', spot='#8a5230'),
    10: dict(kind='bunny', body='#9cc7f0', belly='#eaf4ff', head='#a6cff5', muzzle='#f4f9ff', ear='#a6cff5',
             inner='#f7b7cc', nose='#ef7fa3', tail='#ffffff', feet='#eaf4ff', cheek='#f7b7cc'),
    11: dict(kind='sheep', body='#fbf7ef', belly='#fbf7ef', head='#f4e2c8', muzzle='#fbeedb', ear='#e6cba6',
             nose='#6b4a3a', tail='#fbf7ef', feet='#6b4a3a', cheek='#ffb0a8', wool='#fffdf8'),
    12: dict(kind='panda', body='#fdfdfb', belly='#fdfdfb', head='#fdfdfb', muzzle='#ffffff', ear='#2b2b33',
             nose='#2b2b33', tail='#2b2b33', feet='#2b2b33', cheek='#ffb3c0', patch='#2b2b33', arms='#2b2b33'),
    13: dict(kind='fox', body='#f28a2e', belly='#fff6ec', head='#f5943a', muzzle='#fff6ec', ear='#f5943a',
             inner='#3a2a26', nose='#2f2220', tail='#f28a2e', feet='#3a2a26', cheek='#ffb08a'),
    14: dict(kind='penguin', body='#2f3b52', belly='#fbfbf7', head='#34415a', muzzle='#fbfbf7', ear=None,
             nose='#ffa928', tail=None, feet='#ffa928', cheek='#ff9fb2'),
}

HEAD_BONE = (-0.35, 3.2)
BONES = [
    {'name': 'root'},
    {'name': 'body', 'parent': 'root', 'x': 0, 'y': 1.2},
    {'name': 'head', 'parent': 'body', 'x': HEAD_BONE[0], 'y': HEAD_BONE[1] - 1.2},
    {'name': 'ear_l', 'parent': 'head', 'x': -1.0, 'y': 1.6},
    {'name': 'ear_r', 'parent': 'head', 'x': 0.6, 'y': 1.6},
    {'name': 'tail', 'parent': 'body', 'x': 1.0, 'y': -0.2},
    {'name': 'paw_l', 'parent': 'body', 'x': -0.75, 'y': 0.6},
    {'name': 'paw_r', 'parent': 'body', 'x': 0.75, 'y': 0.6},
    {'name': 'foot_l', 'parent': 'root', 'x': -0.55, 'y': 0.25},
    {'name': 'foot_r', 'parent': 'root', 'x': 0.55, 'y': 0.25},
    {'name': 'fx', 'parent': 'root', 'x': 0, 'y': 3.5},
]
BONE_POS = {}
for b in BONES:
    px, py = BONE_POS.get(b.get('parent'), (0, 0))
    BONE_POS[b['name']] = (px + b.get('x', 0), py + b.get('y', 0))

SLOTS = ['tail', 'ear_l', 'ear_r', 'body', 'belly', 'foot_l', 'foot_r', 'head', 'marks', 'cheeks', 'muzzle',
         'mouth', 'nose', 'eye_l', 'eye_r', 'brows', 'earf_l', 'earf_r', 'paw_l', 'paw_r', 'fx1', 'fx2', 'fx3']
SLOT_BONE = {'tail': 'tail', 'ear_l': 'ear_l', 'ear_r': 'ear_r', 'body': 'body', 'belly': 'body',
             'foot_l': 'foot_l', 'foot_r': 'foot_r', 'head': 'head', 'marks': 'head', 'cheeks': 'head',
             'muzzle': 'head', 'mouth': 'head', 'nose': 'head', 'eye_l': 'head', 'eye_r': 'head',
             'brows': 'head', 'earf_l': 'ear_l', 'earf_r': 'ear_r', 'paw_l': 'paw_l', 'paw_r': 'paw_r',
             'fx1': 'fx', 'fx2': 'fx', 'fx3': 'fx'}
OUT = '#3a2a2a'  # common ink for faces


def geometry(n):
    hole, mr, ml, rig = LAYOUT[n]
    R = (hole[0] + mr[0] - rig[0], hole[1] + mr[1] - rig[1])
    L = (hole[0] + ml[0] - rig[0], hole[1] + ml[1] - rig[1])
    sep = R[0] - L[0]
    ex, ey = (R[0] + L[0]) / 2, (R[1] + L[1]) / 2
    rw = min(0.4, sep / 2 - 0.1)
    g = dict(R=R, L=L, sep=sep, ex=ex, ey=ey, rw=rw, hole=(hole[0] - rig[0], hole[1] - rig[1]),
             mr=mr, ml=ml, limit=LIMITS[n])
    g['hrx'] = max(1.5, sep / 2 + 0.85)
    g['hry'] = 1.35
    g['hcx'], g['hcy'] = ex, ey - 0.22
    g['body_top'] = g['hcy'] - g['hry'] + 0.7
    return g


def local(pt, bone):
    bx, by = BONE_POS[bone]
    return (pt[0] - bx, pt[1] - by)


class Part:
    """A piece of art authored in rig space; written relative to its bone."""

    def __init__(self, bone, box, elements):
        self.bone, self.box, self.elements = bone, box, elements

    def attachment(self, name):
        bx, by = BONE_POS[self.bone]
        x0, y0, x1, y1 = self.box
        shifted = [group(self.elements, -bx, -by)]
        return write_svg(name, (x0 - bx, y0 - by, x1 - bx, y1 - by), shifted)


def dog_parts(n):
    s, g = SKINS[n], geometry(n)
    kind = s['kind']
    ink = shade(s['body'], 0.5)
    hink = shade(s['head'], 0.5)
    hcx, hcy, hrx, hry = g['hcx'], g['hcy'], g['hrx'], g['hry']
    parts = {}
    # Body: a soft pear from the feet to under the chin.
    top = g['body_top']
    bw = 1.15 if kind != 'penguin' else 1.3
    bcy = (top + 0.3) / 2
    bry = (top - 0.3) / 2
    parts['body'] = Part('body', (-bw - 0.1, 0.2, bw + 0.1, top + 0.1),
                         [ellipse(0, bcy, bw, bry, s['body'], ink)])
    bell = [ellipse(0, bcy - bry * 0.12, bw * 0.62, bry * 0.7, s['belly'])]
    if kind == 'sheep':
        bell = [circle(math.cos(a) * bw * 0.75, bcy + math.sin(a) * bry * 0.8, 0.42, s['wool'], shade(s['wool'], 0.8), 0.05)
                for a in [i * math.pi / 4 for i in range(8)]] + [ellipse(0, bcy, bw * 0.8, bry * 0.85, s['wool'])]
    if kind == 'spotty':
        bell += [circle(0.55, bcy + 0.5, 0.28, s['spot']), circle(-0.5, bcy - 0.4, 0.2, s['spot'])]
    parts['belly'] = Part('body', (-bw, 0.2, bw, top), bell)
    # Feet and paws.
    for side, sx in (('l', -1), ('r', 1)):
        fx, fy = BONE_POS['foot_' + side]
        parts['foot_' + side] = Part('foot_' + side, (fx - 0.55, fy - 0.3, fx + 0.55, fy + 0.35),
                                     [ellipse(fx + sx * 0.05, fy, 0.45, 0.26, s['feet'], shade(s['feet'], 0.5))])
        px, py = BONE_POS['paw_' + side]
        paw = s.get('arms', s['body'])
        if kind == 'penguin':
            parts['paw_' + side] = Part('paw_' + side, (px - 0.5, py - 1.2, px + 0.5, py + 0.3),
                                        [ellipse(px + sx * 0.2, py - 0.45, 0.24, 0.7, s['body'], ink, rot=sx * 15)])
        else:
            parts['paw_' + side] = Part('paw_' + side, (px - 0.45, py - 0.75, px + 0.45, py + 0.3),
                                        [ellipse(px, py - 0.3, 0.3, 0.38, paw, shade(paw, 0.5))])
    # Tail.
    tx, ty = BONE_POS['tail']
    if s['tail']:
        tc, tink = s['tail'], shade(s['tail'], 0.5)
        if kind in ('cat', 'shepherd', 'redpanda', 'fox'):
            el = [path('M %s %s Q %s %s %s %s' % (f(tx - 0.2), f(ty), f(tx + 1.2), f(ty + 0.1), f(tx + 0.9), f(ty + 1.4)),
                       'none', tink, 0.42), path('M %s %s Q %s %s %s %s' % (f(tx - 0.2), f(ty), f(tx + 1.2), f(ty + 0.1), f(tx + 0.9), f(ty + 1.4)),
                                                 'none', tc, 0.3)]
            if kind == 'redpanda':
                el += [circle(tx + 1.0, ty + 0.55, 0.17, s['ring']), circle(tx + 0.7, ty + 0.12, 0.17, s['ring'])]
            if kind == 'fox':
                el += [circle(tx + 0.9, ty + 1.4, 0.2, '#fff6ec')]
            parts['tail'] = Part('tail', (tx - 0.5, ty - 0.4, tx + 1.6, ty + 1.8), el)
        elif kind in ('mouse',):
            parts['tail'] = Part('tail', (tx - 0.4, ty - 0.8, tx + 1.8, ty + 0.8),
                                 [path('M %s %s C %s %s %s %s %s %s' % (f(tx), f(ty), f(tx + 0.9), f(ty - 0.8), f(tx + 1.2), f(ty + 0.7), f(tx + 1.6), f(ty + 0.3)),
                                       'none', tc, 0.12)])
        elif kind == 'pig':
            parts['tail'] = Part('tail', (tx - 0.3, ty - 0.5, tx + 1.0, ty + 0.6),
                                 [path('M %s %s c 0.3 0 0.45 0.35 0.25 0.45 c -0.2 0.1 -0.3 -0.25 0 -0.3 c 0.25 -0.05 0.35 0.2 0.35 0.2' % (f(tx), f(ty)),
                                       'none', tink, 0.1)])
        else:
            parts['tail'] = Part('tail', (tx - 0.4, ty - 0.4, tx + 1.0, ty + 1.0),
                                 [ellipse(tx + 0.35, ty + 0.3, 0.22, 0.45, tc, tink, rot=-35)])
    # Head.
    head_el = [ellipse(hcx, hcy, hrx, hry, s['head'], hink)]
    if kind == 'frog':
        head_el = [circle(g['L'][0], g['L'][1] + 0.05, g['rw'] + 0.17, s['head'], hink),
                   circle(g['R'][0], g['R'][1] + 0.05, g['rw'] + 0.17, s['head'], hink),
                   ellipse(hcx, hcy - 0.1, hrx + 0.1, hry - 0.1, s['head'], hink),
                   circle(g['L'][0], g['L'][1] + 0.05, g['rw'] + 0.12, s['head']),
                   circle(g['R'][0], g['R'][1] + 0.05, g['rw'] + 0.12, s['head'])]
    if kind == 'sheep':
        head_el = [circle(hcx + math.cos(a) * hrx * 0.95, hcy + 0.25 + math.sin(a) * hry * 0.9, 0.5, s['wool'], shade(s['wool'], 0.78), 0.05)
                   for a in [math.pi * (0.05 + 0.9 * i / 7) for i in range(8)]] + head_el
    parts['head'] = Part('head', (hcx - hrx - 0.6, hcy - hry - 0.2, hcx + hrx + 0.6, hcy + hry + 0.8), head_el)
    marks = []
    if kind == 'panda':
        for e, rot in ((g['L'], 25), (g['R'], -25)):
            marks.append(ellipse(e[0], e[1] - 0.05, g['rw'] + 0.18, g['rw'] + 0.3, s['patch'], rot=rot))
    if kind == 'redpanda':
        for e in (g['L'], g['R']):
            marks.append(ellipse(e[0], e[1] + 0.45, 0.28, 0.14, s['muzzle']))
            marks.append(ellipse(e[0], e[1] - 0.55, 0.1, 0.3, s['ring']))
    if kind == 'spotty':
        marks.append(ellipse(g['R'][0] + 0.1, g['R'][1] + 0.05, g['rw'] + 0.22, g['rw'] + 0.25, s['spot']))
    if kind == 'shepherd':
        for e in (g['L'], g['R']):
            marks.append(ellipse(e[0], e[1] + 0.55, 0.16, 0.11, s['brow']))
    if kind == 'fox':
        marks.append(path('M %s %s Q %s %s %s %s Q %s %s %s %s Z' % (
            f(hcx - hrx + 0.05), f(hcy - 0.1), f(hcx), f(hcy + 0.35), f(hcx + hrx - 0.05), f(hcy - 0.1),
            f(hcx), f(hcy - hry - 0.1), f(hcx - hrx + 0.05), f(hcy - 0.1)), s['muzzle']))
    if kind == 'penguin':
        marks.append(path('M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z' % (
            f(hcx - hrx + 0.25), f(hcy - 0.3), f(g['L'][0]), f(hcy + hry * 0.9), f(hcx), f(hcy + 0.35),
            f(g['R'][0]), f(hcy + hry * 0.9), f(hcx + hrx - 0.25), f(hcy - 0.3),
            f(hcx), f(hcy - hry - 0.05), f(hcx - hrx + 0.25), f(hcy - 0.3)), s['belly']))
    if marks:
        parts['marks'] = Part('head', (hcx - hrx - 0.2, hcy - hry - 0.2, hcx + hrx + 0.2, hcy + hry + 0.2), marks)
    # Ears.
    ear_l, ear_r = [], []
    front = kind in ('puppy', 'spotty', 'sheep')
    for e, sx, out in ((g['L'], -1, ear_l), (g['R'], 1, ear_r)):
        cx = hcx + sx * hrx * 0.72
        cy = hcy + hry * 0.75
        ec = s['ear'] or s['head']
        eink = shade(ec, 0.5)
        if kind in ('cat', 'shepherd', 'fox'):
            pts = [(cx - sx * 0.55, cy - 0.2), (cx + sx * 0.35, cy - 0.1), (cx + sx * 0.05, cy + 1.05)]
            out.append(poly(pts, ec, eink))
            out.append(poly([(cx - sx * 0.32, cy - 0.05), (cx + sx * 0.18, cy), (cx + sx * 0.02, cy + 0.7)], s['inner']))
        elif kind == 'redpanda':
            out.append(ellipse(cx, cy + 0.2, 0.5, 0.48, s['inner'], eink))
            out.append(ellipse(cx, cy + 0.12, 0.3, 0.28, s['ear']))
        elif kind == 'mouse':
            out.append(circle(cx + sx * 0.35, cy + 0.35, 0.85, ec, eink))
            out.append(circle(cx + sx * 0.35, cy + 0.32, 0.55, s['inner']))
        elif kind == 'bunny':
            out.append(ellipse(cx - sx * 0.2, cy + 1.0, 0.38, 1.15, ec, eink, rot=sx * -8))
            out.append(ellipse(cx - sx * 0.2, cy + 0.95, 0.2, 0.85, s['inner'], rot=sx * -8))
        elif kind == 'pig':
            out.append(poly([(cx - sx * 0.45, cy - 0.1), (cx + sx * 0.45, cy - 0.05), (cx + sx * 0.35, cy + 0.7)], ec, eink))
        elif kind == 'panda':
            out.append(circle(cx, cy + 0.15, 0.48, ec))
        elif front:
            # Floppy ears hang beside the face, drawn in front of the head.
            ox = hcx + sx * (hrx - 0.05)
            out.append(ellipse(ox, hcy + 0.25, 0.42, 0.85, ec, eink, rot=sx * -18))
    for side, out in (('l', ear_l), ('r', ear_r)):
        if not out:
            continue
        slot = ('earf_' if front else 'ear_') + side
        bx, by = BONE_POS['ear_' + side]
        parts[slot] = Part('ear_' + side, (bx - 2.0, by - 2.4, bx + 2.0, by + 2.4), out)
    # Muzzle, nose, cheeks.
    mx, my = g['ex'], g['ey'] - g['rw'] - 0.42
    mz = []
    if kind == 'pig':
        mz = [ellipse(mx, my + 0.05, 0.52, 0.36, s['muzzle'], shade(s['muzzle'], 0.6)),
              ellipse(mx - 0.17, my + 0.05, 0.08, 0.13, s['nose']), ellipse(mx + 0.17, my + 0.05, 0.08, 0.13, s['nose'])]
    elif kind == 'penguin':
        mz = [poly([(mx - 0.32, my + 0.12), (mx + 0.32, my + 0.12), (mx, my - 0.28)], s['nose'], shade(s['nose'], 0.6))]
    elif kind == 'frog':
        mz = []
    elif kind == 'seal':
        mz = [ellipse(mx - 0.28, my - 0.05, 0.34, 0.26, s['muzzle']), ellipse(mx + 0.28, my - 0.05, 0.34, 0.26, s['muzzle'])]
        for sx in (-1, 1):
            for k in range(3):
                mz.append(circle(mx + sx * (0.2 + 0.15 * k), my - 0.05 + 0.08 * (k % 2), 0.035, shade(s['head'], 0.5)))
    else:
        mz = [ellipse(mx, my - 0.05, 0.58 if g['sep'] > 1.2 else 0.48, 0.38, s['muzzle'])]
    if mz:
        parts['muzzle'] = Part('head', (mx - 1.0, my - 0.8, mx + 1.0, my + 0.7), mz)
    if kind not in ('pig', 'penguin', 'frog'):
        nr = 0.2 if kind != 'shepherd' else 0.22
        parts['nose'] = Part('head', (mx - 0.4, my - 0.2, mx + 0.4, my + 0.45),
                             [ellipse(mx, my + 0.12, nr * 1.25, nr * 0.85, s['nose'], shade(s['nose'], 0.6), 0.04),
                              ellipse(mx - 0.07, my + 0.18, 0.07, 0.04, '#ffffff', opacity=0.7)])
    if kind == 'frog':
        parts['nose'] = Part('head', (mx - 0.4, my - 0.2, mx + 0.4, my + 0.45),
                             [circle(mx - 0.12, my + 0.2, 0.04, s['nose']), circle(mx + 0.12, my + 0.2, 0.04, s['nose'])])
    ck = [ellipse(g['L'][0] - 0.15, g['ey'] - g['rw'] - 0.3, 0.24, 0.14, s['cheek'], opacity=0.65),
          ellipse(g['R'][0] + 0.15, g['ey'] - g['rw'] - 0.3, 0.24, 0.14, s['cheek'], opacity=0.65)]
    parts['cheeks'] = Part('head', (g['L'][0] - 0.5, g['ey'] - g['rw'] - 0.5, g['R'][0] + 0.5, g['ey'] - g['rw'] - 0.1), ck)
    return parts, g


# --- shared face pieces (eyes and mouths), drawn around (0, 0) and placed per skin by attachments
EYE_R = 0.4


def shared_faces():
    out = {}
    w = EYE_R + 0.08
    out['open'] = write_svg('dog/eye_open', (-w, -w, w, w), [
        circle(0, 0, EYE_R, '#ffffff', OUT, 0.06), circle(0.03, -0.02, EYE_R * 0.55, '#2a1f1f'),
        circle(0.12, 0.1, EYE_R * 0.18, '#ffffff')])
    out['closed'] = write_svg('dog/eye_closed', (-w, -w, w, w), [
        path('M %s 0 Q 0 %s %s 0' % (f(-EYE_R * 0.8), f(-EYE_R * 0.6), f(EYE_R * 0.8)), 'none', OUT, 0.1)])
    out['happy'] = write_svg('dog/eye_happy', (-w, -w, w, w), [
        path('M %s %s Q 0 %s %s %s' % (f(-EYE_R * 0.8), f(-0.1), f(EYE_R * 0.9), f(EYE_R * 0.8), f(-0.1)), 'none', OUT, 0.11)])
    out['x'] = write_svg('dog/eye_x', (-w, -w, w, w), [
        path('M -0.25 -0.25 L 0.25 0.25 M -0.25 0.25 L 0.25 -0.25', 'none', OUT, 0.11)])
    out['hurt_l'] = write_svg('dog/eye_hurt_l', (-w, -w, w, w), [
        path('M -0.25 0.22 L 0.2 0 L -0.25 -0.22', 'none', OUT, 0.11)])
    out['hurt_r'] = write_svg('dog/eye_hurt_r', (-w, -w, w, w), [
        path('M 0.25 0.22 L -0.2 0 L 0.25 -0.22', 'none', OUT, 0.11)])
    out['worried'] = write_svg('dog/eye_worried', (-w, -w, w, w), [
        circle(0, 0, EYE_R, '#ffffff', OUT, 0.06), circle(0, 0.05, EYE_R * 0.35, '#2a1f1f'),
        circle(0.06, 0.12, EYE_R * 0.12, '#ffffff')])
    m = {}
    m['smile'] = write_svg('dog/mouth_smile', (-0.45, -0.35, 0.45, 0.15), [
        path('M -0.32 0 Q -0.16 -0.22 0 -0.02 Q 0.16 -0.22 0.32 0', 'none', OUT, 0.08)])
    m['grin'] = write_svg('dog/mouth_grin', (-0.45, -0.55, 0.45, 0.15), [
        path('M -0.34 0 Q 0 -0.02 0.34 0 Q 0.3 -0.45 0 -0.46 Q -0.3 -0.45 -0.34 0 Z', '#8a2f35', OUT, 0.07),
        ellipse(0, -0.33, 0.17, 0.1, '#ff8fa0')])
    m['open'] = write_svg('dog/mouth_open', (-0.35, -0.45, 0.35, 0.2), [
        ellipse(0, -0.13, 0.2, 0.25, '#8a2f35', OUT, 0.07), ellipse(0, -0.26, 0.12, 0.07, '#ff8fa0')])
    m['sad'] = write_svg('dog/mouth_sad', (-0.45, -0.3, 0.45, 0.2), [
        path('M -0.3 -0.15 Q 0 0.12 0.3 -0.15', 'none', OUT, 0.08)])
    m['tongue'] = write_svg('dog/mouth_tongue', (-0.45, -0.6, 0.45, 0.15), [
        path('M -0.3 0 Q 0 -0.12 0.3 0', 'none', OUT, 0.08),
        path('M 0.02 -0.06 Q 0.02 -0.45 0.17 -0.45 Q 0.3 -0.45 0.28 -0.06 Z', '#ff8fa0', OUT, 0.05)])
    fx = {}
    fx['sweat'] = write_svg('dog/fx_sweat', (-0.25, -0.35, 0.25, 0.35), [
        path('M 0 0.3 Q 0.22 -0.05 0.15 -0.15 Q 0 -0.32 -0.15 -0.15 Q -0.22 -0.05 0 0.3 Z', '#8fd4ff', '#3f8fc8', 0.04)])
    fx['star'] = write_svg('dog/fx_star', (-0.35, -0.35, 0.35, 0.35), [
        poly([(math.cos(math.pi / 2 + i * math.pi / 5) * (0.3 if i % 2 == 0 else 0.13),
               math.sin(math.pi / 2 + i * math.pi / 5) * (0.3 if i % 2 == 0 else 0.13)) for i in range(10)],
             '#ffd84a', '#d89a1a', 0.04)])
    fx['puff'] = write_svg('dog/fx_puff', (-0.7, -0.6, 0.7, 0.6), [
        circle(-0.3, -0.1, 0.35, '#d8d8dc', '#9a9aa4', 0.05), circle(0.25, -0.12, 0.38, '#d8d8dc', '#9a9aa4', 0.05),
        circle(0, 0.18, 0.38, '#e6e6ea', '#9a9aa4', 0.05), circle(0, -0.05, 0.32, '#e6e6ea')])
    fx['bubble'] = write_svg('dog/fx_bubble', (-0.3, -0.3, 0.3, 0.3), [
        circle(0, 0, 0.24, '#8fe0ff', '#3f8fc8', 0.04, opacity=0.8), circle(0.07, 0.08, 0.06, '#ffffff')])
    return out, m, fx


def eye_sprites(n, g):
    """The per-skin eye hole (both eye whites around the hole's origin) and pupil sprites."""
    s = SKINS[n]
    rw, (mrx, mry), (mlx, mly) = g['rw'], g['mr'], g['ml']
    xs = [mrx, mlx]
    w = max(abs(x) for x in xs) + rw + 0.08
    h = rw + 0.1
    iris = s.get('iris')
    whites = [circle(mrx, mry, rw, iris or '#ffffff', OUT, 0.06), circle(mlx, mly, rw, iris or '#ffffff', OUT, 0.06)]
    hole = write_svg('dog/eyehole_%d' % n, (-w, -h - 0.06, w, h + 0.06), whites)
    pr = max(0.12, rw - g['limit'] - 0.12)
    if s['kind'] == 'cat':
        pup = [ellipse(0, 0, pr * 0.5, pr, '#1d1818'), circle(pr * 0.2, pr * 0.45, pr * 0.22, '#ffffff')]
    else:
        pup = [circle(0, 0, pr, '#2a1f1f'), circle(pr * 0.35, pr * 0.35, pr * 0.3, '#ffffff')]
    pupil = write_svg('dog/pupil_%d' % n, (-pr - 0.02, -pr - 0.02, pr + 0.02, pr + 0.02), pup)
    return hole, pupil, pr


def build():
    eyes, mouths, fx = shared_faces()
    rig_skins = {}
    catalogue = []
    faces = {}
    for n in range(1, 15):
        parts, g = dog_parts(n)
        att = {}
        for slot, part in parts.items():
            att[slot] = {slot: part.attachment('dog/%s_%d' % (slot, n))}
        hb = BONE_POS['head']
        sc = g['rw'] / EYE_R
        for side, e in (('l', g['L']), ('r', g['R'])):
            entries = {}
            for state in ('open', 'closed', 'happy', 'x', 'worried'):
                a = dict(eyes[state])
                a.update(x=round(e[0] - hb[0], 3), y=round(e[1] - hb[1], 3), scaleX=round(sc, 3), scaleY=round(sc, 3))
                entries[state] = a
            a = dict(eyes['hurt_' + side])
            a.update(x=round(e[0] - hb[0], 3), y=round(e[1] - hb[1], 3), scaleX=round(sc, 3), scaleY=round(sc, 3))
            entries['hurt'] = a
            att['eye_' + side] = entries
        mx, my = g['ex'] - hb[0], g['ey'] - g['rw'] - 0.72 - hb[1]
        if SKINS[n]['kind'] == 'penguin':
            my -= 0.12
        if SKINS[n]['kind'] == 'frog':
            my += 0.15
        att['mouth'] = {k: dict(v, x=round(mx, 3), y=round(my, 3)) for k, v in mouths.items()}
        rig_skins[str(n)] = {'attachments': att}
        hole, pupil, pr = eye_sprites(n, g)
        # The whole dog in its set-up pose: the face / hit-box sprite and the shop icon of this skin.
        order = [sl for sl in SLOTS if sl in parts]
        els = []
        for sl in order:
            if sl in ('mouth',):
                continue
            els.append(group(parts[sl].elements))
            if sl == 'nose' or (sl == 'muzzle' and 'nose' not in parts):
                pass
        for side, e in (('l', g['L']), ('r', g['R'])):
            els.append(group([circle(0, 0, EYE_R, '#ffffff', OUT, 0.06), circle(0.03, -0.02, EYE_R * 0.55, '#2a1f1f'),
                              circle(0.12, 0.1, EYE_R * 0.18, '#ffffff')], e[0], e[1]))
        els.append(group(['<g transform="scale(%s)">' % f(1) + path('M -0.32 0 Q -0.16 -0.22 0 -0.02 Q 0.16 -0.22 0.32 0', 'none', OUT, 0.08) + '</g>'],
                         g['ex'], g['ey'] - g['rw'] - 0.72 + (0.15 if SKINS[n]['kind'] == 'frog' else 0)))
        top = g['hcy'] + g['hry'] + (2.4 if SKINS[n]['kind'] == 'bunny' else 1.3)
        face = write_svg('dog/face_%d' % n, (-2.3, 0, 2.3, max(6.2, top)), els)
        faces[n] = face
        catalogue.append((n, g, hole, pupil, pr, face))
    slots = []
    for sl in SLOTS:
        d = {'name': sl, 'bone': SLOT_BONE[sl]}
        if sl in ('eye_l', 'eye_r'):
            d['attachment'] = 'open'
        elif sl == 'mouth':
            d['attachment'] = 'smile'
        elif not sl.startswith('fx'):
            d['attachment'] = sl
        slots.append(d)
    fxatt = {}
    for i, sl in enumerate(('fx1', 'fx2', 'fx3')):
        fxatt[sl] = {k: dict(v) for k, v in fx.items()}
    base = {'bones': BONES, 'slots': slots, 'skins': dict({'default': {'attachments': fxatt}}, **rig_skins)}
    return base, catalogue


# --- animations ---------------------------------------------------------------------------------------
def eyes_key(t, state):
    return {'eye_l': [key(t, name=state)], 'eye_r': [key(t, name=state)]}


def slot_keys(spec):
    """spec: slot -> list of (time, attachment or None)."""
    return {sl: {'attachment': [key(t, name=a) for t, a in ks]} for sl, ks in spec.items()}


def blink(at, extra=None):
    ks = [(0, 'open'), (at, 'closed'), (at + 0.12, 'open')]
    d = {'eye_l': ks, 'eye_r': ks}
    if extra:
        d.update(extra)
    return d


def rot(*pairs, curve='smooth'):
    return [key(t, value=v, curve=curve) for t, v in pairs]


def tr(*triples, curve='smooth'):
    return [key(t, x=x, y=y, curve=curve) for t, x, y in triples]


def dog_animations():
    A = {}
    A['idle 1'] = {'duration': 2.4, 'bones': {
        'body': {'scale': [key(0, x=1, y=1, curve='smooth'), key(1.2, x=1.02, y=0.97, curve='smooth'), key(2.4, x=1, y=1)]},
        'head': {'rotate': rot((0, 0), (1.2, 3), (2.4, 0))},
        'tail': {'rotate': rot((0, 0), (0.3, 20), (0.6, 0), (0.9, 20), (1.2, 0), (2.4, 0))}},
        'slots': slot_keys(blink(1.9))}
    A['idle 2'] = {'duration': 2.0, 'bones': {
        'head': {'rotate': rot((0, 0), (0.5, 10), (1.5, 10), (2.0, 0))},
        'ear_l': {'rotate': rot((0, 0), (0.5, 12), (0.7, 4), (0.9, 12), (2.0, 0))},
        'ear_r': {'rotate': rot((0, 0), (0.5, -10), (2.0, 0))},
        'tail': {'rotate': rot((0, 0), (0.25, 25), (0.5, 0), (0.75, 25), (1.0, 0), (1.25, 25), (1.5, 0))}},
        'slots': slot_keys(blink(1.6, {'mouth': [(0, 'smile')]}))}
    A['idle 3'] = {'duration': 3.0, 'bones': {
        'head': {'rotate': rot((0, 0), (0.6, -7), (1.4, -7), (1.8, 7), (2.6, 7), (3.0, 0)),
                 'translate': tr((0, 0, 0), (0.6, -0.08, 0), (1.8, 0.08, 0), (3.0, 0, 0))}},
        'slots': slot_keys(blink(1.6))}
    A['idle 4'] = {'duration': 1.2, 'bones': {
        'root': {'translate': tr((0, 0, 0), (0.3, 0, 0.35), (0.6, 0, 0), (1.2, 0, 0)),
                 'scale': [key(0, x=1, y=1, curve='smooth'), key(0.6, x=1.06, y=0.93, curve='smooth'), key(0.75, x=1, y=1)]},
        'paw_l': {'rotate': rot((0, 0), (0.3, -30), (0.6, 0))},
        'paw_r': {'rotate': rot((0, 0), (0.3, 30), (0.6, 0))}},
        'slots': slot_keys({'eye_l': [(0, 'happy')], 'eye_r': [(0, 'happy')], 'mouth': [(0, 'grin')]})}
    A['idle 5'] = {'duration': 3.0, 'bones': {
        'head': {'rotate': rot((0, 0), (0.8, -4), (1.8, -4), (2.4, 0)),
                 'scale': [key(0, x=1, y=1, curve='smooth'), key(0.8, x=1, y=1.05, curve='smooth'), key(1.8, x=1, y=1.05, curve='smooth'), key(2.4, x=1, y=1)]},
        'paw_l': {'rotate': rot((0, 0), (0.8, -60), (1.8, -60), (2.4, 0))}},
        'slots': slot_keys({'eye_l': [(0, 'open'), (0.6, 'closed'), (2.1, 'open')],
                            'eye_r': [(0, 'open'), (0.6, 'closed'), (2.1, 'open')],
                            'mouth': [(0, 'smile'), (0.7, 'open'), (1.9, 'smile')]})}
    A['Hurt 1'] = {'duration': 0.3, 'bones': {
        'head': {'rotate': rot((0, 0), (0.06, -10), (0.12, 8), (0.18, -6), (0.24, 4), (0.3, 0), curve='linear')},
        'body': {'scale': [key(0, x=1, y=1), key(0.08, x=1.08, y=0.9, curve='smooth'), key(0.3, x=1, y=1)]}},
        'slots': slot_keys({'eye_l': [(0, 'hurt')], 'eye_r': [(0, 'hurt')], 'mouth': [(0, 'open')],
                            'fx1': [(0, 'star')], 'fx2': [(0, 'sweat')]}),
        }
    A['Hurt 1']['bones']['fx'] = {'translate': tr((0, -1.3, 1.6), (0.3, -1.5, 2.0))}
    A['Hurt 2'] = {'duration': 0.5, 'bones': {
        'root': {'rotate': rot((0, 0), (0.2, 8), (0.5, 6))},
        'head': {'rotate': rot((0, 0), (0.2, -12), (0.5, -10)), 'translate': tr((0, 0, 0), (0.2, 0, -0.15))},
        'body': {'scale': [key(0, x=1, y=1), key(0.2, x=1.06, y=0.92, curve='smooth'), key(0.5, x=1.04, y=0.95)]},
        'ear_l': {'rotate': rot((0, 0), (0.3, 25))}, 'ear_r': {'rotate': rot((0, 0), (0.3, -25))}},
        'slots': slot_keys({'eye_l': [(0, 'x')], 'eye_r': [(0, 'x')], 'mouth': [(0, 'sad')], 'fx1': [(0, 'star')],
                            'fx2': [(0, 'star')]})}
    A['Hurt 2']['bones']['fx'] = {'rotate': rot((0, 0), (0.5, 90), curve='linear'), 'translate': tr((0, -0.4, 2.2), (0.5, -0.4, 2.2))}
    A['Die'] = {'duration': 0.6, 'bones': {
        'root': {'rotate': rot((0, 0), (0.35, 12), (0.6, 10))},
        'head': {'rotate': rot((0, 0), (0.35, -18), (0.6, -16)), 'translate': tr((0, 0, 0), (0.35, 0, -0.25))},
        'body': {'scale': [key(0, x=1, y=1), key(0.35, x=1.05, y=0.9, curve='smooth'), key(0.6, x=1.05, y=0.92)]},
        'ear_l': {'rotate': rot((0, 0), (0.4, 30))}, 'ear_r': {'rotate': rot((0, 0), (0.4, -30))},
        'paw_l': {'rotate': rot((0, 0), (0.4, -20))}, 'paw_r': {'rotate': rot((0, 0), (0.4, 20))},
        'tail': {'rotate': rot((0, 0), (0.4, -40))}},
        'slots': {**slot_keys({'eye_l': [(0, 'x')], 'eye_r': [(0, 'x')], 'mouth': [(0, 'tongue')]})}}
    A['Win'] = {'duration': 0.8, 'bones': {
        'root': {'translate': tr((0, 0, 0), (0.2, 0, 0.6), (0.4, 0, 0), (0.8, 0, 0)),
                 'scale': [key(0, x=1, y=1, curve='smooth'), key(0.4, x=1.08, y=0.92, curve='smooth'), key(0.55, x=1, y=1)]},
        'paw_l': {'rotate': rot((0, 0), (0.2, -140), (0.4, -120), (0.8, 0))},
        'paw_r': {'rotate': rot((0, 0), (0.2, 140), (0.4, 120), (0.8, 0))},
        'tail': {'rotate': rot((0, 0), (0.1, 30), (0.2, 0), (0.3, 30), (0.4, 0), (0.5, 30), (0.6, 0))},
        'fx': {'translate': tr((0, -1.6, 2.0), (0.4, -1.7, 2.4), (0.8, -1.6, 2.0)),
               'scale': [key(0, x=1, y=1, curve='smooth'), key(0.4, x=1.3, y=1.3, curve='smooth'), key(0.8, x=1, y=1)]}},
        'slots': slot_keys({'eye_l': [(0, 'happy')], 'eye_r': [(0, 'happy')], 'mouth': [(0, 'grin')],
                            'fx1': [(0, 'star')]}),
        'events': [{'time': 0.2, 'name': 'StartSound'}]}
    A['Drown'] = {'duration': 1.0, 'bones': {
        'root': {'translate': tr((0, 0, 0), (0.5, 0, -0.2), (1.0, 0, 0))},
        'head': {'rotate': rot((0, 0), (0.5, 6), (1.0, 0))},
        'paw_l': {'rotate': rot((0, -20), (0.25, -80), (0.5, -20), (0.75, -80), (1.0, -20))},
        'paw_r': {'rotate': rot((0, 20), (0.25, 80), (0.5, 20), (0.75, 80), (1.0, 20))},
        'fx': {'translate': tr((0, 1.3, 1.7), (1.0, 1.5, 3.2), curve='linear'),
               'scale': [key(0, x=0.6, y=0.6), key(1.0, x=1.2, y=1.2)]}},
        'slots': {**slot_keys({'eye_l': [(0, 'worried')], 'eye_r': [(0, 'worried')], 'mouth': [(0, 'open')],
                               'fx1': [(0, 'bubble')], 'fx2': [(0, 'sweat')]}),
                  }}
    A['Drown']['slots']['fx1']['color'] = [key(0, color='#ffffffff'), key(1.0, color='#ffffff00')]
    return A


def alert_animations():
    A = {}
    for n in range(1, 15):
        A[str(n)] = {'duration': 0.6, 'skin': str(n), 'bones': {
            'body': {'scale': [key(0, x=1, y=1, curve='smooth'), key(0.3, x=0.98, y=1.03, curve='smooth'), key(0.6, x=1, y=1)]},
            'paw_l': {'rotate': rot((0, -25), (0.3, -35), (0.6, -25))},
            'paw_r': {'rotate': rot((0, 25), (0.3, 35), (0.6, 25))},
            'ear_l': {'rotate': rot((0, 6))}, 'ear_r': {'rotate': rot((0, -6))},
            'tail': {'rotate': rot((0, -20), (0.15, -28), (0.3, -20), (0.45, -28), (0.6, -20))},
            'fx': {'translate': tr((0, 1.5, 1.9), (0.6, 1.5, 1.7))}},
            'slots': {'eye_l': {'attachment': [key(0, name=None)]}, 'eye_r': {'attachment': [key(0, name=None)]},
                      'mouth': {'attachment': [key(0, name='open')]}, 'fx1': {'attachment': [key(0, name='sweat')]}}}
    return A


def bomb_animations():
    A = {}
    soot = '#4a4448ff'
    for n, name in enumerate(BOMB_NAMES, start=1):
        colour_slots = ['tail', 'ear_l', 'ear_r', 'body', 'belly', 'foot_l', 'foot_r', 'head', 'marks', 'muzzle',
                        'nose', 'earf_l', 'earf_r', 'paw_l', 'paw_r', 'cheeks']
        slots = {sl: {'color': [key(0, color='#ffffffff', curve='smooth'), key(0.15, color=soot)]} for sl in colour_slots}
        slots['eye_l'] = {'attachment': [key(0, name='x')]}
        slots['eye_r'] = {'attachment': [key(0, name='x')]}
        slots['mouth'] = {'attachment': [key(0, name='open')]}
        for i, sl in enumerate(('fx1', 'fx2', 'fx3')):
            slots[sl] = {'attachment': [key(0, name='puff')],
                         'color': [key(0, color='#ffffffff'), key(0.5 + 0.2 * i, color='#ffffffff', curve='smooth'), key(1.2, color='#ffffff00')]}
        A[name] = {'duration': 1.2, 'skin': str(n), 'bones': {
            'root': {'scale': [key(0, x=1, y=1), key(0.1, x=1.15, y=0.85, curve='smooth'), key(0.3, x=1, y=1)]},
            'ear_l': {'rotate': rot((0, 0), (0.15, -30))}, 'ear_r': {'rotate': rot((0, 0), (0.15, 30))},
            'paw_l': {'rotate': rot((0, 0), (0.15, -100))}, 'paw_r': {'rotate': rot((0, 0), (0.15, 100))},
            'fx': {'translate': tr((0, 0, 1.0), (1.2, 0, 3.6)),
                   'scale': [key(0, x=1, y=1), key(1.2, x=2.2, y=2.2, curve='smooth')]}}, 'slots': slots}
    return A


def poison_rig():
    cloud = '#9be04a'
    ink = '#5a9a2a'
    puffs = []
    for i, (x, y, r) in enumerate([(-0.9, 1.0, 0.8), (0.8, 1.1, 0.85), (0, 1.9, 1.0), (-0.5, 2.9, 0.7), (0.6, 2.8, 0.75), (0, 0.5, 0.7)]):
        puffs.append(write_svg('dog/poison_puff_%d' % (i + 1), (-r - 0.1, -r - 0.1, r + 0.1, r + 0.1), [
            circle(0, 0, r, cloud, ink, 0.08, opacity=0.92), circle(-r * 0.3, r * 0.3, r * 0.25, '#d6ff9a', opacity=0.8)]))
        puffs[-1].update(x=0, y=0)
    bub = write_svg('dog/poison_bubble', (-0.25, -0.25, 0.25, 0.25), [circle(0, 0, 0.2, '#c6ff6a', ink, 0.04), circle(0.06, 0.06, 0.05, '#ffffff')])
    bub.update(x=0, y=0)
    bones = [{'name': 'root'}]
    slots = []
    atts = {}
    pos = [(-0.9, 1.0), (0.8, 1.1), (0, 1.9), (-0.5, 2.9), (0.6, 2.8), (0, 0.5)]
    for i, (x, y) in enumerate(pos):
        bones.append({'name': 'puff%d' % (i + 1), 'parent': 'root', 'x': x, 'y': y})
        slots.append({'name': 'puff%d' % (i + 1), 'bone': 'puff%d' % (i + 1), 'attachment': 'puff'})
        atts['puff%d' % (i + 1)] = {'puff': puffs[i]}
    for i, x in enumerate((-0.6, 0.3, 0.9)):
        bones.append({'name': 'bubble%d' % (i + 1), 'parent': 'root', 'x': x, 'y': 2.0})
        slots.append({'name': 'bubble%d' % (i + 1), 'bone': 'bubble%d' % (i + 1), 'attachment': 'bubble'})
        atts['bubble%d' % (i + 1)] = {'bubble': bub}
    anim = {'duration': 2.0, 'bones': {}, 'slots': {}}
    for i in range(6):
        d = 0.08 * i
        anim['bones']['puff%d' % (i + 1)] = {
            'scale': [key(0, x=0.2, y=0.2, curve='smooth'), key(0.35 + d, x=1.1, y=1.1, curve='smooth'), key(2.0, x=1.25, y=1.3)],
            'translate': tr((0, 0, -0.5), (0.4 + d, 0, 0), (2.0, 0, 0.5))}
    for i in range(3):
        anim['bones']['bubble%d' % (i + 1)] = {'translate': tr((0, 0, 0), (0.6 + 0.3 * i, 0, 1.5 + 0.3 * i), (2.0, 0.2, 2.6), curve='linear')}
        anim['slots']['bubble%d' % (i + 1)] = {'color': [key(0, color='#ffffff00'), key(0.3 + 0.2 * i, color='#ffffffff'), key(2.0, color='#ffffff00')]}
    return {'name': 'dog_poison', 'bones': bones, 'slots': slots, 'skins': {'default': {'attachments': atts}},
            'animations': {'Smoke': anim}}


def main():
    base, catalogue = build()
    dog = dict(name='dog', **copy.deepcopy(base), animations=dog_animations())
    write_rig('dog', dog)
    alert = dict(name='dog_alert', **copy.deepcopy(base), animations=alert_animations())
    write_rig('dog_alert', alert)
    bomb = dict(name='dog_bomb', **copy.deepcopy(base), animations=bomb_animations())
    write_rig('dog_bomb', bomb)
    write_rig('dog_poison', poison_rig())
    lines = []
    for n, g, hole, pupil, pr, face in catalogue:
        lines.append('| %d | %s | dog/face_%d %.2f × %.2f | dog/eyehole_%d %.2f × %.2f | dog/pupil_%d %.2f | (%.2f, %.2f) / (%.2f, %.2f) |' % (
            n, SKINS[n]['kind'], n, face['width'], face['height'], n, hole['width'], hole['height'], n, pr * 2 + 0.04,
            g['R'][0], g['R'][1], g['L'][0], g['L'][1]))
    with open(os.path.join(ART, 'tools', 'dog_catalogue.txt'), 'w') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
