// The asset pack of the skin-care and make-up scenes, read as those scenes read it:
// every layout through the engine's layout loader, every node they find by name and
// tag, every picture, particle file and sound they name, and the painted layers,
// whose "before" and "after" pictures must be the same size and format and must look
// different, on their own and once drawn in the scene. The scenes are also drawn to
// build/pack_shots/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/ParticlePlaceholder.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "PackSupport.h"

using namespace lark;
using namespace pack_test;

namespace {

struct FacePack : PackFixture {};

// ---- the nodes the scenes look up ------------------------------------------------------

const Lookup kLookups[] = {
    // skin care: the play area
    {"1.csb", "girl"},
    {"1.csb", "girl/face"},
    {"1.csb", "girl/face/biyan"},
    {"1.csb", "girl/face/yantie_left"},
    {"1.csb", "girl/face/yantie_right"},
    {"1.csb", "girl/face/heiyanquan_left"},
    {"1.csb", "girl/face/heiyanquan_right"},
    {"1.csb", "girl/face/hufu"},
    {"1.csb", "girl/face/runfulu"},
    {"1.csb", "girl/face/mianmo"},
    {"1.csb", "girl/face/ximiannai"},
    {"1.csb", "girl/face/zangwu"},
    {"1.csb", "girl/doudou/doudou"},
    {"1.csb", "girl/doudou/doudou_"},
    {"1.csb", "girl/zamei"},
    // skin care: the tool bar, five pages
    {"1_ui.csb", "bg"},
    {"1_ui.csb", "tool/tool1"},
    {"1_ui.csb", "tool/tool2"},
    {"1_ui.csb", "tool/tool3"},
    {"1_ui.csb", "tool/tool4"},
    {"1_ui.csb", "tool/tool5"},
    {"1_ui.csb", "tool/tool3/yantie_left"},
    {"1_ui.csb", "tool/tool3/yantie_right"},
    {"1_ui.csb", "tool/*/ximiannai_shua"},
    {"1_ui.csb", "tool/*/ximiannai"},
    {"1_ui.csb", "tool/*/hufu"},
    {"1_ui.csb", "tool/*/runfulu"},
    {"1_ui.csb", "tool/*/mianmo_shua"},
    {"1_ui.csb", "tool/*/mianmo"},
    {"1_ui.csb", "tool/*/huasa1"},
    {"1_ui.csb", "tool/*/fencizhen"},
    {"1_ui.csb", "tool/*/mianbang"},
    {"1_ui.csb", "tool/*/niezi"},
    {"1_ui.csb", "tool/*/zhaoxiangji"},
    {"1_ui.csb", "tool/*/xifashui2#3"},
    {"1_ui.csb", "tool/*/hufasu2#6"},
    // make-up: the play area
    {"2.csb", "face"},
    {"2.csb", "face/tongkong"},
    {"2.csb", "face/meimao"},
    {"2.csb", "face/yanxian"},
    {"2.csb", "face/jiemao"},
    {"2.csb", "face/yanying"},
    {"2.csb", "face/saihong"},
    {"2.csb", "face/kouhong"},
    {"2.csb", "face/jiemaogao"},
    {"2.csb", "face/koukong"},
    {"2.csb", "Particle"},
    // make-up: the tool bar, four pages
    {"2_ui.csb", "bg"},
    {"2_ui.csb", "tool/tool1"},
    {"2_ui.csb", "tool/tool2"},
    {"2_ui.csb", "tool/tool3"},
    {"2_ui.csb", "tool/tool4"},
    {"2_ui.csb", "tool/*/tongkong"},
    {"2_ui.csb", "tool/*/meibi"},
    {"2_ui.csb", "tool/*/yanxianbi"},
    {"2_ui.csb", "tool/*/yanyinghe"},
    {"2_ui.csb", "tool/*/yanying_shua"},
    {"2_ui.csb", "tool/*/saihonghe"},
    {"2_ui.csb", "tool/*/saihong_shua"},
    {"2_ui.csb", "tool/*/kouhong"},
    {"2_ui.csb", "tool/*/jiemaohe"},
    {"2_ui.csb", "tool/*/jiemao_shua"},
    // the colour list
    {"frame_list.csb", "quyu"},
    {"frame_list.csb", "bg"},
    // the backgrounds
    {"1_bj.csb", "bj"},
    {"2_bj.csb", "bj"},
};

TEST_F(FacePack, LayoutsHoldEveryNodeTheScenesLookUp)
{
    expectEveryLookupFound(*this, kLookups);

    // The bars: exactly the pages the scenes lay out, every tool a sprite (its drag copy
    // is made from its texture), one tool for each name and tag, every shadow beside a
    // tool of its tag, and no name that the box logic would take for a box image.
    const std::pair<const char*, int> bars[] = {{"1_ui.csb", 5}, {"2_ui.csb", 4}};
    for (const auto& [file, pages] : bars) {
        Node* tool = find(layout(file), "tool");
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(int(tool->getChildrenCount()), pages) << file;
        std::set<std::pair<std::string, int>> seen;
        for (int k = 1; k <= pages; ++k) {
            Node* page = find(tool, "tool" + std::to_string(k));
            ASSERT_NE(page, nullptr) << file << " page " << k;
            EXPECT_EQ(page->getPosition().x, 768.0f * float(k - 1)) << file << " page " << k;
            std::set<int> tags;
            for (Node* child : page->getChildren()) {
                if (child->getName() != "yingzi" && child->getName() != "noclick") {
                    tags.insert(child->getTag());
                }
            }
            for (Node* child : page->getChildren()) {
                const std::string& name = child->getName();
                auto endsWith = [&](const char* end) {
                    const std::string e(end);
                    return name.size() > 3 && name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
                };
                EXPECT_FALSE(endsWith("kai") || endsWith("guan")) << file << ": " << name;
                if (name == "yingzi") {
                    EXPECT_TRUE(tags.count(child->getTag())) << file << ": a shadow of no tool, tag " << child->getTag();
                    continue;
                }
                if (name == "noclick") {
                    continue;
                }
                auto* sprite = dynamic_cast<Sprite*>(child);
                ASSERT_NE(sprite, nullptr) << file << ": " << name;
                EXPECT_NE(sprite->getTexture(), nullptr) << file << ": " << name;
                EXPECT_TRUE(seen.insert({name, child->getTag()}).second) << file << ": two tools " << name;
                EXPECT_EQ(child->getRotation(), 0.0f) << file << ": " << name;
                // Shown whole in the 768-wide bar when its page is in view, above the page dots.
                const Rect box = child->getBoundingBox();
                EXPECT_GE(box.getMinX(), 0.0f) << file << ": " << name;
                EXPECT_LE(box.getMaxX(), 768.0f) << file << ": " << name;
                EXPECT_GE(box.getMinY(), 36.0f) << file << ": " << name;
                EXPECT_LE(box.getMaxY(), 260.0f) << file << ": " << name;
            }
        }
    }

    // The pimples: each pimple has its mark, same tag and place; marks start hidden at
    // opacity 1, pimples shown.
    Node* pimples = find(layout("1.csb"), "girl/doudou");
    ASSERT_NE(pimples, nullptr);
    int pimpleCount = 0;
    for (Node* child : pimples->getChildren()) {
        if (child->getName() != "doudou") {
            EXPECT_EQ(child->getName(), "doudou_");
            EXPECT_EQ(child->getOpacity(), 1) << "mark " << child->getTag();
            continue;
        }
        ++pimpleCount;
        EXPECT_EQ(child->getOpacity(), 255) << "pimple " << child->getTag();
        int marks = 0;
        for (Node* other : pimples->getChildren()) {
            if (other->getName() == "doudou_" && other->getTag() == child->getTag()) {
                ++marks;
                EXPECT_EQ(other->getPosition(), child->getPosition()) << "mark " << child->getTag();
            }
        }
        EXPECT_EQ(marks, 1) << "pimple " << child->getTag();
    }
    EXPECT_GE(pimpleCount, 3);
    EXPECT_GE(int(find(layout("1.csb"), "girl/zamei")->getChildrenCount()), 3);

    // The worn eye patches start off (opacity 1, still hit-testable) over their dark
    // circles; the right one is not yet marked as peelable (its tag is not -1).
    Node* face = find(layout("1.csb"), "girl/face");
    for (const char* side : {"left", "right"}) {
        Node* patch = find(face, std::string("yantie_") + side);
        Node* circle = find(face, std::string("heiyanquan_") + side);
        EXPECT_EQ(patch->getOpacity(), 1) << side;
        EXPECT_EQ(circle->getOpacity(), 255) << side;
        EXPECT_TRUE(patch->getBoundingBox().containsPoint(circle->getPosition())) << side;
    }
    EXPECT_NE(find(face, "yantie_right")->getTag(), -1);
    EXPECT_FALSE(find(face, "biyan")->isVisible());

    // The tweezers zoom the girl to 1.5: she grows about her brows, so every stray hair
    // stays in view above the tool bar.
    Node* girl = find(layout("1.csb"), "girl");
    girl->setScale(1.5f);
    for (Node* hair : find(girl, "zamei")->getChildren()) {
        const Rect box = worldBox(hair);
        EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= 768 && box.getMinY() >= 240 && box.getMaxY() <= 1024)
            << "stray hair " << hair->getTag() << " at " << box.getMidX() << ", " << box.getMidY();
    }
    girl->setScale(1.0f);

    // The particle node of the make-up scene is a real emitter, hidden at start.
    Node* particle = find(layout("2.csb"), "Particle");
    EXPECT_NE(dynamic_cast<ParticleSystem*>(particle), nullptr);
    EXPECT_FALSE(particle->isVisible());

    // The list's scrolling area has a size and lies inside its frame at the right edge.
    Node* list = layout("frame_list.csb");
    const Rect frame = find(list, "bg")->getBoundingBox();
    const Rect area = find(list, "quyu")->getBoundingBox();
    EXPECT_GT(area.size.width, 100.0f);
    EXPECT_GT(area.size.height, 300.0f);
    EXPECT_TRUE(frame.containsPoint(area.origin) && frame.containsPoint(Vec2(area.getMaxX(), area.getMaxY())));
    EXPECT_EQ(frame.getMaxX(), 768.0f);
}

// ---- pictures, particle files, sounds -----------------------------------------------

TEST_F(FacePack, EveryPictureParticleAndSoundTheScenesNameIsInThePack)
{
    // Every sprite of the seven layouts shows its picture at the picture's own size.
    for (const char* file : {"1_bj.csb", "1.csb", "1_ui.csb", "2_bj.csb", "2.csb", "2_ui.csb", "frame_list.csb"}) {
        Node* root = layout(file);
        ASSERT_NE(root, nullptr) << file;
        walk(root, [&](Node* node) {
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                ASSERT_FALSE(sprite->getFileName().empty()) << file << ": " << node->getName();
                RefPtr<Image> image = picture(sprite->getFileName());
                ASSERT_TRUE(image) << file << ": " << sprite->getFileName();
                EXPECT_EQ(sprite->getContentSize(), Size(float(image->getWidth()), float(image->getHeight())))
                    << file << ": " << sprite->getFileName();
            }
            EXPECT_EQ(dynamic_cast<ParticlePlaceholder*>(node), nullptr) << file << ": " << node->getName();
        });
    }

    // Pictures the scenes name in code rather than in a layout.
    std::vector<std::string> named = {
        "wc_1/wc_shiyong/wc_xiahsou.png", "wc_1/wc_shiyong/wc_huasa.png", "wc_1/wc_shiyong/wc_yanquantie1.png",
        "wc_1/wc_shiyong/wc_yanquantie2.png", "wc_1/wc_shiyong/wc_fenci1.png", "wc_1/wc_shiyong/wc_nizi1.png",
        "wc_1/wc_shiyong/wc_nizi2.png", "common/page_c.png", "common/page_n.png", "lock_ad.png"};
    for (const std::string& file : named) {
        EXPECT_TRUE(picture(file)) << file;
    }
    // The tweezers swap pictures on the same drag copy: one size for both.
    EXPECT_EQ(picture("wc_1/wc_shiyong/wc_nizi1.png")->getWidth(), picture("wc_1/wc_shiyong/wc_nizi2.png")->getWidth());
    EXPECT_EQ(picture("wc_1/wc_shiyong/wc_nizi1.png")->getHeight(), picture("wc_1/wc_shiyong/wc_nizi2.png")->getHeight());
    // The spray's mist comes out of the nozzle the game places it at: (61, 203) from
    // the bottom-left corner of the spray picture, so the picture is at least that big.
    RefPtr<Image> sprayPicture = picture("wc_1/wc_shiyong/wc_huasa.png");
    EXPECT_GT(sprayPicture->getWidth(), 61);
    EXPECT_GT(sprayPicture->getHeight(), 203);

    // The particle files, each with its picture.
    for (const char* file : {"pentou.plist", "sanhua3.plist", "xiaoxing.plist"}) {
        RefPtr<ParticleSystem> system(ParticleSystem::create(file));
        ASSERT_TRUE(system) << file;
        EXPECT_NE(system->getTexture(), nullptr) << file;
    }
    RefPtr<ParticleSystem> spray(ParticleSystem::create("pentou.plist"));
    EXPECT_EQ(spray->getDuration(), ParticleSystem::kDurationInfinity) << "the mist lasts as long as the spray is held";

    // The sounds both scenes play.
    for (const char* sound : {"pentou.mp3", "hecai.mp3", "tumo.mp3", "qubanshuang.mp3", "shua.mp3", "zhenglianqi.mp3",
                              "tuodongchenggong.mp3", "paopao.mp3", "jiandao.mp3", "chuifengji.mp3", "xingxing.mp3",
                              "girl.mp3", "click_btn.mp3", "lingling.mp3"}) {
        EXPECT_TRUE(FileUtils::getInstance().isFileExist(sound)) << sound;
    }
}

// ---- painted layers --------------------------------------------------------------------

struct PaintedLayer {
    const char* layout;
    const char* sprite;              // the face sprite painted on
    const char* work;                // its picture: the work image
    std::vector<std::string> paints; // the pictures the brush copies from
};

std::vector<PaintedLayer> paintedLayers()
{
    const std::string z = "wc_2/wc_zhuangban/";
    return {
        {"1.csb", "girl/face/hufu", "wc_1/wc_shiyong/wc_hufu0.png", {"wc_1/wc_shiyong/wc_hufu.png"}},
        {"1.csb", "girl/face/runfulu", "wc_1/wc_shiyong/wc_runfulu0.png", {"wc_1/wc_shiyong/wc_runfulu.png"}},
        {"1.csb", "girl/face/mianmo", "wc_1/wc_shiyong/wc_mianmo0.png", {"wc_1/wc_shiyong/wc_mianmo.png"}},
        {"1.csb", "girl/face/ximiannai", "wc_1/wc_shiyong/wc_ximiannai0.png", {"wc_1/wc_shiyong/wc_ximiannai.png"}},
        {"2.csb", "face/meimao", "wc_2/wc_zhuangban/wc_meimao1.png", numbered(z + "wc_meimao", 2, 8)},
        {"2.csb", "face/yanxian", "wc_2/wc_zhuangban/wc_yanxian1.png", numbered(z + "wc_yanxian", 2, 8)},
        {"2.csb", "face/jiemao", "wc_2/wc_zhuangban/wc_jiemao0.png", numbered(z + "wc_jiemao", 1, 8)},
        {"2.csb", "face/yanying", "wc_2/wc_zhuangban/wc_yanying0.png", numbered(z + "wc_yanying", 1, 8)},
        {"2.csb", "face/saihong", "wc_2/wc_zhuangban/wc_saihong0.png", numbered(z + "wc_saihong", 1, 8)},
        {"2.csb", "face/kouhong", "wc_2/wc_zhuangban/wc_kouhong1.png", numbered(z + "wc_kouhong", 2, 8)},
        // Not painted: a tap swaps the whole picture, so the same rules hold.
        {"2.csb", "face/tongkong", "wc_2/wc_zhuangban/wc_tongkong1.png", numbered(z + "wc_tongkong", 2, 8)},
    };
}

TEST_F(FacePack, PaintedLayersPairWorkAndPaintPicturesOfOneSizeThatLookDifferent)
{
    for (const PaintedLayer& layer : paintedLayers()) {
        auto* sprite = dynamic_cast<Sprite*>(find(layout(layer.layout), layer.sprite));
        ASSERT_NE(sprite, nullptr) << layer.sprite;
        // The brush takes the sprite's own space for the picture's pixels: the sprite
        // shows the work image, unscaled and upright.
        EXPECT_EQ(sprite->getFileName(), layer.work) << layer.sprite;
        EXPECT_EQ(sprite->getScaleX(), 1.0f) << layer.sprite;
        EXPECT_EQ(sprite->getScaleY(), 1.0f) << layer.sprite;
        EXPECT_EQ(sprite->getRotation(), 0.0f) << layer.sprite;
        RefPtr<Image> work = picture(layer.work);
        ASSERT_TRUE(work) << layer.work;
        EXPECT_EQ(pngFormat(layer.work), std::make_pair(8, 6)) << layer.work;
        std::vector<RefPtr<Image>> paints;
        for (const std::string& file : layer.paints) {
            RefPtr<Image> paint = picture(file);
            ASSERT_TRUE(paint) << file;
            EXPECT_EQ(pngFormat(file), std::make_pair(8, 6)) << file;
            ASSERT_EQ(paint->getWidth(), work->getWidth()) << file;
            ASSERT_EQ(paint->getHeight(), work->getHeight()) << file;
            // A stroke shows: most of what the layer holds changes, and that is not a speck.
            const Difference d = compare(*work, *paint);
            EXPECT_GT(d.visible, 200) << file;
            EXPECT_GT(d.different, d.visible / 2) << file << " against " << layer.work;
            paints.push_back(paint);
        }
        // Every colour of a layer can be told from every other one.
        for (std::size_t i = 0; i < paints.size(); ++i) {
            for (std::size_t j = i + 1; j < paints.size(); ++j) {
                const Difference d = compare(*paints[i], *paints[j]);
                EXPECT_GT(d.different, d.visible / 4) << layer.paints[i] << " against " << layer.paints[j];
            }
        }
    }
    // The spray paints the bare mask layer back onto the mask: that picture is clear,
    // so the spray washes the mask off.
    EXPECT_EQ(compare(*picture("wc_1/wc_shiyong/wc_mianmo0.png"), *picture("wc_1/wc_shiyong/wc_mianmo0.png")).visible, 0);
    // The reset of the make-up layers restores the start pictures the layout shows.
    for (const auto& [node, start] : std::vector<std::pair<const char*, const char*>>{
             {"face/meimao", "wc_2/wc_zhuangban/wc_meimao1.png"},   {"face/jiemaogao", "wc_2/wc_zhuangban/wc_jiemao0.png"},
             {"face/saihong", "wc_2/wc_zhuangban/wc_saihong0.png"}, {"face/koukong", "wc_2/wc_zhuangban/wc_kouhong1.png"},
             {"face/yanying", "wc_2/wc_zhuangban/wc_yanying0.png"}, {"face/yanxian", "wc_2/wc_zhuangban/wc_yanxian1.png"}}) {
        auto* sprite = dynamic_cast<Sprite*>(find(layout("2.csb"), node));
        ASSERT_NE(sprite, nullptr) << node;
        EXPECT_EQ(sprite->getFileName(), start) << node;
    }
}

TEST_F(FacePack, EveryMakeUpListHasNineCellsThatDiffer)
{
    for (const char* category : {"tongkong", "meimao", "yanying", "yanxian", "jiemao", "saihong", "kouhong"}) {
        const std::vector<std::string> cells = numbered(std::string("wc_2/wc_ui/wc_") + category + "_ui", 0, 8);
        std::vector<RefPtr<Image>> images;
        for (const std::string& file : cells) {
            RefPtr<Image> image = picture(file);
            ASSERT_TRUE(image) << file;
            // One cell size per list; with the icon's 1.28 it fits the list's area.
            EXPECT_EQ(image->getWidth(), 100) << file;
            EXPECT_EQ(image->getHeight(), 100) << file;
            images.push_back(image);
        }
        for (std::size_t i = 0; i < images.size(); ++i) {
            for (std::size_t j = i + 1; j < images.size(); ++j) {
                EXPECT_GT(compare(*images[i], *images[j]).different, 60) << cells[i] << " against " << cells[j];
            }
        }
    }
    EXPECT_GE(find(layout("frame_list.csb"), "quyu")->getContentSize().width, 128.0f);
}

// ---- where the tools act --------------------------------------------------------------------

// A drag copy as the scenes pose it, and the point where the scene says the tool acts,
// from the touch (the copy's position), the copy's content size w, h and scale s.
struct ToolTip {
    const char* tool;
    const char* picture;
    Vec2 anchor;
    float rotation;
    float scale;
    Vec2 (*tip)(float w, float h, float s);
    float reach = 8; // how far from solid picture the point may lie
};

constexpr float kC = 0.66577375f;

const ToolTip kToolTips[] = {
    {"ximiannai_shua", "wc_1/wc_ui/wc_ximiannai_shua.png", {0.5f, 0.5f}, 0, 1, [](float, float h, float s) { return Vec2(0, 0.5f * h * s); }},
    {"hufu", "wc_1/wc_shiyong/wc_xiahsou.png", {0.5f, 0.5f}, 0, 1, [](float w, float h, float s) { return Vec2(-0.36f * w * s, 0.5f * h * s); }},
    {"mianmo_shua", "wc_1/wc_ui/wc_mianmo_shua.png", {1, 0}, 0, 1, [](float w, float h, float s) { return Vec2(-0.75f * w * s, 0.68f * h * s); }},
    {"huasa1", "wc_1/wc_shiyong/wc_huasa.png", {0.52f, 0.25f}, 0, 0.8f, [](float w, float h, float s) { return Vec2(-0.02f * w * s, 0.75f * h * s); }},
    {"fencizhen", "wc_1/wc_shiyong/wc_fenci1.png", {0.5f, 0.5f}, 0, 1, [](float w, float h, float s) { return Vec2(-0.5f * w * s, 0.5f * h * s); }},
    {"mianbang", "wc_1/wc_ui/wc_mianbang.png", {0.5f, 0.5f}, 0, 1, [](float w, float h, float s) { return Vec2(-0.5f * w * s, 0.5f * h * s); }},
    // Open tweezers act between their two tips.
    {"niezi", "wc_1/wc_shiyong/wc_nizi2.png", {0.5f, 0.5f}, 0, 1, [](float w, float h, float s) { return Vec2(-0.5f * w * s, 0.5f * h * s); }, 14},
    {"niezi", "wc_1/wc_shiyong/wc_nizi1.png", {0.5f, 0.5f}, 0, 1, [](float w, float h, float s) { return Vec2(-0.5f * w * s, 0.5f * h * s); }},
    {"meibi", "wc_2/wc_ui/wc_meibi.png", {0.5f, 0.5f}, 45, 1, [](float w, float, float s) { return Vec2(-0.65f * w * s * kC * kC, 0.65f * w * s * kC); }},
    {"yanxianbi", "wc_2/wc_ui/wc_yanxianbi.png", {0.5f, 0.5f}, 45, 1, [](float w, float, float s) { return Vec2(-0.65f * w * s * kC * kC, 0.65f * w * s * kC); }},
    {"jiemao_shua", "wc_2/wc_ui/wc_jiemao_shua.png", {0.5f, 0.5f}, -45, 1, [](float, float h, float s) { return Vec2(-0.5f * h * s * kC, 0.5f * h * s * kC); }},
    {"kouhong", "wc_2/wc_ui/wc_kouhong.png", {0.5f, 0.5f}, -45, 1, [](float, float h, float s) { return Vec2(-0.5f * h * s * kC, 0.5f * h * s * kC); }},
    {"yanying_shua", "wc_2/wc_ui/wc_yanying_shua.png", {1, 0}, 0, 1, [](float w, float h, float s) { return Vec2(-w * s, h); }},
    {"saihong_shua", "wc_2/wc_ui/wc_saihong_shua.png", {1, 0}, 0, 1, [](float, float h, float s) { return Vec2(0, 0.5f * h * s); }},
};

TEST_F(FacePack, EveryToolActsWhereItsPictureHasItsWorkingEnd)
{
    // The point each scene computes lies on the tool's own picture (within a few
    // points of a solid pixel), not in the air beside it. A sheet shows each copy with
    // its point marked.
    RefPtr<Node> stage(Node::create());
    const int columns = 4;
    const Size cell(192, 240);
    int index = 0;
    std::vector<Vec2> marks;
    for (const ToolTip& tool : kToolTips) {
        RefPtr<Image> image = picture(tool.picture);
        ASSERT_TRUE(image) << tool.picture;
        Sprite* copy = Sprite::create(tool.picture);
        copy->setAnchorPoint(tool.anchor);
        copy->setRotation(tool.rotation);
        copy->setScale(tool.scale);
        const Size size = copy->getContentSize();
        // The copy in the middle of its place on the sheet (the scenes turn only
        // copies held by their centre).
        const Vec2 middle(cell.width * (float(index % columns) + 0.5f), 1024 - cell.height * (float(index / columns) + 0.5f));
        const Vec2 touch = middle + Vec2((tool.anchor.x - 0.5f) * size.width, (tool.anchor.y - 0.5f) * size.height) * tool.scale;
        copy->setPosition(touch);
        stage->addChild(copy);
        const Vec2 tip = touch + tool.tip(size.width, size.height, tool.scale);
        marks.push_back(tip);
        const Vec2 local = copy->convertToNodeSpace(tip);
        int nearest = 1 << 30;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                if ((image->getPixel(x, y) & 0xff) > 128) {
                    const float dx = float(x) + 0.5f - local.x;
                    const float dy = float(image->getHeight() - y) - 0.5f - local.y;
                    nearest = std::min(nearest, int(dx * dx + dy * dy));
                }
            }
        }
        EXPECT_LE(float(nearest), tool.reach * tool.reach) << tool.tool << " (" << tool.picture << ") acts at " << local.x << ", " << local.y
                                  << " of its picture";
        ++index;
    }
    // The spray's mist, as the scene puts it on the spray's copy, half a second in.
    Sprite* spray = Sprite::create("wc_1/wc_shiyong/wc_huasa.png");
    spray->setAnchorPoint(Vec2(0.52f, 0.25f));
    spray->setScale(0.8f);
    spray->setPosition(576, 140);
    stage->addChild(spray);
    ParticleSystem::setRandomSeed(7);
    ParticleSystem* mist = ParticleSystem::create("pentou.plist");
    ASSERT_NE(mist, nullptr);
    mist->setPosition(61, 203);
    spray->addChild(mist, -1);
    for (int frame = 0; frame < 30; ++frame) {
        mist->update(1.0f / 60.0f);
    }
    EXPECT_GT(mist->getParticleCount(), 10u);
    RefPtr<RenderTexture> sheet(RenderTexture::create(768, 1024));
    sheet->beginWithClear(Color4B(96, 96, 110, 255));
    sheet->visit(stage.get());
    for (const Vec2& mark : marks) {
        RefPtr<Node> dot(LayerColor::create(Color4B(255, 0, 0, 255), 6, 6));
        dot->setPosition(mark.x - 3, mark.y - 3);
        sheet->visit(dot.get());
    }
    sheet->end();
    RefPtr<Image> shot(sheet->newImage());
    shot->release();
    save(*shot, "tool_tips");
}

// ---- the scenes drawn ---------------------------------------------------------------------

TEST_F(FacePack, EveryPaintedLookShowsInTheDrawnScene)
{
    Shot skin({layout("1_bj.csb"), layout("1.csb"), layout("1_ui.csb")});
    Shot makeUp({layout("2_bj.csb"), layout("2.csb"), layout("2_ui.csb"), layout("frame_list.csb")});
    const RefPtr<Image> skinBefore = skin.draw();
    const RefPtr<Image> makeUpBefore = makeUp.draw();
    save(*skinBefore, "skin_care");
    save(*makeUpBefore, "make_up");

    // Each look put on its layer alone changes most of what its picture changes: no
    // layer lies hidden under the hair, the face or another layer.
    for (const PaintedLayer& layer : paintedLayers()) {
        auto* sprite = dynamic_cast<Sprite*>(find(layout(layer.layout), layer.sprite));
        ASSERT_NE(sprite, nullptr);
        const Shot& shot = std::string(layer.layout) == "1.csb" ? skin : makeUp;
        const RefPtr<Image>& before = std::string(layer.layout) == "1.csb" ? skinBefore : makeUpBefore;
        RefPtr<Image> work = picture(layer.work);
        for (const std::string& file : layer.paints) {
            ASSERT_TRUE(sprite->setTexture(file));
            const RefPtr<Image> after = shot.draw();
            const int expected = compare(*work, *picture(file)).different;
            EXPECT_GT(changedInside(*before, *after, worldBox(sprite)), expected / 2) << file << " on " << layer.sprite;
            if (file == layer.paints.back() || layer.paints.size() == 1) {
                std::string name = file.substr(file.rfind('/') + 1);
                save(*after, "look_" + name.substr(0, name.size() - 4));
            }
            sprite->setTexture(layer.work);
        }
    }

    // For a person to look at: every look of each scene at once, in a few colours.
    Node* skinFace = find(layout("1.csb"), "girl/face");
    dynamic_cast<Sprite*>(find(skinFace, "mianmo"))->setTexture("wc_1/wc_shiyong/wc_mianmo.png");
    find(skinFace, "yantie_left")->setOpacity(255);
    find(skinFace, "yantie_right")->setOpacity(255);
    find(skinFace, "heiyanquan_left")->setOpacity(1);
    find(skinFace, "heiyanquan_right")->setOpacity(1);
    save(*skin.draw(), "skin_care_mask_and_patches");
    dynamic_cast<Sprite*>(find(skinFace, "mianmo"))->setTexture("wc_1/wc_shiyong/wc_mianmo0.png");
    find(skinFace, "biyan")->setVisible(true);
    dynamic_cast<Sprite*>(find(skinFace, "ximiannai"))->setTexture("wc_1/wc_shiyong/wc_ximiannai.png");
    save(*skin.draw(), "skin_care_foam_eyes_closed");
    find(layout("1.csb"), "girl")->setScale(1.5f);
    save(*skin.draw(), "skin_care_zoomed");
    find(layout("1.csb"), "girl")->setScale(1.0f);

    Node* face = find(layout("2.csb"), "face");
    Node* tools = find(layout("2_ui.csb"), "tool");
    Node* area = find(layout("frame_list.csb"), "quyu");
    const char* categories[] = {"tongkong", "meimao", "yanying", "yanxian", "jiemao", "saihong", "kouhong"};
    for (int n = 1; n <= 8; ++n) {
        const std::string number = std::to_string(n);
        const std::pair<const char*, std::string> looks[] = {
            {"tongkong", "wc_tongkong" + number}, {"meimao", "wc_meimao" + number}, {"yanxian", "wc_yanxian" + number},
            {"jiemao", "wc_jiemao" + number},     {"yanying", "wc_yanying" + number}, {"saihong", "wc_saihong" + number},
            {"kouhong", "wc_kouhong" + number}};
        for (const auto& [node, picture] : looks) {
            dynamic_cast<Sprite*>(find(face, node))->setTexture("wc_2/wc_zhuangban/" + picture + ".png");
        }
        // The list as it would show one category, and the bar on page (n - 1) % 4 + 1.
        area->removeAllChildren();
        const char* category = categories[(n - 1) % 7];
        for (int cell = 0; cell < 5; ++cell) {
            Sprite* icon = Sprite::create(std::string("wc_2/wc_ui/wc_") + category + "_ui" + std::to_string(cell) + ".png");
            icon->setPosition(68, 640 - 64 - 128 * cell);
            area->addChild(icon);
            if (cell == 2 || cell == 4) { // locked cells: the badge at 0.4 of the 128-point icon
                Sprite* badge = Sprite::create("lock_ad.png");
                badge->setPosition(50, 50 - 0.1f * 128);
                icon->addChild(badge);
            }
        }
        tools->setPositionX(-768.0f * float((n - 1) % 4));
        save(*makeUp.draw(), "make_up_colours_" + number);
    }
    // Every page of both bars, one above the other, the locked tools with their badge
    // where the lock puts it.
    for (const char* locked : {"tool/tool1/xifashui2", "tool/tool2/hufasu2"}) {
        Node* tool = find(layout("1_ui.csb"), locked);
        Sprite* badge = Sprite::create("lock_ad.png");
        badge->setPosition(tool->getContentSize().width * 0.5f, tool->getContentSize().height * 0.2f);
        tool->addChild(badge);
    }
    for (const auto& [file, pages] : std::vector<std::pair<std::string, int>>{{"1_ui.csb", 5}, {"2_ui.csb", 4}}) {
        Node* bar = layout(file);
        Node* pageRow = find(bar, "tool");
        const Vec2 home = bar->getPosition();
        RefPtr<RenderTexture> sheet(RenderTexture::create(768, 260 * pages));
        sheet->beginWithClear(Color4B(255, 255, 255, 255));
        for (int page = 1; page <= pages; ++page) {
            bar->setPosition(home.x, float(260 * (pages - page)));
            pageRow->setPositionX(-768.0f * float(page - 1));
            sheet->visit(bar);
        }
        sheet->end();
        bar->setPosition(home);
        pageRow->setPositionX(0);
        RefPtr<Image> image(sheet->newImage());
        image->release();
        save(*image, "bar_" + file.substr(0, file.size() - 4));
    }
}

} // namespace
