"""The layouts of the dress-up, cake and groom scenes, in the pack's JSON layout format
(docs/layout-format.md), written with the face pack's writer.

The bride ("girl") and the cake ("dangao") are built by functions of their own, so that
another layout showing them (the show scene's) can take the same nodes: every layer's
node sits at the centre of the box its pictures were cut from (bride.py, cake.py)."""


import bride as B
import cake as C
import grooms as G
from layouts import DESIGN, point, sprite, write_layout_files  # the face pack's layout writer

# ---- the bride --------------------------------------------------------------------------

GX, GY, GW, GH = B.GIRL


def in_girl(bx, by):
    """A point of bride coordinates in the girl node's own space (y up, origin bottom left)."""
    return point(round((bx - GX) * B.K, 3), round((GY + GH - by) * B.K, 3))


def centre_of(box):
    x, y, w, h = box
    return in_girl(x + w / 2, y + h / 2)


def target(name, box, picture=None, at_origin=False):
    """A layer's node: K-scaled, at the centre of its box. A layer the scene fills at the
    target's origin has no size; the others have their box's size and a centred anchor."""
    x, y, w, h = box
    node = {'name': name}
    if not at_origin:
        node['size'] = [w, h]
        node['anchor'] = [0.5, 0.5]
    node['position'] = centre_of(box)
    node['scale'] = B.K
    if picture:
        where = [0, 0] if at_origin else point(w / 2, h / 2)
        node['children'] = [sprite(name, picture, [w, h], where)]
    return node


Z = 'wc_3/wc_zhuangban/'

# The layers under "girl", back to front, with what each shows before the scene fills it:
# (node, box, start picture or None, filled at the node's origin)
GIRL_LAYERS = [
    ('tousha', B.VEIL, None, False),
    ('toufa_hou', B.HAIR_BACK, Z + 'wc_toufahou2.png', True),
    ('shenti', B.BODY, 'wc_3/wc_lian/wc_shenti.png', False),
    ('neiyi', B.SLIP, 'wc_3/wc_lian/wc_neiyi.png', False),
    ('xiezi', B.SHOES, Z + 'wc_xiezi1.png', False),
    ('xiayi', B.SKIRT, None, False),
    ('yifu', B.DRESS, Z + 'wc_yifu1.png', True),
    ('shangyi', B.TOP, None, False),
    ('face', B.FACE, 'wc_3/wc_lian/wc_lian.png', False),
    ('xianglian', B.NECKLACE, None, False),
    ('shou', B.ARMS, 'wc_3/wc_lian/wc_shou.png', False),
    ('shouchi', B.BOUQUET, None, False),
    ('toufa', B.HAIR_FRONT, Z + 'wc_toufa2.png', True),
    ('erhuan', B.EARRINGS, None, False),
    ('toushi', B.ORNAMENT, None, False),
]


def bride_node(position, scale=1):
    """The bride, her anchor (centre line, eye height) at `position`."""
    ax, ay = B.ANCHOR
    children = []
    for name, box, picture, at_origin in GIRL_LAYERS:
        node = target(name, box, picture, at_origin)
        if name in ('shenti', 'neiyi', 'shou'):
            node = {'kind': 'Sprite', 'name': name, 'picture': picture, 'size': [box[2], box[3]],
                    'position': centre_of(box), 'scale': B.K}
        children.append(node)
    node = {'name': 'girl', 'size': point(round(GW * B.K, 3), round(GH * B.K, 3)),
            'anchor': [round((ax - GX) / GW, 5), round((GY + GH - ay) / GH, 5)], 'position': position}
    if scale != 1:
        node['scale'] = scale
    node['children'] = children
    return node


BRIDE_AT = (300, 781)   # the dress-up scene: left of the list, feet just above the bottom edge


def dress_up():
    return {'name': 'dress', 'size': DESIGN, 'children': [bride_node(list(BRIDE_AT))]}


# ---- the tool bars ------------------------------------------------------------------------

DRESS_PAGES = [['toufa', 'yifu', 'shangyi', 'xiayi', 'tousha'],
               ['xiezi', 'toushi', 'xianglian', 'erhuan', 'shouchi']]
CAKE_PAGE = ['dangao', 'naiyou', 'zhuangshi', 'hua']
BUTTON = 124
BUTTON_Y = 112


def bar(root, folder, pages, xs, extra=()):
    groups = []
    tag = 0
    for k, names in enumerate(pages, start=1):
        children = []
        for name, x in zip(names, xs):
            tag += 1
            children.append(sprite(name, '%s/wc_btn_%s.png' % (folder, name), [BUTTON, BUTTON], [x, BUTTON_Y], tag=tag))
        groups.append({'name': 'tool%d' % k, 'position': [(k - 1) * 768, 0], 'children': children})
    return {'name': root, 'size': DESIGN, 'children': [
        sprite('bg', folder + '/wc_bg.png', [768, 44], [384, 22]),
        {'name': 'tool', 'position': [0, 0], 'children': groups}] + list(extra)}


def dress_bar():
    return bar('dress_ui', 'wc_3/wc_ui', DRESS_PAGES, [84, 234, 384, 534, 684],
               [sprite('up', 'wc_3/wc_ui/wc_up.png', [100, 100], [640, 84])])


def cake_bar():
    return bar('dangao_ui', 'wc_4/wc_ui', [CAKE_PAGE], [96, 288, 480, 672])


# ---- the cake ----------------------------------------------------------------------------------

D = 'wc_4/wc_dangao/'
CAKE_LAYERS = [('dangao', D + 'wc_dangao1.png'), ('naiyou', None), ('zhuangshi', None), ('hua', None)]


def cake_node(position, scale=1):
    """The cake: "dangao" -> "dangao" -> its four layers, centred on `position`."""
    w, h = C.BOX[2], C.BOX[3]
    layers = []
    for name, picture in CAKE_LAYERS:
        node = {'name': name, 'size': [w, h], 'anchor': [0.5, 0.5], 'position': point(w / 2, h / 2)}
        if picture:
            node['children'] = [sprite(name, picture, [w, h], point(w / 2, h / 2))]
        layers.append(node)
    inner = {'name': 'dangao', 'size': [w, h], 'anchor': [0.5, 0.5], 'position': point(w / 2, h / 2), 'children': layers}
    outer = {'name': 'dangao', 'size': [w, h], 'anchor': [0.5, 0.5], 'position': position}
    if scale != 1:
        outer['scale'] = scale
    outer['children'] = [inner]
    return outer


CAKE_AT = (300, 622)     # the board sits on the stand's plate
STAND_AT = (300, 230)


def cake_scene():
    return {'name': 'dangao_scene', 'size': DESIGN, 'children': [
        sprite('wc_taizi', D + 'wc_taizi.png', [480, 260], list(STAND_AT)),
        cake_node(list(CAKE_AT))]}


# ---- the grooms ---------------------------------------------------------------------------------

GROOM_SIZE = [round(G.BOX[2] * B.K), round(G.BOX[3] * B.K)]
GROOMS_AT = [(200, 475), (568, 475)]


def grooms():
    return {'name': 'select_boy', 'size': DESIGN, 'children': [
        sprite('boy%d' % n, 'wc_5/wc_boy%d.png' % n, GROOM_SIZE, list(GROOMS_AT[n - 1]), tag=n) for n in (1, 2)]}


def background(root_name, picture):
    return {'name': root_name, 'size': DESIGN, 'children': [sprite('bj', picture, DESIGN, [384, 512])]}


LAYOUTS = {
    '3_bj.csb': ("The dress-up scene's background (768 x 1024, scaled to cover the window): the bridal boutique.",
                 lambda: background('dress_bj', 'wc_3/wc_bj/wc_bj.png')),
    '3.csb': ("The dress-up scene (768 x 1024, fitted into the window): the bride left of the item list.\n"
              "\"girl\" holds her layers back to front: veil, back hair, body, slip, shoes, skirt, dress, top,\n"
              "face, necklace, forearms, bouquet, front hair, earrings, hair ornament. Each layer's node sits\n"
              "at the centre of its pictures' box at the bride's scale; the scene fills it.",
              dress_up),
    '3_ui.csb': ("The dress-up bar (768 x 1024, at the bottom edge): the strip \"bg\", two pages \"tool1\" and\n"
                 "\"tool2\" under \"tool\", 768 apart, of five category buttons each (the shoes on page 2,\n"
                 "which slides down to show them), and the \"up\" button that brings page 2 back.",
                 dress_bar),
    '4_bj.csb': ("The cake scene's background (768 x 1024, scaled to cover the window): the pastry kitchen.",
                 lambda: background('dangao_bj', 'wc_4/wc_bj/wc_bj.png')),
    '4.csb': ("The cake scene (768 x 1024, fitted into the window): the stand \"wc_taizi\" and the cake\n"
              "\"dangao\" -> \"dangao\" -> its layers \"dangao\", \"naiyou\", \"zhuangshi\", \"hua\", one box each.",
              cake_scene),
    '4_ui.csb': ("The cake bar (768 x 1024, at the bottom edge): the strip \"bg\" and one page \"tool1\" of four\n"
                 "buttons under \"tool\".",
                 cake_bar),
    '5_bj.csb': ("The groom selection scene's background (768 x 1024, scaled to cover the window): the garden.",
                 lambda: background('select_boy_bj', 'wc_5/wc_bj/wc_bj.png')),
    '5.csb': ("The groom selection scene (768 x 1024, fitted into the window): the grooms \"boy1\" (tag 1)\n"
              "and \"boy2\" (tag 2), each tag the groom type it stands for.",
              grooms),
}


def write_layouts(folder):
    entries = [(name, comment, DESIGN, build) for name, (comment, build) in LAYOUTS.items()]
    return write_layout_files(folder, entries, 'tools/dresspack/dress_pack.py')
