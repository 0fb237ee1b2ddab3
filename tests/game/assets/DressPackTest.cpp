// The asset pack of the dress-up, cake and groom selection scenes, read as those scenes
// read it: every layout through the engine's layout loader, every node they find by name
// and tag, every picture their categories and lists name, and the outfits put on the
// bride the way the scenes put them on (the target emptied, the picture added at its
// centre or at its origin). The bride, the cake and the grooms are drawn to
// build/pack_shots/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/ParticlePlaceholder.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "PackSupport.h"

using namespace lark;
using namespace pack_test;

namespace {

struct DressPack : PackFixture {};

// ---- the nodes the scenes look up ------------------------------------------------------

const Lookup kLookups[] = {
    // dress-up: the bride and every target of the outfit composition
    {"3.csb", "girl"},
    {"3.csb", "girl/face"},
    {"3.csb", "girl/toufa"},
    {"3.csb", "girl/toufa_hou"},
    {"3.csb", "girl/toushi"},
    {"3.csb", "girl/tousha"},
    {"3.csb", "girl/yifu"},
    {"3.csb", "girl/shangyi"},
    {"3.csb", "girl/xiayi"},
    {"3.csb", "girl/xiezi"},
    {"3.csb", "girl/xianglian"},
    {"3.csb", "girl/erhuan"},
    {"3.csb", "girl/shouchi"},
    // dress-up: the bar, two pages of category buttons and "up"
    {"3_ui.csb", "bg"},
    {"3_ui.csb", "tool/tool1"},
    {"3_ui.csb", "tool/tool2"},
    {"3_ui.csb", "tool/tool2/xiezi"},
    {"3_ui.csb", "tool/*/toufa"},
    {"3_ui.csb", "tool/*/yifu"},
    {"3_ui.csb", "tool/*/toushi"},
    {"3_ui.csb", "tool/*/tousha"},
    {"3_ui.csb", "tool/*/xianglian"},
    {"3_ui.csb", "tool/*/erhuan"},
    {"3_ui.csb", "tool/*/shouchi"},
    {"3_ui.csb", "tool/*/shangyi"},
    {"3_ui.csb", "tool/*/xiayi"},
    {"3_ui.csb", "up"},
    // cake: the cake's four layers, the stand the show scene also has
    {"4.csb", "dangao"},
    {"4.csb", "dangao/dangao"},
    {"4.csb", "dangao/dangao/dangao"},
    {"4.csb", "dangao/dangao/naiyou"},
    {"4.csb", "dangao/dangao/zhuangshi"},
    {"4.csb", "dangao/dangao/hua"},
    {"4.csb", "wc_taizi"},
    {"4_ui.csb", "bg"},
    {"4_ui.csb", "tool/tool1"},
    {"4_ui.csb", "tool/tool1/dangao"},
    {"4_ui.csb", "tool/tool1/naiyou"},
    {"4_ui.csb", "tool/tool1/hua"},
    {"4_ui.csb", "tool/tool1/zhuangshi"},
    // groom selection: the tag of a groom is the groom type it stands for
    {"5.csb", "boy1#1"},
    {"5.csb", "boy2#2"},
    // the backgrounds
    {"3_bj.csb", "bj"},
    {"4_bj.csb", "bj"},
    {"5_bj.csb", "bj"},
};

const char* const kDressButtons[] = {"toufa", "yifu", "xiezi", "toushi", "tousha",
                                     "xianglian", "erhuan", "shouchi", "shangyi", "xiayi"};
const char* const kCakeButtons[] = {"dangao", "naiyou", "zhuangshi", "hua"};

// The bride's layers the outfit composition fills, and whether it puts the picture at
// the target's origin (hair and dress) or at the centre of its content size.
struct Target {
    const char* node;
    bool atOrigin;
};
const Target kGirlTargets[] = {{"toufa", true},      {"toufa_hou", true}, {"yifu", true},    {"toushi", false},
                               {"tousha", false},    {"shangyi", false},  {"xiayi", false},  {"xiezi", false},
                               {"xianglian", false}, {"erhuan", false},   {"shouchi", false}};

TEST_F(DressPack, LayoutsHoldEveryNodeTheScenesLookUp)
{
    expectEveryLookupFound(*this, kLookups);

    // The bars: the pages the scenes lay out, 768 apart; every button a sprite with its
    // picture, once per name, whole in the bar above the page dots; no name the box
    // logic would take for a box image. The shoes sit on page 2, the page that slides
    // down to show them, and "up" is the layout's own child.
    struct Bar {
        const char* file;
        std::vector<std::vector<std::string>> pages;
    };
    const Bar bars[] = {{"3_ui.csb", {{"toufa", "yifu", "shangyi", "xiayi", "tousha"},
                                      {"xiezi", "toushi", "xianglian", "erhuan", "shouchi"}}},
                        {"4_ui.csb", {{"dangao", "naiyou", "zhuangshi", "hua"}}}};
    for (const Bar& bar : bars) {
        Node* tool = find(layout(bar.file), "tool");
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->getChildrenCount(), bar.pages.size()) << bar.file;
        for (std::size_t k = 0; k < bar.pages.size(); ++k) {
            Node* page = find(tool, "tool" + std::to_string(k + 1));
            ASSERT_NE(page, nullptr) << bar.file << " page " << k + 1;
            EXPECT_EQ(page->getPosition(), Vec2(768.0f * float(k), 0)) << bar.file << " page " << k + 1;
            std::vector<std::string> names;
            for (Node* child : page->getChildren()) {
                names.push_back(child->getName());
                auto* sprite = dynamic_cast<Sprite*>(child);
                ASSERT_NE(sprite, nullptr) << bar.file << ": " << child->getName();
                EXPECT_NE(sprite->getTexture(), nullptr) << bar.file << ": " << child->getName();
                const std::string& name = child->getName();
                for (const std::string end : {"kai", "guan"}) {
                    EXPECT_FALSE(name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
                        << bar.file << ": " << name;
                }
                const Rect box = child->getBoundingBox();
                EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= 768 && box.getMinY() >= 36 && box.getMaxY() <= 240)
                    << bar.file << ": " << name;
            }
            EXPECT_EQ(names, bar.pages[k]) << bar.file << " page " << k + 1;
        }
    }
    EXPECT_EQ(find(layout("3_ui.csb"), "up")->getParent(), layout("3_ui.csb"));

    // The bride: every target a direct child of "girl", once; the face node has the
    // make-up face's 400 x 500, so the snapshot pasted into it keeps its shape.
    Node* girl = find(layout("3.csb"), "girl");
    std::multiset<std::string> names;
    for (Node* child : girl->getChildren()) {
        names.insert(child->getName());
    }
    for (const Target& target : kGirlTargets) {
        EXPECT_EQ(names.count(target.node), 1u) << target.node;
    }
    EXPECT_EQ(names.count("face"), 1u);
    EXPECT_EQ(find(girl, "face")->getContentSize(), Size(400, 500));

    // Her box holds every layer (the show scene picks her up by it), her anchor is on
    // her centre line (the show scene mirrors her by her x scale), and she stands left
    // of the item list, whole in the window.
    const Rect girlBox = worldBox(girl);
    for (Node* child : girl->getChildren()) {
        Node* layer = child->getContentSize().width > 0 ? child : (child->getChildren().empty() ? nullptr : child->getChildren()[0]);
        if (layer == nullptr) {
            continue;
        }
        const Rect box = worldBox(layer);
        EXPECT_TRUE(girlBox.containsPoint(box.origin) && girlBox.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
            << child->getName();
    }
    const float faceX = worldBox(find(girl, "face")).getMidX();
    girl->setScaleX(-1);
    EXPECT_NEAR(worldBox(find(girl, "face")).getMidX(), faceX, 0.5f);
    girl->setScaleX(1);
    EXPECT_GE(girlBox.getMinX(), 0.0f);
    EXPECT_LE(girlBox.getMaxX(), find(layout("frame_list.csb"), "bg")->getBoundingBox().getMinX());
    EXPECT_GE(girlBox.getMinY(), 0.0f);
    EXPECT_LE(girlBox.getMaxY(), 1024.0f);
    // Where the show scene's photo reset puts her (scale 0.9 at (355.95, 807.86)), the
    // same node is still whole in the 768 x 1024 design.
    const Vec2 home = girl->getPosition();
    girl->setPosition(355.95f, 807.86f);
    girl->setScale(0.9f);
    const Rect shown = worldBox(girl);
    EXPECT_TRUE(shown.getMinY() >= 0 && shown.getMaxY() <= 1024 && shown.getMinX() >= 0 && shown.getMaxX() <= 768)
        << shown.getMinX() << ", " << shown.getMinY() << " .. " << shown.getMaxX() << ", " << shown.getMaxY();
    girl->setScale(1);
    girl->setPosition(home);

    // The cake: the four layers share one box; the cake stands on its stand, left of
    // the list and above the bar.
    Node* cake = find(layout("4.csb"), "dangao/dangao");
    for (const char* part : {"dangao", "naiyou", "zhuangshi", "hua"}) {
        EXPECT_EQ(worldBox(find(cake, part)), worldBox(cake)) << part;
    }
    const Rect cakeBox = worldBox(cake);
    const Rect standBox = find(layout("4.csb"), "wc_taizi")->getBoundingBox();
    EXPECT_TRUE(cakeBox.getMinY() > standBox.getMinY() && cakeBox.getMinY() < standBox.getMaxY());
    EXPECT_LE(cakeBox.getMaxX(), 608.0f);
    EXPECT_LE(cakeBox.getMaxY(), 1024.0f);
    EXPECT_GE(cakeBox.getMinY(), find(layout("4_ui.csb"), "tool/tool1/dangao")->getBoundingBox().getMaxY());

    // The grooms: two sprites of one size, side by side and whole in the window; the one
    // sent to (384, 450) after "next" stays in view but for the soles of his shoes.
    Node* boys = layout("5.csb");
    auto* boy1 = dynamic_cast<Sprite*>(find(boys, "boy1#1"));
    auto* boy2 = dynamic_cast<Sprite*>(find(boys, "boy2#2"));
    ASSERT_TRUE(boy1 && boy2);
    EXPECT_EQ(boy1->getParent(), boys);
    EXPECT_EQ(boy2->getParent(), boys);
    EXPECT_EQ(boy1->getContentSize(), boy2->getContentSize());
    for (Sprite* boy : {boy1, boy2}) {
        const Rect box = boy->getBoundingBox();
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= 768 && box.getMinY() >= 0 && box.getMaxY() <= 1024) << boy->getName();
        const Vec2 at = boy->getPosition();
        boy->setPosition(384, 450);
        EXPECT_GE(boy->getBoundingBox().getMinY(), -20.0f) << boy->getName();
        EXPECT_LE(boy->getBoundingBox().getMaxY(), 1024.0f) << boy->getName();
        boy->setPosition(at);
    }
    EXPECT_LT(boy1->getBoundingBox().getMaxX(), boy2->getBoundingBox().getMinX());
}

// ---- pictures, particle files, sounds -----------------------------------------------

struct Category {
    const char* layout;
    const char* target; // path of the node the composition fills
    std::string stem;   // picture name without the number and ".png"
    int first;          // 0 where a list cell takes the item off: the clear picture
};

std::vector<Category> categories()
{
    const std::string z = "wc_3/wc_zhuangban/wc_";
    const std::string d = "wc_4/wc_dangao/wc_";
    return {{"3.csb", "girl/toufa", z + "toufa", 1},        {"3.csb", "girl/toufa_hou", z + "toufahou", 1},
            {"3.csb", "girl/toushi", z + "toushi", 0},      {"3.csb", "girl/tousha", z + "tousha", 0},
            {"3.csb", "girl/yifu", z + "yifu", 1},          {"3.csb", "girl/shangyi", "3/st/shangyi_", 1},
            {"3.csb", "girl/xiayi", "3/st/xiayi_", 1},      {"3.csb", "girl/xiezi", z + "xiezi", 1},
            {"3.csb", "girl/xianglian", z + "xianglian", 0}, {"3.csb", "girl/erhuan", z + "erhuan", 0},
            {"3.csb", "girl/shouchi", z + "shouna", 0},     {"4.csb", "dangao/dangao/dangao", d + "dangao", 1},
            {"4.csb", "dangao/dangao/naiyou", d + "naiyou", 0}, {"4.csb", "dangao/dangao/zhuangshi", d + "zhuangshi", 0},
            {"4.csb", "dangao/dangao/hua", d + "hua", 0}};
}

// The cells of every list, cell 0 first.
const char* const kLists[] = {"wc_3/wc_ui/wc_toufa_ui",     "wc_3/wc_ui/wc_yifu_ui",   "wc_3/wc_ui/wc_xiezi_ui",
                              "wc_3/wc_ui/wc_toushi_ui",    "wc_3/wc_ui/wc_tousha_ui", "wc_3/wc_ui/wc_xianglian_ui",
                              "wc_3/wc_ui/wc_erhuan_ui",    "wc_3/wc_ui/wc_shouna_ui", "3/ui/shangyi_ui",
                              "3/ui/xiayi_ui",              "wc_4/wc_ui/wc_naiyou_ui", "wc_4/wc_ui/wc_zhuangshi_ui",
                              "wc_4/wc_ui/wc_hua_ui",       "wc_4/wc_ui/wc_dangao_ui"};

// The size a category's pictures must have: a target filled at its centre is the box
// of its pictures; one filled at its origin shows its start picture.
Size pictureSizeOf(Node* target)
{
    if (target->getContentSize().width > 0) {
        return target->getContentSize();
    }
    return target->getChildren().empty() ? Size() : target->getChildren()[0]->getContentSize();
}

TEST_F(DressPack, EveryPictureTheScenesNameIsInThePackAtItsTargetsSize)
{
    // Every sprite of the layouts shows its picture at the picture's own size.
    for (const char* file : {"3_bj.csb", "3.csb", "3_ui.csb", "4_bj.csb", "4.csb", "4_ui.csb", "5_bj.csb", "5.csb"}) {
        Node* root = layout(file);
        ASSERT_NE(root, nullptr) << file;
        walk(root, [&](Node* node) {
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                RefPtr<Image> image = picture(sprite->getFileName());
                ASSERT_TRUE(image) << file << ": " << node->getName() << " " << sprite->getFileName();
                EXPECT_EQ(sprite->getContentSize(), Size(float(image->getWidth()), float(image->getHeight())))
                    << file << ": " << sprite->getFileName();
            }
            EXPECT_EQ(dynamic_cast<ParticlePlaceholder*>(node), nullptr) << file << ": " << node->getName();
        });
    }

    // All eight items of every category, one size, the size its target shows; the clear
    // picture 0, where a cell takes the item off, of that size too and empty.
    for (const Category& category : categories()) {
        Node* target = find(layout(category.layout), category.target);
        ASSERT_NE(target, nullptr) << category.target;
        const Size size = pictureSizeOf(target);
        EXPECT_GT(size.width, 0.0f) << category.target;
        for (int n = category.first; n <= 8; ++n) {
            const std::string file = category.stem + std::to_string(n) + ".png";
            RefPtr<Image> image = picture(file);
            ASSERT_TRUE(image) << file;
            EXPECT_EQ(Size(float(image->getWidth()), float(image->getHeight())), size) << file << " for " << category.target;
            if (n == 0) {
                EXPECT_EQ(opaquePixels(*image), 0) << file;
            } else {
                EXPECT_GT(opaquePixels(*image), 300) << file;
            }
        }
    }
    // Nine cells of every list, each of the make-up cells' size.
    for (const char* list : kLists) {
        for (const std::string& file : numbered(list, 0, 8)) {
            RefPtr<Image> image = picture(file);
            ASSERT_TRUE(image) << file;
            EXPECT_EQ(image->getWidth(), 100) << file;
            EXPECT_EQ(image->getHeight(), 100) << file;
        }
    }
    // The shared pictures the lists, locks and bars use.
    for (const char* file : {"frame_list/frame_bg.png", "lock_ad.png", "common/page_c.png", "common/page_n.png"}) {
        EXPECT_TRUE(picture(file)) << file;
    }

    // The grooms' sparkle: a burst of hearts that ends by itself.
    ParticleSystem::setRandomSeed(3);
    RefPtr<ParticleSystem> hearts(ParticleSystem::create("particle_nansheng.plist"));
    ASSERT_TRUE(hearts);
    EXPECT_NE(hearts->getTexture(), nullptr);
    EXPECT_GT(hearts->getDuration(), 0.0f);
    for (int frame = 0; frame < 24; ++frame) {
        hearts->update(1.0f / 60.0f);
    }
    EXPECT_GE(hearts->getParticleCount(), 8u);
    for (int frame = 0; frame < 240; ++frame) {
        hearts->update(1.0f / 60.0f);
    }
    EXPECT_EQ(hearts->getParticleCount(), 0u);

    for (const char* sound : {"lingling.mp3", "hecai.mp3", "click_btn.mp3"}) {
        EXPECT_TRUE(FileUtils::getInstance().isFileExist(sound)) << sound;
    }
}

TEST_F(DressPack, ItemsOfACategoryAndCellsOfAListLookDifferent)
{
    // Any two items of a category can be told apart: a good part of what either shows
    // differs. The grooms too.
    for (const Category& category : categories()) {
        std::vector<RefPtr<Image>> items;
        for (int n = 1; n <= 8; ++n) {
            items.push_back(picture(category.stem + std::to_string(n) + ".png"));
            ASSERT_TRUE(items.back()) << category.stem << n;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Difference d = compare(*items[i], *items[j]);
                EXPECT_GT(d.different, d.visible / 5) << category.stem << i + 1 << " against " << j + 1;
            }
        }
    }
    const Difference grooms = compare(*picture("wc_5/wc_boy1.png"), *picture("wc_5/wc_boy2.png"));
    EXPECT_GT(grooms.different, grooms.visible / 3);

    // The nine cells of a list differ from each other, cell 0 from cell 1 as well.
    for (const char* list : kLists) {
        const std::vector<std::string> cells = numbered(list, 0, 8);
        std::vector<RefPtr<Image>> images;
        for (const std::string& file : cells) {
            images.push_back(picture(file));
            ASSERT_TRUE(images.back()) << file;
        }
        for (std::size_t i = 0; i < images.size(); ++i) {
            for (std::size_t j = i + 1; j < images.size(); ++j) {
                EXPECT_GT(compare(*images[i], *images[j]).different, 150) << cells[i] << " against " << cells[j];
            }
        }
    }
}

// ---- putting things on ------------------------------------------------------------------

// What the outfit composition does with an item: empty the target, add the picture at
// the target's origin or at the centre of its content size.
void putOn(Node* target, const std::string& file, bool atOrigin)
{
    target->removeAllChildren();
    Sprite* sprite = Sprite::create(file);
    ASSERT_NE(sprite, nullptr) << file;
    const Size size = target->getContentSize();
    sprite->setPosition(atOrigin ? Vec2(0, 0) : Vec2(size.width * 0.5f, size.height * 0.5f));
    target->addChild(sprite);
}

struct Look {
    int hair, dress, top, skirt, shoes, ornament, veil, necklace, earrings, bouquet;
};

void dress(Node* girl, const Look& look)
{
    const std::string z = "wc_3/wc_zhuangban/wc_";
    auto put = [&](const char* node, const std::string& file, int n, bool atOrigin) {
        Node* target = find(girl, node);
        ASSERT_NE(target, nullptr) << node;
        if (n < 1 && std::string(node) != "toushi" && std::string(node) != "tousha" && std::string(node) != "xianglian" &&
            std::string(node) != "erhuan" && std::string(node) != "shouchi") {
            target->removeAllChildren(); // the dress, top and skirt stay empty below 1
            return;
        }
        putOn(target, file + std::to_string(n) + ".png", atOrigin);
    };
    put("toufa", z + "toufa", look.hair, true);
    put("toufa_hou", z + "toufahou", look.hair, true);
    put("yifu", z + "yifu", look.dress, true);
    put("shangyi", "3/st/shangyi_", look.top, false);
    put("xiayi", "3/st/xiayi_", look.skirt, false);
    put("xiezi", z + "xiezi", look.shoes, false);
    put("toushi", z + "toushi", look.ornament, false);
    put("tousha", z + "tousha", look.veil, false);
    put("xianglian", z + "xianglian", look.necklace, false);
    put("erhuan", z + "erhuan", look.earrings, false);
    put("shouchi", z + "shouna", look.bouquet, false);
}

// The world box of a part of a layer: `from` and `to` are fractions of its content
// (0, 0 bottom left).
Rect partOf(Node* node, Vec2 from, Vec2 to)
{
    const Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(s.width * from.x, s.height * from.y));
    const Vec2 b = node->convertToWorldSpace(Vec2(s.width * to.x, s.height * to.y));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// How much of a layer of the bride shows in a region: the layer drawn black against
// drawn as it is.
int showing(const Shot& shot, Node* layer, const Rect& region)
{
    const RefPtr<Image> plain = shot.draw();
    layer->setColor(Color3B(0, 0, 0));
    const RefPtr<Image> black = shot.draw();
    layer->setColor(Color3B(255, 255, 255));
    return changedInside(*plain, *black, region);
}

TEST_F(DressPack, OutfitsLineUpWithTheBride)
{
    Node* girl = find(layout("3.csb"), "girl");
    Shot shot({layout("3.csb")});
    const Look plain{1, 1, 0, 0, 1, 0, 0, 0, 0, 0};

    // The white slip she wears under her clothes never shows: not under any dress, nor
    // under any top worn over any skirt (the top reaches over the skirt's waistband).
    Node* slip = find(girl, "neiyi");
    ASSERT_NE(slip, nullptr);
    const Rect slipBox = worldBox(slip);
    dress(girl, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    ASSERT_GT(showing(shot, slip, slipBox), 1000) << "the slip shows without clothes";
    for (int n = 1; n <= 8; ++n) {
        Look look = plain;
        look.dress = n;
        dress(girl, look);
        EXPECT_LE(showing(shot, slip, slipBox), 8) << "dress " << n;
    }
    for (int top = 1; top <= 8; ++top) {
        for (int skirt = 1; skirt <= 8; ++skirt) {
            Look look = plain;
            look.dress = 0;
            look.top = top;
            look.skirt = skirt;
            dress(girl, look);
            EXPECT_LE(showing(shot, slip, slipBox), 8) << "top " << top << " over skirt " << skirt;
        }
    }

    // Every pair of shoes hides the bare feet: the lower part of the shoes' box, below
    // the ankles, shows nothing of the body.
    Node* body = find(girl, "shenti");
    const Rect feet = partOf(find(girl, "xiezi"), Vec2(0, 0), Vec2(1, 0.4f));
    find(girl, "xiezi")->removeAllChildren();
    ASSERT_GT(showing(shot, body, feet), 200) << "the bare feet show without shoes";
    for (int n = 1; n <= 8; ++n) {
        Look look = plain;
        look.shoes = n;
        dress(girl, look);
        EXPECT_LE(showing(shot, body, feet), 4) << "shoes " << n;
    }

    // Every hair style covers the top of the head, which the face picture leaves bald:
    // the middle half of the face box's top 15 %, above any hairline, shows nothing of
    // the face.
    Node* face = find(girl, "face");
    const Rect crown = partOf(face, Vec2(0.25f, 0.85f), Vec2(0.75f, 1.0f));
    find(girl, "toufa")->removeAllChildren();
    find(girl, "toufa_hou")->removeAllChildren();
    ASSERT_GT(showing(shot, face, crown), 300) << "the bald crown shows without hair";
    for (int n = 1; n <= 8; ++n) {
        Look look = plain;
        look.hair = n;
        dress(girl, look);
        EXPECT_LE(showing(shot, face, crown), 4) << "hair " << n;
    }

    // Every bouquet is held where the hands meet: the hands' middle (the middle of the
    // forearms' picture, 36 points above its bottom) is hidden by the flowers or stems.
    Node* arms = find(girl, "shou");
    const Vec2 grip = arms->convertToWorldSpace(Vec2(arms->getContentSize().width * 0.5f, 36));
    const Rect hands(grip.x - 4, grip.y - 4, 8, 8);
    ASSERT_GT(showing(shot, arms, hands), 40) << "the hands show without a bouquet";
    for (int n = 1; n <= 8; ++n) {
        Look look = plain;
        look.bouquet = n;
        dress(girl, look);
        EXPECT_EQ(showing(shot, arms, hands), 0) << "bouquet " << n;
    }

    // Every pair of earrings hangs from the ear lobes of the face picture, at (37, 304)
    // and (363, 304) from its top left: the earring pictures are solid there.
    RefPtr<Image> facePicture = picture("wc_3/wc_lian/wc_lian.png");
    Node* earTarget = find(girl, "erhuan");
    for (const Vec2 lobe : {Vec2(37, 304), Vec2(363, 304)}) {
        EXPECT_GT(facePicture->getPixel(int(lobe.x), int(lobe.y)) & 0xff, 200u) << "no ear at " << lobe.x;
        // The lobe in the earrings' picture: both lie on the bride in boxes of her units.
        const Vec2 world = face->convertToWorldSpace(Vec2(lobe.x, 500 - lobe.y));
        const Vec2 inEarrings = earTarget->convertToNodeSpace(world);
        for (int n = 1; n <= 8; ++n) {
            RefPtr<Image> earrings = picture("wc_3/wc_zhuangban/wc_erhuan" + std::to_string(n) + ".png");
            const int x = int(std::lround(inEarrings.x));
            const int y = earrings->getHeight() - 1 - int(std::lround(inEarrings.y));
            int solid = 0;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    solid += (earrings->getPixel(x + dx, y + dy) & 0xff) > 128;
                }
            }
            EXPECT_GE(solid, 13) << "earrings " << n << " at the lobe " << lobe.x;
        }
    }
}

TEST_F(DressPack, EveryItemShowsOnTheDrawnBrideAndCake)
{
    // Each item put on shows most of what its picture holds, drawn at the bride's scale:
    // it does not lie hidden under her other layers (drawn black, it changes that much
    // of the scene). The veil hangs behind her, much of the back hair behind her head,
    // and the top lies partly under her arms.
    Node* girl = find(layout("3.csb"), "girl");
    Shot dressUp({layout("3_bj.csb"), layout("3.csb")});
    struct Item {
        const char* node;
        std::string stem;
        bool atOrigin;
        float share;
        Look look; // what she wears besides
    };
    const std::string z = "wc_3/wc_zhuangban/wc_";
    const Look gown{2, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    const Look separates{2, 0, 1, 1, 1, 0, 0, 0, 0, 0};
    // The looks that would hide an item drawn at the wrong depth: a high-collared top
    // round the necklace, long locks over the ears.
    const Look collar{2, 0, 3, 1, 1, 0, 0, 0, 0, 0};
    const Look locks{1, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    const Item items[] = {{"toufa", z + "toufa", true, 0.7f, gown},          {"toufa_hou", z + "toufahou", true, 0.08f, gown},
                          {"yifu", z + "yifu", true, 0.75f, gown},           {"shangyi", "3/st/shangyi_", false, 0.6f, separates},
                          {"xiayi", "3/st/xiayi_", false, 0.7f, separates},  {"xiezi", z + "xiezi", false, 0.75f, gown},
                          {"toushi", z + "toushi", false, 0.75f, gown},      {"tousha", z + "tousha", false, 0.2f, gown},
                          {"xianglian", z + "xianglian", false, 0.75f, collar}, {"erhuan", z + "erhuan", false, 0.75f, locks},
                          {"shouchi", z + "shouna", false, 0.75f, gown}};
    const float k = find(girl, "face")->getScaleX();
    for (const Item& item : items) {
        Node* target = find(girl, item.node);
        for (int n = 1; n <= 8; ++n) {
            dress(girl, item.look);
            const std::string file = item.stem + std::to_string(n) + ".png";
            putOn(target, file, item.atOrigin);
            const float drawn = float(opaquePixels(*picture(file))) * k * k;
            EXPECT_GT(float(showing(dressUp, target, worldBox(target->getChildren()[0]))), drawn * item.share) << file;
        }
    }

    // The cake: each cream, decoration and flower lies above the cake (put on alone, it
    // all shows), and every cake shows round every cream.
    Node* cake = find(layout("4.csb"), "dangao/dangao");
    Shot cakeShot({layout("4_bj.csb"), layout("4.csb")});
    const std::string d = "wc_4/wc_dangao/wc_";
    const Rect cakeBox = worldBox(cake);
    const char* layers[] = {"naiyou", "zhuangshi", "hua"};
    for (const char* layer : layers) {
        for (int n = 1; n <= 8; ++n) {
            const std::string file = d + layer + std::to_string(n) + ".png";
            putOn(find(cake, layer), file, false);
            EXPECT_GT(float(showing(cakeShot, find(cake, layer), cakeBox)), float(opaquePixels(*picture(file))) * 0.9f) << file;
            putOn(find(cake, layer), d + layer + "0.png", false);
        }
    }
    for (int base = 1; base <= 8; ++base) {
        const std::string file = d + "dangao" + std::to_string(base) + ".png";
        putOn(find(cake, "dangao"), file, false);
        for (int cream = 1; cream <= 8; ++cream) {
            putOn(find(cake, "naiyou"), d + "naiyou" + std::to_string(cream) + ".png", false);
            EXPECT_GT(float(showing(cakeShot, find(cake, "dangao"), cakeBox)), float(opaquePixels(*picture(file))) * 0.5f)
                << file << " under cream " << cream;
        }
    }
}

// Pixels where both pictures (of one size) are solid, and where only `a` is.
std::pair<int, int> overlap(const Image& a, const Image& b)
{
    int both = 0;
    int onlyA = 0;
    for (std::size_t i = 3; i < a.getDataLen(); i += 4) {
        const bool inA = a.getData()[i] > 128;
        const bool inB = b.getData()[i] > 128;
        both += inA && inB;
        onlyA += inA && !inB;
    }
    return {both, onlyA};
}

TEST_F(DressPack, CakeLayersFitEveryCake)
{
    // The eight cakes share one outline, so that a cream or flowers drawn for the tiers
    // fit whichever cake is chosen.
    const std::string d = "wc_4/wc_dangao/wc_";
    std::vector<RefPtr<Image>> cakes;
    for (int n = 1; n <= 8; ++n) {
        cakes.push_back(picture(d + "dangao" + std::to_string(n) + ".png"));
        ASSERT_TRUE(cakes.back());
    }
    for (int n = 1; n < 8; ++n) {
        const auto [both, only] = overlap(*cakes[0], *cakes[n]);
        EXPECT_LT(only + overlap(*cakes[n], *cakes[0]).second, both / 100) << "cake " << n + 1 << " against cake 1";
    }
    // The creams lie on the tiers (a little icing may hang over a rim); the flowers hold
    // to the cake's sides and top, here and there sticking out.
    for (const auto& [stem, share] : std::vector<std::pair<std::string, float>>{{d + "naiyou", 0.85f}, {d + "hua", 0.5f}}) {
        for (int n = 1; n <= 8; ++n) {
            RefPtr<Image> layer = picture(stem + std::to_string(n) + ".png");
            const auto [on, off] = overlap(*layer, *cakes[0]);
            EXPECT_GT(float(on), float(on + off) * share) << stem << n;
        }
    }
}

// ---- the scenes drawn ---------------------------------------------------------------------

// The list as a scene shows it: the cells in the scrolling area at the icon's 1.28, the
// locked cell 4 with its badge where the lock puts it.
void fillList(Node* area, const std::string& stem, int first)
{
    area->removeAllChildren();
    for (int row = 0; row < 5; ++row) {
        const int n = first + row;
        Node* icon = Node::create();
        icon->setContentSize(Size(128, 128));
        icon->setAnchorPoint(Vec2(0.5f, 0.5f));
        icon->setPosition(68, 640 - 64 - 128 * row);
        Sprite* cell = Sprite::create(stem + std::to_string(n) + ".png");
        cell->setPosition(64, 64);
        icon->addChild(cell);
        if (n == 4) {
            Sprite* badge = Sprite::create("lock_ad.png");
            badge->setPosition(64, 128 * 0.4f);
            icon->addChild(badge);
        }
        area->addChild(icon);
    }
}

TEST_F(DressPack, ScenesDrawnForALook)
{
    // Shots for a person to look at: the bride in a few looks with the bar and a list,
    // the shoe mode, the bars' pages, the cake built up, and the grooms with the sparkle.
    Node* girl = find(layout("3.csb"), "girl");
    Node* bar = layout("3_ui.csb");
    Node* area = find(layout("frame_list.csb"), "quyu");
    Shot dressUp({layout("3_bj.csb"), layout("3.csb"), bar, layout("frame_list.csb")});
    struct Named {
        const char* name;
        Look look;
        const char* list;
        int from;
    };
    const Named looks[] = {
        {"dress_up_start", {2, 1, 0, 0, 1, 0, 0, 0, 0, 0}, "wc_3/wc_ui/wc_toufa_ui", 0},
        {"dress_up_look_1", {3, 1, 0, 0, 3, 1, 1, 1, 1, 1}, "wc_3/wc_ui/wc_yifu_ui", 0},
        {"dress_up_look_2", {2, 2, 0, 0, 2, 2, 2, 2, 4, 5}, "wc_3/wc_ui/wc_tousha_ui", 4},
        {"dress_up_look_3", {6, 4, 0, 0, 7, 7, 6, 4, 6, 4}, "wc_3/wc_ui/wc_toushi_ui", 0},
        {"dress_up_look_4", {8, 5, 0, 0, 6, 6, 7, 5, 8, 3}, "wc_3/wc_ui/wc_shouna_ui", 4},
        {"dress_up_look_5", {4, 0, 3, 6, 8, 5, 5, 7, 5, 6}, "3/ui/shangyi_ui", 0},
        {"dress_up_look_6", {5, 0, 7, 3, 2, 3, 4, 8, 2, 7}, "3/ui/xiayi_ui", 4},
        {"dress_up_look_7", {7, 6, 0, 0, 5, 8, 3, 6, 3, 8}, "wc_3/wc_ui/wc_xiezi_ui", 0},
        {"dress_up_look_8", {1, 8, 0, 0, 4, 4, 8, 3, 7, 2}, "wc_3/wc_ui/wc_erhuan_ui", 4},
        {"dress_up_look_9", {2, 3, 0, 0, 1, 1, 3, 1, 1, 7}, "wc_3/wc_ui/wc_xianglian_ui", 0},
        {"dress_up_look_10", {3, 7, 0, 0, 7, 2, 1, 2, 4, 1}, "wc_3/wc_ui/wc_xianglian_ui", 4},
    };
    Node* pages = find(bar, "tool");
    Node* up = find(bar, "up");
    up->setScale(0); // as the scene starts: "up" shows only in the shoe mode
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        dress(girl, looks[i].look);
        fillList(area, looks[i].list, looks[i].from);
        pages->setPositionX(i % 2 == 0 ? 0.0f : -768.0f);
        save(*dressUp.draw(), looks[i].name);
    }

    // The shoe mode: page 2 lowered by 200 and "up" shown. The bar then leaves the shoes
    // in view: drawn with and without it, the shoes' box hardly changes.
    dress(girl, {2, 1, 0, 0, 5, 0, 0, 0, 0, 0});
    fillList(area, "wc_3/wc_ui/wc_xiezi_ui", 0);
    Node* page2 = find(bar, "tool/tool2");
    pages->setPositionX(-768);
    page2->setPosition(768, -200);
    up->setScale(1);
    const Rect shoes = worldBox(find(girl, "xiezi"));
    const RefPtr<Image> withBar = dressUp.draw();
    save(*withBar, "dress_up_shoe_mode");
    bar->setVisible(false);
    const RefPtr<Image> withoutBar = dressUp.draw();
    bar->setVisible(true);
    EXPECT_LT(changedInside(*withBar, *withoutBar, shoes), int(shoes.size.width * shoes.size.height * 0.05f));
    page2->setPosition(768, 0);
    pages->setPositionX(0);
    up->setScale(0);

    // Both pages of both bars, one above the other.
    for (const auto& [file, count] : std::vector<std::pair<std::string, int>>{{"3_ui.csb", 2}, {"4_ui.csb", 1}}) {
        Node* root = layout(file);
        Node* row = find(root, "tool");
        RefPtr<RenderTexture> sheet(RenderTexture::create(768, 260 * count));
        sheet->beginWithClear(Color4B(255, 255, 255, 255));
        for (int page = 1; page <= count; ++page) {
            root->setPosition(0, float(260 * (count - page)));
            row->setPositionX(-768.0f * float(page - 1));
            sheet->visit(root);
        }
        sheet->end();
        root->setPosition(0, 0);
        row->setPositionX(0);
        RefPtr<Image> image(sheet->newImage());
        image->release();
        save(*image, "bar_" + file.substr(0, file.size() - 4));
    }

    // The cake, built up layer by layer, and in a few whole looks.
    layout("frame_list.csb")->removeFromParent();
    Node* cake = find(layout("4.csb"), "dangao/dangao");
    Shot cakeScene({layout("4_bj.csb"), layout("4.csb"), layout("4_ui.csb"), layout("frame_list.csb")});
    const std::string d = "wc_4/wc_dangao/wc_";
    const int cakes[][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 4, 3, 3},
                            {4, 6, 4, 4}, {5, 5, 8, 6}, {6, 8, 6, 5}, {7, 7, 7, 8}, {8, 3, 5, 7}};
    const char* lists[] = {"wc_4/wc_ui/wc_dangao_ui", "wc_4/wc_ui/wc_naiyou_ui", "wc_4/wc_ui/wc_zhuangshi_ui", "wc_4/wc_ui/wc_hua_ui"};
    for (std::size_t i = 0; i < std::size(cakes); ++i) {
        const char* layers[] = {"dangao", "naiyou", "zhuangshi", "hua"};
        for (int l = 0; l < 4; ++l) {
            putOn(find(cake, layers[l]), d + layers[l] + std::to_string(cakes[i][l]) + ".png", false);
        }
        fillList(area, lists[i % 4], i % 2 == 0 ? 0 : 4);
        save(*cakeScene.draw(), "cake_" + std::to_string(i + 1));
    }

    // The grooms as they arrive, and after the second one was tapped: he is at full
    // size with his hearts, the other one shrunk.
    Node* boys = layout("5.csb");
    Shot grooms({layout("5_bj.csb"), boys});
    save(*grooms.draw(), "grooms");
    Node* boy1 = find(boys, "boy1");
    Node* boy2 = find(boys, "boy2");
    boy1->setScale(0.9f);
    ParticleSystem::setRandomSeed(5);
    ParticleSystem* hearts = ParticleSystem::create("particle_nansheng.plist");
    ASSERT_NE(hearts, nullptr);
    hearts->setPosition(boy2->getContentSize().width * 0.5f, boy2->getContentSize().height * 0.5f);
    boy2->addChild(hearts);
    for (int frame = 0; frame < 30; ++frame) {
        hearts->update(1.0f / 60.0f);
    }
    save(*grooms.draw(), "grooms_second_chosen");
}

} // namespace
