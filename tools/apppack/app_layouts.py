"""The layouts of the promotion panels, in the pack's JSON layout format
(docs/layout-format.md), under the names the panels load. The panels are drawn for a
680 x 1024 window; the grid blocks are placed in the page's own units (the page
loads them unscaled), one row of five slots 241 units high."""

from layouts import write_layout_files  # the face pack's layout writer

DESIGN = [680, 1024]
ROW = 241            # one grid row
GRID_TOP = 580       # "gundong" -> "gengduo": where the grid's first row starts
GRID_X = [88, 214, 340, 466, 592]
SLOT_SIZE = [120, 120]
SLOT_GRAY = '#c8c8c8'  # filled slots turn white


def sprite(name, picture, size, position, **extra):
    node = {'kind': 'Sprite', 'name': name, 'picture': picture, 'size': size, 'position': position}
    node.update(extra)
    return node


def slot(name, position, scale, font=20, extra=()):
    """An icon slot: the frame over the placeholder, the name label under it."""
    children = [
        sprite('kong', 'apps/app_kong.png', SLOT_SIZE, [60, 60], depth=-2),
        {'kind': 'Text', 'name': 'name', 'text': '', 'fontSize': font, 'color': '#4a148c', 'align': 'center',
         'maxWidth': 150, 'position': [60, -18]},
    ] + list(extra)
    return dict(sprite(name, 'apps/app_kuang.png', SLOT_SIZE, position, scale=scale, color=SLOT_GRAY),
                children=children)


def close(position):
    return sprite('close', 'apps/apps_close.png', [72, 72], position)


def background():
    return {'name': 'apps_bj_shu', 'size': DESIGN, 'children': [
        sprite('bj', 'apps/apps_bj.png', DESIGN, [340, 512])]}


def page():
    xin = [slot('xin_%d' % i, [x, 770], 1.0) for i, x in enumerate([100, 260, 420, 580])]
    return {'name': 'apps_shu', 'size': DESIGN, 'children': [
        # The page's own cross; the close bar above the page carries the working one.
        close([52, 976]),
        {'name': 'gundong', 'children': [
            sprite('xin_title', 'apps/apps_xin_title.png', [640, 64], [340, 880]),
            {'name': 'xin', 'children': xin},
            sprite('gengduo_title', 'apps/apps_remen_title.png', [640, 64], [340, 630]),
            {'name': 'gengduo', 'position': [0, GRID_TOP]},
            {'name': 'end', 'position': [0, GRID_TOP - ROW]},
        ]},
    ]}


def close_bar():
    # The band runs on past the design's right edge, across any wider window.
    return {'name': 'apps_shu_close', 'size': DESIGN, 'children': [
        {'kind': 'Panel', 'name': 'band_shadow', 'size': [4096, 100], 'position': [0, 924], 'background': '#00000026'},
        {'kind': 'Panel', 'name': 'band', 'size': [4096, 92], 'position': [0, 932], 'background': '#673ab7'},
        sprite('bar', 'apps/apps_bar.png', [420, 96], [320, 976]),
        close([52, 978])]}


def block(name, card):
    slots = [slot('slot_%d' % i, [x, -105], 0.85, font=22) for i, x in enumerate(GRID_X)]
    return {'name': name, 'children': [
        sprite('di', card, [640, ROW], [340, -ROW / 2]),
        {'name': 'gengduo', 'children': slots}]}


def exit_panel():
    play = [sprite('wan', 'apps/tuichu_wan.png', [104, 46], [60, -72])]
    slots = [slot('slot_%d' % i, [x, 550], 1.1, extra=play) for i, x in enumerate([160, 340, 520])]
    return {'name': 'tuichu_shu', 'size': DESIGN, 'children': [
        sprite('di', 'apps/tuichu_di.png', [600, 640], [340, 512]),
        {'name': 'gengduo', 'children': slots},
        close([610, 806]),
        sprite('tuichu', 'apps/tuichu_btn.png', [280, 90], [340, 300])]}


def like_panel():
    slots = [slot('slot_%d' % i, [x, 300], 1.1) for i, x in enumerate([120, 300, 480])]
    return {'name': 'app_zhanshi_shu', 'size': DESIGN, 'children': [
        dict(sprite('bg', 'apps/zhanshi_di.png', [600, 560], [340, 512]), children=[
            {'name': 'kuang_root', 'children': slots},
            sprite('btn_more', 'apps/zhanshi_more.png', [260, 84], [300, 110]),
            dict(close([570, 530]), name='btn_close')])]}


def more_games():
    return {'name': 'moregames', 'size': DESIGN, 'children': [
        sprite('moregames', 'moregames/mainbtn_more_zh.png', [140, 140], [590, 84])]}


def more_games_bar():
    return {'name': 'moregames_btn', 'children': [
        sprite('moregames', 'moregames/mainbtn_more_zh.png', [140, 140], [0, 0])]}


LAYOUTS = {
    'apps/apps_bj_shu.csb': ("The more-games page's backdrop (680 x 1024, scaled to cover the window).", background),
    'apps/apps_shu.csb': (
        "The more-games page (680 x 1024, at the top edge, inside the page's scroll view): under \"gundong\"\n"
        "the row of new apps \"xin\" (four slots) and the grid \"gengduo\", which the page fills with blocks\n"
        "of five slots from its top downwards; \"end\" is moved to the grid's bottom. Each slot is a frame\n"
        "over a placeholder \"kong\", with the label \"name\" below it.", page),
    'apps/apps_shu_close.csb': ("The more-games page's top bar (680 x 1024, at the top-left corner) with its "
                                "\"close\" cross.", close_bar),
    'apps/apps_1ceng_shu.csb': ("A popular grid of one row: the card \"di\" and five slots under \"gengduo\", "
                                "241 units high\nbelow the block's origin.", lambda: block('apps_1ceng_shu',
                                                                                         'apps/apps_1ceng_di.png')),
    'apps/apps_shang_shu.csb': ("The popular grid's top row (rounded top): the card \"di\" and five slots under "
                                "\"gengduo\".", lambda: block('apps_shang_shu', 'apps/apps_shang_di.png')),
    'apps/apps_zhong_shu.csb': ("A middle row of the popular grid: the card \"di\" and five slots under "
                                "\"gengduo\".", lambda: block('apps_zhong_shu', 'apps/apps_zhong_di.png')),
    'apps/apps_xia_shu.csb': ("The popular grid's bottom row (rounded bottom): the card \"di\" and five slots "
                              "under \"gengduo\".", lambda: block('apps_xia_shu', 'apps/apps_xia_di.png')),
    'apps/tuichu_shu.csb': (
        "The exit panel (680 x 1024, centred): the card \"di\", three app slots under \"gengduo\" (each with\n"
        "its play button \"wan\"), the \"close\" cross and the \"tuichu\" button that ends the game.", exit_panel),
    'apps/app_zhanshi_shu.csb': (
        "The you-may-also-like panel (680 x 1024, centred): on the card \"bg\" three app slots under\n"
        "\"kuang_root\", the more button \"btn_more\" and the close cross \"btn_close\".", like_panel),
    'moregames/moregames.csb': ("The home screen's more-games button \"moregames\" (680 x 1024, at the "
                                "bottom-right corner).", more_games),
    'moregames/moregames_btn.csb': ("The button bar's more-games button \"moregames\", centred on the layout's "
                                    "origin.", more_games_bar),
}


def write_layouts(assets):
    entries = [(name, comment, DESIGN, build) for name, (comment, build) in LAYOUTS.items()]
    return write_layout_files(assets, entries, 'tools/apppack/app_pack.py')
