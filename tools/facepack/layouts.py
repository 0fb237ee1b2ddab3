"""The layouts of the skin-care and make-up scenes, in the pack's JSON layout format
(docs/layout-format.md), written under the names the scenes load.

Every position of a face layer comes from the same box its picture was cut from
(face.py), so a layer sits exactly over the face.
"""

import json

import face as F

DESIGN = [768, 1024]

SKIN_FACE = (184, 360)    # bottom-left corner of the skin-care face in the layout
MAKEUP_FACE = (130, 360)  # the same for the make-up face (left of the colour list)
BROW_LINE = 360 + F.H - F.BROW_Y  # the girl zooms about her brows when plucking
SHELF_TOP = 44            # the tools stand on the shelf board of the bar


def point(x, y):
    """A position as the files write it: whole numbers without a fraction."""
    return [int(v) if float(v).is_integer() else round(v, 2) for v in (x, y)]


def on_face(box):
    """Position of a layer in its face node (y up)."""
    return point(*F.centre_up(box))


def in_layout(box, origin):
    x, y = F.centre_up(box)
    return point(origin[0] + x, origin[1] + y)


def size_of(box):
    return [box[2], box[3]]


def sprite(name, picture, size, position, **extra):
    node = {'kind': 'Sprite', 'name': name}
    if 'tag' in extra:
        node['tag'] = extra.pop('tag')
    node.update({'picture': picture, 'size': size, 'position': position})
    node.update(extra)
    return node


def face_layer(name, picture, box, **extra):
    return sprite(name, picture, size_of(box), on_face(box), **extra)


# ---- skin care -------------------------------------------------------------------------

PIMPLES = [(1, 248, 152), (2, 150, 164), (3, 92, 362), (4, 308, 352), (5, 222, 448)]
STRAY_HAIRS = [(1, 112, 188, 1), (2, 190, 224, 2), (3, 210, 202, 3), (4, 296, 186, 3), (5, 262, 226, 1), (6, 318, 222, 2)]


def skin_care():
    W1 = 'wc_1/wc_lian/'
    S1 = 'wc_1/wc_shiyong/'
    face_children = [
        face_layer('zangwu', W1 + 'wc_zangwu.png', F.FULL),
        face_layer('heiyanquan_left', W1 + 'wc_heiyanquan_left.png', F.DARK_CIRCLE_L),
        face_layer('heiyanquan_right', W1 + 'wc_heiyanquan_right.png', F.mirror_x(F.DARK_CIRCLE_L)),
        face_layer('mianmo', S1 + 'wc_mianmo0.png', F.FULL),
        face_layer('hufu', S1 + 'wc_hufu0.png', F.FULL),
        face_layer('runfulu', S1 + 'wc_runfulu0.png', F.FULL),
        face_layer('ximiannai', S1 + 'wc_ximiannai0.png', F.FULL),
        face_layer('biyan', W1 + 'wc_biyan.png', F.CLOSED_EYES, visible=False),
        face_layer('yantie_left', S1 + 'wc_yanquantie1.png', F.PATCH_L, tag=1, opacity=1),
        face_layer('yantie_right', S1 + 'wc_yanquantie2.png', F.mirror_x(F.PATCH_L), tag=2, opacity=1),
    ]
    pimples = []
    for tag, x, y in PIMPLES:
        pos = [x, F.H - y]
        pimples.append(sprite('doudou', W1 + 'wc_doudou.png', [30, 30], pos, tag=tag))
        pimples.append(sprite('doudou_', W1 + 'wc_doudou_.png', [30, 30], pos, tag=tag, opacity=1))
    hairs = [sprite('zamei', W1 + 'wc_zamei%d.png' % v, [30, 30], [x, F.H - y], tag=tag)
             for tag, x, y, v in STRAY_HAIRS]
    face_node = {'name': 'face', 'size': [F.W, F.H], 'position': list(SKIN_FACE), 'children': face_children}
    girl = {'name': 'girl', 'size': DESIGN, 'anchor': [0.5, round(BROW_LINE / DESIGN[1], 5)],
            'position': [384, BROW_LINE], 'children': [
                sprite('toufa_hou', W1 + 'wc_toufa_hou.png', [480, 440], in_layout((-40, -110, 480, 440), SKIN_FACE)),
                sprite('shenti', W1 + 'wc_shenti.png', [640, 340], in_layout((-120, 420, 640, 340), SKIN_FACE)),
                sprite('lian', W1 + 'wc_lian.png', [F.W, F.H], in_layout(F.FULL, SKIN_FACE)),
                {'name': 'doudou', 'size': [F.W, F.H], 'position': list(SKIN_FACE), 'children': pimples},
                {'name': 'zamei', 'size': [F.W, F.H], 'position': list(SKIN_FACE), 'children': hairs},
                face_node,
                sprite('toufa', W1 + 'wc_toufa.png', [400, 220], in_layout((0, -20, 400, 220), SKIN_FACE)),
            ]}
    return {'name': 'mask', 'size': DESIGN, 'children': [girl]}


# A tool of a bar: (name, tag, picture, (w, h), x, scale, shadow)
SKIN_PAGES = [
    [('ximiannai', 1, 'wc_1/wc_ui/wc_ximiannai.png', (110, 180), 170, 1, True),
     ('ximiannai_shua', 2, 'wc_1/wc_ui/wc_ximiannai_shua.png', (100, 190), 384, 1, True),
     ('xifashui2', 3, 'wc_1/wc_ui/wc_xifashui2.png', (110, 180), 598, 1, True)],
    [('hufu', 4, 'wc_1/wc_ui/wc_hufu.png', (150, 120), 170, 1, True),
     ('runfulu', 5, 'wc_1/wc_ui/wc_runfulu.png', (96, 190), 384, 1, True),
     ('hufasu2', 6, 'wc_1/wc_ui/wc_hufasu2.png', (110, 180), 598, 1, True)],
    [('noclick', 0, 'wc_1/wc_ui/wc_tiehe.png', (440, 120), 384, 1, False),
     ('yantie_left', 7, 'wc_1/wc_shiyong/wc_yanquantie1.png', (104, 52), 282, 1.5, False),
     ('yantie_right', 8, 'wc_1/wc_shiyong/wc_yanquantie2.png', (104, 52), 486, 1.5, False)],
    [('mianmo', 9, 'wc_1/wc_ui/wc_mianmo.png', (150, 110), 150, 1, True),
     ('mianmo_shua', 10, 'wc_1/wc_ui/wc_mianmo_shua.png', (170, 170), 384, 1, True),
     ('huasa1', 11, 'wc_1/wc_shiyong/wc_huasa.png', (122, 214), 610, 0.9, True)],
    [('fencizhen', 12, 'wc_1/wc_shiyong/wc_fenci1.png', (130, 130), 120, 1, True),
     ('mianbang', 13, 'wc_1/wc_ui/wc_mianbang.png', (130, 130), 300, 1, True),
     ('niezi', 14, 'wc_1/wc_shiyong/wc_nizi2.png', (130, 130), 480, 1, True),
     ('zhaoxiangji', 15, 'wc_1/wc_ui/wc_zhaoxiangji.png', (120, 100), 660, 1, True)],
]

MAKEUP_PAGES = [
    [('tongkong', 1, 'wc_2/wc_ui/wc_tongkong.png', (130, 100), 130, 1, True),
     ('meibi', 2, 'wc_2/wc_ui/wc_meibi.png', (200, 60), 372, 1, True),
     ('yanxianbi', 3, 'wc_2/wc_ui/wc_yanxianbi.png', (200, 60), 612, 1, True)],
    [('yanyinghe', 4, 'wc_2/wc_ui/wc_yanyinghe.png', (200, 130), 230, 1, True),
     ('yanying_shua', 5, 'wc_2/wc_ui/wc_yanying_shua.png', (150, 150), 520, 1, True)],
    [('saihonghe', 6, 'wc_2/wc_ui/wc_saihonghe.png', (150, 130), 220, 1, True),
     ('saihong_shua', 7, 'wc_2/wc_ui/wc_saihong_shua.png', (190, 110), 510, 1, True)],
    [('jiemaohe', 8, 'wc_2/wc_ui/wc_jiemaohe.png', (150, 110), 150, 1, True),
     ('jiemao_shua', 9, 'wc_2/wc_ui/wc_jiemao_shua.png', (50, 200), 384, 1, True),
     ('kouhong', 10, 'wc_2/wc_ui/wc_kouhong.png', (70, 190), 600, 1, True)],
]


def bar(root_name, pages, shelf, shadow):
    groups = []
    for k, tools in enumerate(pages, start=1):
        children = []
        for name, tag, picture, (w, h), x, scale, has_shadow in tools:
            y = point(0, SHELF_TOP + h * scale / 2)[1]
            if has_shadow:
                children.append(sprite('yingzi', shadow, [120, 28], [x, SHELF_TOP + 2], tag=tag,
                                       scale=[round(w * scale / 120 * 0.95, 3), 1]))
            extra = {'tag': tag}
            if scale != 1:
                extra['scale'] = scale
            children.append(sprite(name, picture, [w, h], [x, y], **extra))
        groups.append({'name': 'tool%d' % k, 'position': [(k - 1) * 768, 0], 'children': children})
    return {'name': root_name, 'size': DESIGN, 'children': [
        sprite('bg', shelf, [768, 240], [384, 120]),
        {'name': 'tool', 'position': [0, 0], 'children': groups}]}


def background(root_name, picture):
    return {'name': root_name, 'size': DESIGN, 'children': [sprite('bj', picture, DESIGN, [384, 512])]}


# ---- make-up -----------------------------------------------------------------------------

def make_up():
    Z = 'wc_2/wc_zhuangban/'
    W2 = 'wc_2/wc_lian/'
    layers = [
        face_layer('tongkong', Z + 'wc_tongkong1.png', F.EYES),
        face_layer('yanying', Z + 'wc_yanying0.png', F.EYES),
        face_layer('yanxian', Z + 'wc_yanxian1.png', F.EYES),
        face_layer('jiemaogao', Z + 'wc_jiemao0.png', F.EYES),
        face_layer('jiemao', Z + 'wc_jiemao0.png', F.EYES),
        face_layer('meimao', Z + 'wc_meimao1.png', F.BROWS),
        face_layer('saihong', Z + 'wc_saihong0.png', F.CHEEKS),
        face_layer('koukong', Z + 'wc_kouhong1.png', F.LIPS),
        face_layer('kouhong', Z + 'wc_kouhong1.png', F.LIPS),
    ]
    centre = in_layout(F.FULL, MAKEUP_FACE)
    return {'name': 'makeup', 'size': DESIGN, 'children': [
        sprite('toufa_hou', W2 + 'wc_toufa_hou.png', [560, 680], in_layout((-80, -30, 560, 680), MAKEUP_FACE)),
        sprite('shenti', W2 + 'wc_shenti.png', [640, 340], in_layout((-120, 420, 640, 340), MAKEUP_FACE)),
        dict(sprite('face', W2 + 'wc_lian.png', [F.W, F.H], centre), children=layers),
        sprite('toufa', W2 + 'wc_toufa.png', [480, 520], in_layout((-40, -10, 480, 520), MAKEUP_FACE)),
        {'kind': 'Particle', 'name': 'Particle', 'plist': 'xiaoxing.plist', 'position': centre, 'visible': False},
    ]}


def frame_list():
    return {'name': 'frame_list', 'size': DESIGN, 'children': [
        sprite('bg', 'frame_list/frame_bg.png', [160, 690], [688, 571]),
        {'name': 'quyu', 'size': [136, 640], 'position': [622, 246]},
    ]}


# ---- writing -------------------------------------------------------------------------------

def node_text(node, depth):
    pad = '  ' * depth
    children = node.get('children')
    fields = ', '.join('%s: %s' % (json.dumps(k), json.dumps(v)) for k, v in node.items() if k != 'children')
    if not children:
        return pad + '{' + fields + '}'
    inner = ',\n'.join(node_text(c, depth + 1) for c in children)
    return '%s{%s, "children": [\n%s\n%s]}' % (pad, fields, inner, pad)


def document(comment, root, script, design=DESIGN):
    """A layout file: the comment lines, the line naming the script that writes it,
    then the JSON document of `root` for a `design`-sized screen."""
    lines = ['// ' + l for l in comment.strip().split('\n')]
    lines.append('// Written by %s; change the script, not this file.' % script)
    body = node_text(root, 1).lstrip()
    return ('\n'.join(lines) + '\n{\n  "format": "lark-layout",\n  "version": 1,\n  "design": [%d, %d],\n  "root": '
            % tuple(design) + body + '\n}\n')


def write_layout_files(folder, entries, script):
    """Writes each (name, comment, design, build) of `entries` below `folder`, leaving
    files whose text is unchanged alone; answers the names."""
    import os
    written = []
    for name, comment, design, build in entries:
        text = document(comment, build(), script, design)
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        old = open(target, encoding='utf-8').read() if os.path.exists(target) else None
        if old != text:
            with open(target, 'w', encoding='utf-8') as f:
                f.write(text)
        written.append(name)
    return written


LAYOUTS = {
    '1_bj.csb': ("The skin-care scene's background (768 x 1024, scaled to cover the window): the spa bathroom.",
                 lambda: background('mask_bj', 'wc_1/wc_bj/wc_bj.png')),
    '1.csb': ("The skin-care scene (768 x 1024, fitted into the window): the girl, zooming about her brows.\n"
              "Under \"girl\": the hair and bathrobe, the face picture \"lian\", the pimples (\"doudou\", each with\n"
              "its mark \"doudou_\" of the same tag, the marks hidden at opacity 1), the stray brow hairs\n"
              "(\"zamei\"), the face's layers under \"face\" (dirt, dark circles, the painted mask, cream, lotion\n"
              "and foam layers, the closed eyes, the worn eye patches at opacity 1) and the headband.",
              skin_care),
    '1_ui.csb': ("The skin-care tool bar (768 x 1024, at the bottom edge): the shelf \"bg\" and five pages\n"
                 "\"tool1\" ... \"tool5\" under \"tool\", 768 apart. Each tool is a sprite with its shadow \"yingzi\"\n"
                 "of the same tag; the eye patches lie on a tray (\"noclick\") on page 3.",
                 lambda: bar('mask_ui', SKIN_PAGES, 'wc_1/wc_ui/wc_bg.png', 'wc_1/wc_ui/wc_yingzi.png')),
    '2_bj.csb': ("The make-up scene's background (768 x 1024, scaled to cover the window): the vanity room.",
                 lambda: background('makeup_bj', 'wc_2/wc_bj/wc_bj.png')),
    '2.csb': ("The make-up scene (768 x 1024, fitted into the window): the girl left of the colour list.\n"
              "\"face\" carries the pupils and the painted layers, each the size of the face part it covers;\n"
              "\"jiemaogao\" and \"koukong\" lie under the lashes and lips with their start pictures.",
              make_up),
    '2_ui.csb': ("The make-up tool bar (768 x 1024, at the bottom edge): the shelf \"bg\" and four pages\n"
                 "\"tool1\" ... \"tool4\" under \"tool\", 768 apart, each tool with its shadow \"yingzi\".",
                 lambda: bar('makeup_ui', MAKEUP_PAGES, 'wc_2/wc_ui/wc_bg.png', 'wc_2/wc_ui/wc_yingzi.png')),
    'frame_list.csb': ("The item list (768 x 1024, kept at the bottom-right corner, scaled to the window's height):\n"
                       "the frame \"bg\" at the right edge and the scrolling area \"quyu\" inside it.",
                       frame_list),
}


def write_layouts(folder):
    return write_layout_files(folder, [(name, comment, DESIGN, build) for name, (comment, build) in LAYOUTS.items()],
                              'tools/facepack/face_pack.py')
