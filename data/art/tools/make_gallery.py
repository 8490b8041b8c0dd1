"""Writes data/scenes/Gallery.json: every skin's dog in idle, alert faces, bees, hives, hazards, the UI kit.
Run after the other generators: python3 data/art/tools/make_gallery.py"""
import json
import os

from art_common import ART

SCENES = os.path.normpath(os.path.join(ART, '..', 'scenes'))
objects = []
DOG_SCALE = 0.3

# The layout tables the dog uses per skin (eye hole, right and left pupil rest points, rig position).
from make_dog import LAYOUT


def obj(name, pos, comps, scale=None, children=None, rot=0):
    o = {'name': name, 'position': [round(pos[0], 3), round(pos[1], 3), 0]}
    if rot:
        o['rotation'] = rot
    if scale is not None:
        o['scale'] = [scale, scale, 1] if not isinstance(scale, list) else scale
    o['components'] = comps
    if children:
        o['children'] = children
    return o


def rig(asset, anim, order=0, loop=True):
    return {'type': 'SkeletonAnimation', 'skeletonDataAsset': asset, 'AnimationName': anim, 'loop': loop,
            'sortingOrder': order}


def sprite(name, order=0, size=None, mask=0):
    c = {'type': 'SpriteRenderer', 'sprite': name, 'sortingOrder': order}
    if size:
        c['size'] = size
    if mask:
        c['maskInteraction'] = mask
    return c


def label(text, pos, size=0.32):
    objects.append(obj('Label ' + text, pos, [{'type': 'TextMesh', 'text': text, 'fontSize': size,
                                                'color': '#3a2a2aff', 'sortingOrder': 20}]))


def dog(n, pos, asset=None, anim='idle 1', alert=False):
    """A dog laid out as the dog template does: rig at its per-skin position inside a scaled root."""
    hole, mr, ml, rigpos = LAYOUT[n]
    children = [obj('Rig', rigpos, [rig(asset or 'dog:%d' % n, anim, 3)])]
    if alert:
        children.append(obj('EyeHole', hole, [sprite('dog/eyehole_%d' % n, 4), {'type': 'SpriteMask',
                                                                              'sprite': 'dog/eyehole_%d' % n}],
                            children=[obj('EyeR', mr, [sprite('dog/pupil_%d' % n, 5, mask=1)]),
                                      obj('EyeL', (ml[0] + 0.06, ml[1] - 0.04), [sprite('dog/pupil_%d' % n, 5, mask=1)])]))
    objects.append(obj('Dog %d' % n, pos, [], DOG_SCALE, children))


def main():
    objects.append(obj('Main Camera', (0, 0), [{'type': 'Camera', 'orthographicSize': 10,
                                               'backgroundColor': '#bfe8ffff'}]))
    objects[-1]['tag'] = 'MainCamera'
    objects.append(obj('Background', (0, 0), [sprite('scenery/background', -100, [11.25, 20])]))
    # Two rows of seven dogs in idle.
    for i in range(14):
        row, col = divmod(i, 7)
        dog(i + 1, (-4.65 + col * 1.55, 7.0 - row * 2.45))
    label('skins 1-14: idle', (0, 9.4))
    # Alert faces of three skins, the bomb and poison deaths.
    for k, n in enumerate((1, 8, 12)):
        dog(n, (-4.65 + k * 1.55, 2.1), asset='dog_alert', anim=str(n), alert=True)
    label('alert 1, 8, 12', (-3.1, 0.9), 0.28)
    objects.append(obj('Bomb death', (0.9, 2.1 - 0.65), [rig('dog_bomb', 'black dog', 3)], DOG_SCALE))
    objects.append(obj('Poison death', (2.45, 2.1 - 0.65), [rig('dog_poison', 'Smoke', 3)], DOG_SCALE))
    objects.append(obj('Win', (4.0, 2.1 - 0.65), [rig('dog:9', 'Win', 3)], DOG_SCALE))
    label('bomb, poison, win', (2.45, 0.9), 0.28)
    extra = os.path.join(os.path.dirname(__file__), 'gallery_extra.json')
    if os.path.exists(extra):
        with open(extra) as fh:
            objects.extend(json.load(fh))
    scene = {'settings': {'sortingLayers': ['Default']}, 'objects': objects}
    os.makedirs(SCENES, exist_ok=True)
    with open(os.path.join(SCENES, 'Gallery.json'), 'w') as out:
        json.dump(scene, out, indent=1, ensure_ascii=False)
        out.write('\n')


if __name__ == '__main__':
    main()
