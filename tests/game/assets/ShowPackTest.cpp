// The asset pack of the show scene and of the screenshot panel, read as those views read
// it: every layout through the engine's layout loader, every node they find by name and
// tag, the bride and the cake against the dress-up and cake layouts they are rebuilt
// like, the couple where the photo reset puts them, the tape's range, the frame's clear
// middle, and the panel's picture fitted into its area. The scene, the photo mode, the
// zoom and the panel are drawn to build/pack_shots/ for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "PackSupport.h"

using namespace lark;
using namespace pack_test;

namespace {

struct ShowPack : PackFixture {};

const Lookup kLookups[] = {
    {"6_bj.csb", "bj"},
    // the bride: every target of the looks the scene rebuilds
    {"6.csb", "girl"},
    {"6.csb", "girl/face"},
    {"6.csb", "girl/toufa"},
    {"6.csb", "girl/toufa_hou"},
    {"6.csb", "girl/toushi"},
    {"6.csb", "girl/tousha"},
    {"6.csb", "girl/yifu"},
    {"6.csb", "girl/shangyi"},
    {"6.csb", "girl/xiayi"},
    {"6.csb", "girl/xiezi"},
    {"6.csb", "girl/xianglian"},
    {"6.csb", "girl/erhuan"},
    {"6.csb", "girl/shouchi"},
    // one groom per type, named and tagged by it
    {"6.csb", "boy/1#1"},
    {"6.csb", "boy/2#2"},
    // the cake, its stand and the two switches
    {"6.csb", "dangao/dangao/dangao"},
    {"6.csb", "dangao/dangao/naiyou"},
    {"6.csb", "dangao/dangao/zhuangshi"},
    {"6.csb", "dangao/dangao/hua"},
    {"6.csb", "wc_taizi"},
    {"6.csb", "ui/dangao1"},
    {"6.csb", "ui/dangao2"},
    {"xiangkuang.csb", "kuang"},
    // the photo mode
    {"6_ui.csb", "xiangji"},
    {"6_ui.csb", "Panel/jiaodai"},
    {"6_ui.csb", "jujiao"},
    {"6_ui.csb", "paizhao"},
    {"6_ui.csb", "jiantou"},
    // the screenshot panel
    {"printscreen/printscreen.csb", "png"},
    {"printscreen/printscreen.csb", "core"},
    {"printscreen/printscreen.csb", "photo"},
    {"printscreen/printscreen.csb", "email"},
    {"printscreen/printscreen.csb", "close"},
};

const char* const kLayouts[] = {"6_bj.csb", "6.csb", "xiangkuang.csb", "6_ui.csb", "printscreen/printscreen.csb"};

// Two subtrees built alike: the same names, tags, kinds, pictures, sizes, anchors,
// places, scales and visibility all the way down (the roots' own places and scales
// apart, which the layouts choose).
void expectSameTree(Node* a, Node* b, const std::string& where, bool root = true)
{
    ASSERT_TRUE(a && b) << where;
    EXPECT_EQ(a->getName(), b->getName()) << where;
    EXPECT_EQ(a->getTag(), b->getTag()) << where;
    EXPECT_STREQ(a->getTypeName(), b->getTypeName()) << where;
    EXPECT_EQ(a->getContentSize(), b->getContentSize()) << where;
    EXPECT_EQ(a->getAnchorPoint(), b->getAnchorPoint()) << where;
    if (!root) {
        EXPECT_EQ(a->getPosition(), b->getPosition()) << where;
        EXPECT_EQ(a->getScaleX(), b->getScaleX()) << where;
        EXPECT_EQ(a->getScaleY(), b->getScaleY()) << where;
        EXPECT_EQ(a->isVisible(), b->isVisible()) << where;
    }
    auto* sa = dynamic_cast<Sprite*>(a);
    auto* sb = dynamic_cast<Sprite*>(b);
    EXPECT_EQ(sa != nullptr, sb != nullptr) << where;
    if (sa && sb) {
        EXPECT_EQ(sa->getFileName(), sb->getFileName()) << where;
    }
    ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount()) << where;
    for (std::size_t i = 0; i < a->getChildrenCount(); ++i) {
        expectSameTree(a->getChildren()[i], b->getChildren()[i], where + "/" + a->getChildren()[i]->getName(), false);
    }
}

bool inside(const Rect& outer, const Rect& inner)
{
    return inner.getMinX() >= outer.getMinX() - 0.01f && inner.getMaxX() <= outer.getMaxX() + 0.01f &&
           inner.getMinY() >= outer.getMinY() - 0.01f && inner.getMaxY() <= outer.getMaxY() + 0.01f;
}

bool overlaps(const Rect& a, const Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
}

const Rect kDesign(0, 0, 768, 1024);

TEST_F(ShowPack, LayoutsHoldEveryNodeTheViewsLookUp)
{
    expectEveryLookupFound(*this, kLookups);

    // Every sprite shows its picture at the picture's own size.
    for (const char* file : kLayouts) {
        walk(layout(file), [&](Node* node) {
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                RefPtr<Image> image = picture(sprite->getFileName());
                ASSERT_TRUE(image) << file << ": " << node->getName() << " " << sprite->getFileName();
                EXPECT_EQ(sprite->getContentSize(), Size(float(image->getWidth()), float(image->getHeight())))
                    << file << ": " << sprite->getFileName();
            }
        });
    }
    // "boy" holds exactly the two grooms; the cake and the switches are drawn in front
    // of the couple, the switches last of all.
    Node* show = layout("6.csb");
    ASSERT_EQ(find(show, "boy")->getChildrenCount(), 2u);
    std::vector<std::string> order;
    for (Node* child : show->getChildren()) {
        order.push_back(child->getName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"boy", "girl", "wc_taizi", "dangao", "ui"}));
    EXPECT_TRUE(FileUtils::getInstance().isFileExist("xiangji.mp3"));
    EXPECT_TRUE(picture("printscreen/printscreen_alpha_bg.png"));
}

TEST_F(ShowPack, BrideAndCakeAreBuiltLikeTheDressUpAndCakeScenes)
{
    // The same targets as the dress-up scene's bride, so every category operation finds
    // its node and puts its picture where it lies there; the same cake as the cake
    // scene's, on the same stand.
    expectSameTree(find(layout("6.csb"), "girl"), find(layout("3.csb"), "girl"), "girl");
    expectSameTree(find(layout("6.csb"), "dangao"), find(layout("4.csb"), "dangao"), "dangao");
    auto* stand = dynamic_cast<Sprite*>(find(layout("6.csb"), "wc_taizi"));
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->getFileName(), dynamic_cast<Sprite*>(find(layout("4.csb"), "wc_taizi"))->getFileName());

    // The cake's board rests on the stand's plate, as in the cake scene, and both are
    // whole in the design.
    const Rect cake = worldBox(find(layout("6.csb"), "dangao/dangao"));
    const Rect standBox = stand->getBoundingBox();
    EXPECT_TRUE(cake.getMinY() > standBox.getMinY() && cake.getMinY() < standBox.getMaxY());
    EXPECT_TRUE(inside(kDesign, cake) && inside(kDesign, standBox));

    // The grooms: the groom selection scene's pictures, one per type.
    Node* boys = layout("5.csb");
    for (int type : {1, 2}) {
        auto* groom = dynamic_cast<Sprite*>(find(layout("6.csb"), "boy/" + std::to_string(type) + "#" + std::to_string(type)));
        auto* chosen = dynamic_cast<Sprite*>(find(boys, "boy" + std::to_string(type) + "#" + std::to_string(type)));
        ASSERT_TRUE(groom && chosen) << type;
        EXPECT_EQ(groom->getFileName(), chosen->getFileName()) << type;
        EXPECT_EQ(groom->getContentSize(), chosen->getContentSize()) << type;
    }
}

TEST_F(ShowPack, CoupleStandsOnTheStageWhereThePhotoResetPutsThem)
{
    // The reset: scale 0.9, the bride at (355.95, 807.86), the groom at (630.68, 859.53).
    // Either groom beside her: both whole in the design, the groom right of her centre,
    // their soles on the round stage (the bottom fifth of the backdrop) within a few
    // points of each other; mirrored by the x scale, each stays in place.
    Node* show = layout("6.csb");
    Node* girl = find(show, "girl");
    girl->setScale(0.9f);
    girl->setPosition(355.95f, 807.86f);
    EXPECT_TRUE(inside(kDesign, worldBox(girl)));
    const float brideSoles = worldBox(find(girl, "xiezi")).getMinY();
    for (int type : {1, 2}) {
        Node* groom = find(show, "boy/" + std::to_string(type) + "#" + std::to_string(type));
        groom->setScale(0.9f);
        groom->setPosition(630.68f, 859.53f);
        const Rect box = worldBox(groom);
        EXPECT_TRUE(inside(kDesign, box)) << type << ": " << box.getMinX() << ", " << box.getMinY() << " .. "
                                          << box.getMaxX() << ", " << box.getMaxY();
        EXPECT_GT(box.getMidX(), worldBox(girl).getMidX());
        // His picture reaches down to his soles.
        RefPtr<Image> image = picture(dynamic_cast<Sprite*>(groom)->getFileName());
        int lowest = image->getHeight() - 1;
        while (lowest > 0) {
            bool solid = false;
            for (int x = 0; x < image->getWidth() && !solid; ++x) {
                solid = (image->getPixel(x, lowest) & 0xff) > 128;
            }
            if (solid) {
                break;
            }
            --lowest;
        }
        const float soles = box.getMinY() + float(image->getHeight() - 1 - lowest) * 0.9f;
        EXPECT_NEAR(soles, brideSoles, 40.0f) << type;
        EXPECT_GE(soles, 0.0f);
        EXPECT_LE(soles, 1024.0f / 5);
        groom->setScaleX(-0.9f);
        EXPECT_NEAR(worldBox(groom).getMidX(), box.getMidX(), 0.5f);
    }
    EXPECT_GE(brideSoles, 0.0f);
    EXPECT_LE(brideSoles, 1024.0f / 5);
    const float faceX = worldBox(find(girl, "face")).getMidX();
    girl->setScaleX(-0.9f);
    EXPECT_NEAR(worldBox(find(girl, "face")).getMidX(), faceX, 0.5f);
}

// What a picture shows, as a share of its pixels that are not clear.
float solidShare(const std::string& file)
{
    RefPtr<Image> image = picture(file);
    return image ? float(opaquePixels(*image)) / float(image->getWidth() * image->getHeight()) : 0.0f;
}

TEST_F(ShowPack, ControlsAreVisibleDistinctAndApart)
{
    struct Control {
        const char* layout;
        const char* path;
    };
    const Control controls[] = {{"6_ui.csb", "xiangji"},         {"6_ui.csb", "paizhao"},
                                {"6_ui.csb", "jujiao"},          {"6_ui.csb", "jiantou"},
                                {"6_ui.csb", "Panel/jiaodai"},   {"6_ui.csb", "Panel/tiao"},
                                {"6.csb", "ui/dangao1"},         {"6.csb", "ui/dangao2"},
                                {"printscreen/printscreen.csb", "photo"}, {"printscreen/printscreen.csb", "email"},
                                {"printscreen/printscreen.csb", "close"}};
    std::vector<RefPtr<Image>> images;
    for (const Control& control : controls) {
        auto* sprite = dynamic_cast<Sprite*>(find(layout(control.layout), control.path));
        ASSERT_NE(sprite, nullptr) << control.path;
        const float share = solidShare(sprite->getFileName());
        // The focus mark is four thin corners and a cross; the others are solid badges.
        EXPECT_GT(share, std::string(control.path) == "jujiao" ? 0.03f : 0.3f) << control.path;
        EXPECT_TRUE(inside(kDesign, worldBox(sprite))) << control.path;
        images.push_back(picture(sprite->getFileName()));
    }
    // Buttons of one size look different: the two cake switches, the panel's two round
    // buttons.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{6, 7}, {8, 9}}) {
        const Difference d = compare(*images[a], *images[b]);
        EXPECT_GT(d.different, d.visible / 4) << controls[a].path << " against " << controls[b].path;
    }

    // The camera slides in from x 1000, out of sight; in photo mode the tape, its
    // arrow, the focus mark and the shutter do not cover each other, and in the normal
    // mode the camera and the cake switch are apart.
    Node* ui = layout("6_ui.csb");
    Node* camera = find(ui, "xiangji");
    const Vec2 at = camera->getPosition();
    camera->setPositionX(1000);
    EXPECT_GT(camera->getBoundingBox().getMinX(), 768.0f);
    camera->setPosition(at);
    const Rect photoMode[] = {worldBox(find(ui, "Panel/tiao")), worldBox(find(ui, "jiantou")), worldBox(find(ui, "jujiao")),
                              worldBox(find(ui, "paizhao"))};
    for (std::size_t i = 0; i < std::size(photoMode); ++i) {
        for (std::size_t j = i + 1; j < std::size(photoMode); ++j) {
            EXPECT_FALSE(overlaps(photoMode[i], photoMode[j])) << i << " and " << j;
        }
    }
    EXPECT_FALSE(overlaps(worldBox(camera), worldBox(find(layout("6.csb"), "ui/dangao1"))));
}

TEST_F(ShowPack, TapeKnobRunsAlongTheTape)
{
    // "jiaodai" starts at y 76.13 in "Panel"; dragged to either end of its range
    // (3.45 .. 148.81) it still lies on the tape, on the screen and clear of the shutter.
    Node* ui = layout("6_ui.csb");
    Node* panel = find(ui, "Panel");
    Node* knob = find(panel, "jiaodai");
    Node* tape = find(panel, "tiao");
    EXPECT_FLOAT_EQ(knob->getPositionY(), 76.13f);
    EXPECT_FLOAT_EQ(knob->getPositionX(), tape->getPositionX());
    EXPECT_GE(panel->getContentSize().height, 148.81f);
    for (const float y : {3.45f, 148.81f}) {
        knob->setPositionY(y);
        EXPECT_TRUE(tape->getBoundingBox().containsPoint(knob->getPosition())) << y;
        EXPECT_TRUE(inside(kDesign, worldBox(knob))) << y;
        EXPECT_FALSE(overlaps(worldBox(knob), worldBox(find(ui, "paizhao")))) << y;
    }
    knob->setPositionY(76.13f);
    // The range is long enough to drag: well over a hundred points on the screen.
    EXPECT_GT(panel->convertToWorldSpace(Vec2(0, 148.81f)).y - panel->convertToWorldSpace(Vec2(0, 3.45f)).y, 180.0f);
}

TEST_F(ShowPack, FrameIsClearInTheMiddle)
{
    // Drawn over the scene, the frame changes the border of the screen and nothing
    // inside it.
    Shot framed({layout("6_bj.csb"), layout("xiangkuang.csb")});
    layout("xiangkuang.csb")->setVisible(false);
    const RefPtr<Image> a = framed.draw();
    layout("xiangkuang.csb")->setVisible(true);
    const RefPtr<Image> b = framed.draw();
    EXPECT_EQ(changedInside(*a, *b, Rect(100, 100, 568, 824)), 0);
    const int border = changedInside(*a, *b, Rect(0, 0, 768, 30)) + changedInside(*a, *b, Rect(0, 994, 768, 30)) +
                       changedInside(*a, *b, Rect(0, 0, 30, 1024)) + changedInside(*a, *b, Rect(738, 0, 30, 1024));
    EXPECT_GT(border, int((768 + 1024) * 2 * 30 * 0.8));
}

// The panel as the screenshot panel builds it in a window of `w` x `h`: the layout
// stretched over the window and centred, the picture added to "png" at the centre of
// its content size and scaled by core's size over the window's, the buttons kept
// round.
RefPtr<Image> panelOver(Node* panel, RenderTexture* capture, int w, int h)
{
    panel->setScale(float(w) / 680.0f, float(h) / 1024.0f);
    panel->setPosition(0, 0);
    Node* png = find(panel, "png");
    Node* core = find(panel, "core");
    png->removeAllChildren();
    png->addChild(capture);
    capture->setPosition(png->getContentSize().width * 0.5f, png->getContentSize().height * 0.5f);
    capture->setScale(core->getContentSize().width * core->getScaleX() / float(w),
                      core->getContentSize().height * core->getScaleY() / float(h));
    for (const char* button : {"photo", "email", "close"}) {
        Node* node = find(panel, button);
        if (panel->getScaleX() > panel->getScaleY()) {
            node->setScale(panel->getScaleY() / panel->getScaleX(), 1);
        } else {
            node->setScale(1, panel->getScaleX() / panel->getScaleY());
        }
    }
    RefPtr<Sprite> dim(Sprite::create("printscreen/printscreen_alpha_bg.png"));
    dim->setPosition(float(w) * 0.5f, float(h) * 0.5f);
    dim->setScale(std::max(float(w) / 680.0f, float(h) / 1024.0f));
    Shot shot({dim.get(), panel});
    RefPtr<Image> image = shot.draw(w, h);
    shot.stage->removeAllChildren();
    return image;
}

TEST_F(ShowPack, PanelFitsThePictureIntoItsArea)
{
    // "png" and "core" are one box of the window's shape (680 : 1024) inside the card;
    // the buttons lie outside it, within the panel, apart from each other.
    Node* panel = layout("printscreen/printscreen.csb");
    Node* png = find(panel, "png");
    Node* core = find(panel, "core");
    const Rect area = worldBox(core);
    EXPECT_EQ(worldBox(png), area);
    EXPECT_NEAR(area.size.width / area.size.height, 680.0f / 1024.0f, 0.002f);
    EXPECT_GT(area.size.width, 680 * 0.6f);
    EXPECT_TRUE(inside(find(panel, "kuang")->getBoundingBox(), area));
    std::vector<Rect> buttons;
    for (const char* name : {"photo", "email", "close"}) {
        const Rect box = find(panel, name)->getBoundingBox();
        EXPECT_TRUE(inside(Rect(0, 0, 680, 1024), box)) << name;
        EXPECT_FALSE(overlaps(box, area)) << name;
        for (const Rect& other : buttons) {
            EXPECT_FALSE(overlaps(box, other)) << name;
        }
        buttons.push_back(box);
    }
    // The dimming backdrop lets the scene show through everywhere, dimmed.
    RefPtr<Image> dim = picture("printscreen/printscreen_alpha_bg.png");
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->getWidth(), 680);
    EXPECT_EQ(dim->getHeight(), 1024);
    for (int y = 0; y < dim->getHeight(); y += 64) {
        for (int x = 0; x < dim->getWidth(); x += 64) {
            const unsigned alpha = dim->getPixel(x, y) & 0xff;
            EXPECT_TRUE(alpha > 100 && alpha < 230) << x << ", " << y << ": " << alpha;
        }
    }

    // In a window of the design's shape and in a tall phone's, the captured scene
    // fills the area exactly and keeps its shape.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{768, 1024}, {540, 1170}}) {
        // The scene as the show view lays it out: the backdrop covering the window from
        // its bottom edge, the stage fitted into it and centred.
        Node* show = layout("6.csb");
        Node* backdrop = layout("6_bj.csb");
        const float fit = std::min(float(w) / 768.0f, float(h) / 1024.0f);
        const float cover = std::max(float(w) / 768.0f, float(h) / 1024.0f);
        show->setScale(fit);
        show->setPosition((float(w) - 768 * fit) * 0.5f, (float(h) - 1024 * fit) * 0.5f);
        backdrop->setScale(cover);
        backdrop->setPosition((float(w) - 768 * cover) * 0.5f, 0);
        find(show, "ui/dangao2")->setVisible(false);
        Shot scene({backdrop, show});
        RefPtr<RenderTexture> capture(RenderTexture::create(w, h));
        capture->beginWithClear(Color4B(255, 255, 255, 255));
        capture->visit(scene.stage.get());
        capture->end();
        scene.stage->removeAllChildren();
        const RefPtr<Image> shot = panelOver(panel, capture.get(), w, h);
        save(*shot, "printscreen_" + std::to_string(w) + "x" + std::to_string(h));
        // The render texture shows its picture centred on its own origin.
        const Vec2 low = capture->convertToWorldSpace(Vec2(-float(w) * 0.5f, -float(h) * 0.5f));
        const Vec2 high = capture->convertToWorldSpace(Vec2(float(w) * 0.5f, float(h) * 0.5f));
        const Rect picture(low.x, low.y, high.x - low.x, high.y - low.y);
        const Rect target = worldBox(core);
        EXPECT_NEAR(picture.getMinX(), target.getMinX(), 0.5f) << w;
        EXPECT_NEAR(picture.getMaxX(), target.getMaxX(), 0.5f) << w;
        EXPECT_NEAR(picture.getMinY(), target.getMinY(), 0.5f) << w;
        EXPECT_NEAR(picture.getMaxY(), target.getMaxY(), 0.5f) << w;
        EXPECT_NEAR(picture.size.width / picture.size.height, float(w) / float(h), 0.01f) << w;
        // The round buttons stay round on the screen.
        const Rect close = worldBox(find(panel, "close"));
        EXPECT_NEAR(close.size.width, close.size.height, 1.0f) << w;
        find(panel, "png")->removeAllChildren();
    }
}

// ---- the scenes drawn -----------------------------------------------------------------------------

void putOn(Node* target, const std::string& file, bool atOrigin)
{
    target->removeAllChildren();
    Sprite* sprite = Sprite::create(file);
    ASSERT_NE(sprite, nullptr) << file;
    const Size size = target->getContentSize();
    sprite->setPosition(atOrigin ? Vec2(0, 0) : Vec2(size.width * 0.5f, size.height * 0.5f));
    target->addChild(sprite);
}

TEST_F(ShowPack, ScenesDrawnForALook)
{
    // Shots for a person to look at: the couple with the cake, with the other groom
    // and the cake hidden, the photo mode with the frame, zoomed in and out.
    Node* show = layout("6.csb");
    Node* ui = layout("6_ui.csb");
    Node* frame = layout("xiangkuang.csb");
    Node* girl = find(show, "girl");
    const std::string z = "wc_3/wc_zhuangban/wc_";
    putOn(find(girl, "toufa"), z + "toufa4.png", true);
    putOn(find(girl, "toufa_hou"), z + "toufahou4.png", true);
    putOn(find(girl, "yifu"), z + "yifu3.png", true);
    putOn(find(girl, "tousha"), z + "tousha2.png", false);
    putOn(find(girl, "toushi"), z + "toushi3.png", false);
    putOn(find(girl, "shouchi"), z + "shouna2.png", false);
    const std::string d = "wc_4/wc_dangao/wc_";
    putOn(find(show, "dangao/dangao/naiyou"), d + "naiyou2.png", false);
    putOn(find(show, "dangao/dangao/hua"), d + "hua3.png", false);
    Node* groom1 = find(show, "boy/1");
    Node* groom2 = find(show, "boy/2");
    find(show, "ui/dangao2")->setVisible(false);

    // The normal mode: camera only.
    for (const char* name : {"Panel", "jujiao", "paizhao", "jiantou"}) {
        find(ui, name)->setVisible(false);
    }
    frame->setVisible(false);
    Shot scene({layout("6_bj.csb"), show, frame, ui});
    save(*scene.draw(), "show_start");

    // The other groom, the cake hidden.
    groom1->setVisible(false);
    groom2->setVisible(true);
    find(show, "ui/dangao1")->setVisible(false);
    find(show, "ui/dangao2")->setVisible(true);
    find(show, "dangao")->setVisible(false);
    find(show, "wc_taizi")->setVisible(false);
    girl->setScaleX(-0.9f);
    save(*scene.draw(), "show_groom2_no_cake");
    girl->setScaleX(0.9f);

    // The photo mode, the knob in the middle and at both ends with the scales the tape gives.
    find(show, "ui/dangao1")->setVisible(true);
    find(show, "ui/dangao2")->setVisible(false);
    find(show, "dangao")->setVisible(true);
    find(show, "wc_taizi")->setVisible(true);
    frame->setVisible(true);
    for (const char* name : {"Panel", "jujiao", "paizhao", "jiantou"}) {
        find(ui, name)->setVisible(true);
    }
    find(ui, "xiangji")->setVisible(false);
    Node* knob = find(ui, "Panel/jiaodai");
    for (const auto& [y, name] : std::vector<std::pair<float, std::string>>{{76.13f, "show_photo_mode"},
                                                                            {3.45f, "show_zoom_in"},
                                                                            {148.81f, "show_zoom_out"}}) {
        knob->setPositionY(y);
        const float k = (152.26f - y) / 148.81f;
        girl->setScale(0.65f + 0.5f * k);
        groom2->setScale(0.75f + 0.5f * k);
        const RefPtr<Image> image = scene.draw();
        save(*image, name);
        // The couple's faces stay in the picture at every zoom.
        EXPECT_TRUE(inside(kDesign, worldBox(find(girl, "face")))) << name;
    }
}

} // namespace
