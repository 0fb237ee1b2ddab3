"""The layouts of the show scene and of the screenshot panel, in the pack's JSON layout
format (docs/layout-format.md), written with the face pack's writer.

The bride and the cake are the dress pack's own nodes (dress_layouts.bride_node and
cake_node), so that the show scene rebuilds the look into the same targets; the grooms
are the groom selection scene's pictures."""


import bride as B
import dress_layouts as DL
import grooms as G
import show_art as A
from layouts import DESIGN, point, sprite, write_layout_files  # the face pack's layout writer

# ---- the show scene --------------------------------------------------------------------------

# Where the photo reset puts the couple, at scale 0.9: the bride's anchor is on her
# centre line at her eyes (as in the dress-up scene), the groom's likewise at his.
BRIDE_AT = (355.95, 807.86)
GROOM_AT = (630.68, 859.53)
COUPLE_SCALE = 0.9

GROOM_EYES_Y = 266  # bride units, y down (grooms.py draws his eyes there)


def groom_anchor():
    x, y, w, h = G.BOX
    return [round((B.AXIS - x) / w, 5), round((y + h - GROOM_EYES_Y) / h, 5)]


def grooms():
    """"boy": one child per groom type, named and tagged by the type, all in one place;
    the scene shows the one of the chosen type."""
    children = []
    for n in (1, 2):
        node = sprite(str(n), 'wc_5/wc_boy%d.png' % n, DL.GROOM_SIZE, list(GROOM_AT), tag=n,
                      anchor=groom_anchor(), scale=COUPLE_SCALE)
        if n != 1:
            node['visible'] = False
        children.append(node)
    return {'name': 'boy', 'children': children}


CAKE_SCALE = 0.5
STAND_AT = (135, 80)
STAND_SIZE = [480, 260]


def cake_at():
    """The cake on its stand as in the cake scene, both at CAKE_SCALE."""
    dx = DL.CAKE_AT[0] - DL.STAND_AT[0]
    dy = DL.CAKE_AT[1] - DL.STAND_AT[1]
    return point(STAND_AT[0] + dx * CAKE_SCALE, STAND_AT[1] + dy * CAKE_SCALE)


SWITCH_AT = (92, 520)


def show():
    stand = sprite('wc_taizi', DL.D + 'wc_taizi.png', STAND_SIZE, list(STAND_AT), scale=CAKE_SCALE)
    switches = {'name': 'ui', 'children': [
        sprite('dangao1', A.UI + 'wc_dangao1.png', [110, 110], list(SWITCH_AT)),
        sprite('dangao2', A.UI + 'wc_dangao2.png', [110, 110], list(SWITCH_AT))]}
    return {'name': 'show', 'size': DESIGN, 'children': [
        grooms(),
        DL.bride_node(list(BRIDE_AT), COUPLE_SCALE),
        stand,
        DL.cake_node(cake_at(), CAKE_SCALE),
        switches]}


def frame():
    return {'name': 'xiangkuang', 'size': DESIGN, 'children': [sprite('kuang', A.W6 + 'wc_xiangkuang.png', DESIGN, [384, 512])]}


# The tape: "Panel" holds the tape and its knob "jiaodai", whose y runs from KNOB_LOW to
# KNOB_HIGH in the panel's own space and starts at KNOB_START (the middle).
KNOB_LOW, KNOB_HIGH, KNOB_START = 3.45, 148.81, 76.13
PANEL_SIZE = [80, 152.26]
PANEL_AT = (636, 330)
PANEL_SCALE = 1.5


def tool_bar():
    cx = PANEL_SIZE[0] / 2
    panel = {'kind': 'Panel', 'name': 'Panel', 'size': PANEL_SIZE, 'position': list(PANEL_AT), 'scale': PANEL_SCALE,
             'children': [sprite('tiao', A.UI + 'wc_jiaodai_bg.png', [60, A.TAPE_LENGTH], point(cx, KNOB_START)),
                          sprite('jiaodai', A.UI + 'wc_jiaodai.png', [80, 44], point(cx, KNOB_START))]}
    return {'name': 'show_ui', 'size': DESIGN, 'children': [
        sprite('jujiao', A.UI + 'wc_jujiao.png', [360, 300], [490, 800]),
        panel,
        sprite('jiantou', A.UI + 'wc_jiantou.png', [64, 170], [600, 444]),
        sprite('paizhao', A.UI + 'wc_paizhao.png', [150, 150], [384, 110]),
        sprite('xiangji', A.UI + 'wc_xiangji.png', [140, 120], [684, 96])]}


# ---- the screenshot panel (680 x 1024) -----------------------------------------------------------

PANEL_DESIGN = [680, 1024]
# The picture area: the window's shape (680 : 1024) at 0.7, so a capture of any window
# fitted into it keeps its proportions once the panel is stretched to that window.
CORE_SIZE = [476, 716.8]
CORE_AT = (340, 560)


def print_screen():
    w, h = A.CARD
    return {'name': 'printscreen', 'size': PANEL_DESIGN, 'children': [
        sprite('kuang', A.PS + 'printscreen_kuang.png', [w, h + 60], point(CORE_AT[0], CORE_AT[1] + 30)),
        {'name': 'core', 'size': CORE_SIZE, 'anchor': [0.5, 0.5], 'position': list(CORE_AT)},
        {'name': 'png', 'size': CORE_SIZE, 'anchor': [0.5, 0.5], 'position': list(CORE_AT)},
        sprite('photo', A.PS + 'printscreen_photo.png', [130, 130], [230, 84]),
        sprite('email', A.PS + 'printscreen_email.png', [130, 130], [450, 84]),
        sprite('close', A.PS + 'printscreen_close.png', [96, 96], [620, 970])]}


LAYOUTS = {
    'common/6_bj.csb': ("The show scene's background (768 x 1024, scaled to cover the window): the wedding stage\n"
                        "in the garden, a flower arch behind the couple.",
                        DESIGN, lambda: DL.background('show_bj', A.W6 + 'wc_bj/wc_bj.png')),
    'common/6.csb': ("The show scene (768 x 1024, fitted into the window): the groom \"boy\" -> \"1\" (tag 1) and \"2\"\n"
                     "(tag 2), both where the photo reset puts him (only the chosen type is shown); the bride \"girl\"\n"
                     "with the dress-up scene's layers; the stand \"wc_taizi\" and the cake \"dangao\" -> \"dangao\" with\n"
                     "the cake scene's layers, in front at the lower left; \"ui\" -> \"dangao1\" (hide the cake) and\n"
                     "\"dangao2\" (show it) in one place.",
                     DESIGN, show),
    'common/xiangkuang.csb': ("The photo frame of the photo mode (768 x 1024, scaled to cover the window): a border\n"
                              "round the screen, clear in the middle.",
                              DESIGN, frame),
    'common/6_ui.csb': ("The show scene's controls (768 x 1024, at the bottom edge): the focus mark \"jujiao\", the\n"
                        "tape \"Panel\" (80 x 152.26 at scale 1.5) with its knob \"jiaodai\" (its y runs 3.45 .. 148.81,\n"
                        "from 76.13), the arrow hint \"jiantou\", the shutter \"paizhao\" and the camera \"xiangji\".",
                        DESIGN, tool_bar),
    'printscreen/printscreen.csb': ("The screenshot panel (680 x 1024, centred, stretched to the window): the photo card\n"
                                    "\"kuang\", the picture area \"core\" and the slot \"png\" over it (476 x 716.8, the\n"
                                    "window's shape), and the buttons \"photo\" (save to the gallery), \"email\" and \"close\".",
                                    PANEL_DESIGN, print_screen),
}


def write_layouts(folder):
    entries = [(name, comment, design, build) for name, (comment, design, build) in LAYOUTS.items()]
    return write_layout_files(folder, entries, 'tools/showpack/show_pack.py')
