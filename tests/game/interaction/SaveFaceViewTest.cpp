// Outfit composition on a small layout built in code: every category's target, picture
// and placement, a number below 1 leaving the target empty; the fly-in frame by frame
// (two turns in 0.6 s, the item put on as it lands, the sparkle then); the outfit rule
// between dress, top and skirt with its sparkles; the face photograph (one held, its
// pixels the face's own and nothing else, pasted to fit the bride's face); and a view
// or scene that goes mid-flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/interaction/SaveFaceView.h"
#include "game/scenes/MakeUpView.h"
#include "game/state/VexoData.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/game/GameStage.h"

using game::SaveFaceView;
using game::VexoData;
using game::VexoEffectLayer;
using lark::Node;
using lark::Vec2;

namespace {

using Operation = void (SaveFaceView::*)(bool, Node*, Vec2);
using Store = void (VexoData::*)(std::int32_t);
using Path = std::vector<std::string>;

// Every target of the layout, by its path under the UI node.
const std::vector<Path> kTargets = {
    {"girl", "toufa"},     {"girl", "toufa_hou"},        {"girl", "toushi"},         {"girl", "tousha"},
    {"girl", "yifu"},      {"girl", "shangyi"},          {"girl", "xiayi"},          {"girl", "xiezi"},
    {"girl", "xianglian"}, {"girl", "erhuan"},           {"girl", "shouchi"},        {"dangao", "dangao", "dangao"},
    {"dangao", "dangao", "naiyou"}, {"dangao", "dangao", "zhuangshi"}, {"dangao", "dangao", "hua"},
};

// The picture prefixes of the pack the tests draw: numbers 1 to 5 of each.
const std::vector<std::string> kPicturePrefixes = {
    "wc_2/wc_zhuangban/wc_tongkong", "wc_3/wc_zhuangban/wc_toufa",     "wc_3/wc_zhuangban/wc_toufahou",
    "wc_3/wc_zhuangban/wc_toushi",   "wc_3/wc_zhuangban/wc_tousha",    "wc_3/wc_zhuangban/wc_yifu",
    "3/st/shangyi_",                 "3/st/xiayi_",                    "wc_3/wc_zhuangban/wc_xiezi",
    "wc_3/wc_zhuangban/wc_xianglian", "wc_3/wc_zhuangban/wc_erhuan",   "wc_3/wc_zhuangban/wc_shouna",
    "wc_4/wc_dangao/wc_dangao",      "wc_4/wc_dangao/wc_naiyou",       "wc_4/wc_dangao/wc_zhuangshi",
    "wc_4/wc_dangao/wc_hua",         "wc_3/wc_ui/wc_toushi_ui",
};

// The face is 120 × 160, the same as the bride's face node, and its blue square is off centre so
// that a flipped or mirrored picture can be told from an upright one. The square takes a third of
// the width and a quarter of the height.
constexpr const char* kFacePicture = "test/face.png"; // 120 × 160: red, a blue square top left
constexpr const char* kBackdropPicture = "test/backdrop.png";
constexpr const char* kCoverPicture = "test/cover.png";

// Takes the names one level at a time. A name that is not found gives null, which is carried
// through the rest of the path, and an empty path gives the starting node itself.
Node* findPath(Node* from, const Path& path)
{
    for (const std::string& name : path) {
        from = from != nullptr ? from->getChildByName(name) : nullptr;
    }
    return from;
}

// The bride, the cake and a make-up face, each target a node of its own size and
// place holding one child "old" that an emptied target loses.
class OutfitStage : public SaveFaceView {
public:
    static OutfitStage* create() { return lark::createAndInit<OutfitStage>(); }

    // Builds the tree the view looks up by name. The scales are chosen to differ between branches,
    // so a position or size used in the wrong space shows up as a wrong number.
    void onRun() override
    {
        Node* ui = Node::create();
        ui->setContentSize({768, 1024});
        // Neither the scale nor the offset is neutral, so UI coordinates and window coordinates
        // never agree by accident.
        ui->setScale(1.25f);
        ui->setPosition(20, 30);
        addChild(ui);
        setUINode(ui);

        lark::Sprite* face = lark::Sprite::create(kFacePicture);
        face->setName("face");
        face->setPosition(300, 1300);
        ui->addChild(face);
        // The pupils are a real sprite, unlike the plain nodes of the other targets, because their
        // category changes the picture of the node itself instead of adding a child.
        lark::Sprite* pupils = lark::Sprite::create("wc_2/wc_zhuangban/wc_tongkong1.png");
        pupils->setName("tongkong");
        pupils->setPosition(60, 70);
        face->addChild(pupils);

        Node* girl = Node::create();
        girl->setName("girl");
        girl->setContentSize({400, 900});
        girl->setPosition(120, 100);
        // With the UI scale this gives 1.25 × 0.8 = 1, so the bride's parts appear at their own
        // size, while the make-up face beside her appears at 1.25.
        girl->setScale(0.8f);
        ui->addChild(girl);
        Node* cake = Node::create();
        cake->setName("dangao");
        cake->setPosition(500, 80);
        ui->addChild(cake);
        // The cake has two nested nodes named "dangao", and a target of that name inside them,
        // hence the three names in its path.
        Node* body = Node::create();
        body->setName("dangao");
        body->setPosition(10, 20);
        body->setScale(0.9f);
        cake->addChild(body);

        // The index gives each target a size and place of its own. The ornament, third in the list
        // with i = 2, is 28 × 34 at (60, 100), so its centre is (14, 17). Distinct places also let
        // sparkles() tell which target a sparkle sits on.
        int i = 0;
        for (const Path& path : kTargets) {
            Node* target = Node::create();
            target->setName(path.back());
            target->setContentSize({20.0f + 4.0f * float(i), 30.0f + 2.0f * float(i)});
            target->setPosition(10.0f + 25.0f * float(i), 20.0f + 40.0f * float(i));
            Node* old = Node::create();
            old->setName("old");
            target->addChild(old);
            (path.front() == "girl" ? girl : body)->addChild(target);
            ++i;
        }
        // The bride's face gets no "old" child, so its children are exactly what addSaveFace() put
        // there. It is also left out of kTargets, since no category dresses it.
        Node* brideFace = Node::create();
        brideFace->setName("face");
        brideFace->setContentSize({120, 160});
        brideFace->setAnchorPoint({0.5f, 0.5f});
        brideFace->setPosition(200, 760);
        girl->addChild(brideFace);
    }

    Node* at(const Path& path) const { return findPath(getUINode(), path); }
};

// A make-up view that stands a face of its own, as its layout will.
class FaceMakeUp : public game::MakeUpView {
public:
    static FaceMakeUp* create() { return lark::createAndInit<FaceMakeUp>(); }
    // The base class runs first, then the UI node is added and registered, so the face is found by
    // name through getUINode() when the photograph is taken.
    void onRun() override
    {
        MakeUpView::onRun();
        Node* ui = Node::create();
        // 1080 / 768 = 1.40625, so the face is 168.75 × 225 points in the window here, larger than
        // the 150 × 200 it has in OutfitStage.
        ui->setScale(1.40625f);
        addChild(ui);
        setUINode(ui);
        lark::Sprite* face = lark::Sprite::create(kFacePicture);
        face->setName("face");
        face->setPosition(380, 700);
        ui->addChild(face);
    }
};

// Each test gets a fresh fixture with its own drawn picture pack and an OutfitStage on the main
// layer. Tests store a number in VexoData, call an operation of the view, then read the outcome
// from the target nodes, the effect layer, the stored numbers or rendered pixels. VexoData and the
// effect layer are reached through getInstance() and outlive a layout, so tests that go through
// several cases reset what they depend on between them.
class SaveFaceViewTest : public game::testing::GameStage {
protected:
    // The order matters: the window size is set before the root is built, and the pictures are
    // written and their folder made searchable before the stage creates sprites from them.
    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({1080, 2340});
        lark::SettingsStore::getInstance().setBoolForKey("yinsi_agree", true);
        buildRoot();
        for (const std::string& prefix : kPicturePrefixes) {
            for (int n = 1; n <= 5; ++n) {
                // Picture n is a square of side 4 + n, so a sprite's size tells which number it
                // shows: number 4 is 8 × 8.
                writePicture(prefix + std::to_string(n) + ".png", 4 + n, 4 + n,
                             [](int, int) { return lark::Color4B(200, 100, 50, 255); });
            }
        }
        // Row 0 is the top of the picture, so the blue square is at the top left as seen on
        // screen.
        writePicture(kFacePicture, 120, 160, [](int x, int row) {
            return x < 40 && row < 40 ? lark::Color4B(0, 0, 255, 255) : lark::Color4B(255, 0, 0, 255);
        });
        writePicture(kBackdropPicture, 64, 64, [](int, int) { return lark::Color4B(0, 255, 0, 255); });
        writePicture(kCoverPicture, 50, 50, [](int, int) { return lark::Color4B(255, 255, 0, 255); });
        lark::FileUtils::getInstance().addSearchPath(pictures.path().string(), true);
        stage = OutfitStage::create();
        game::VexoMainLayer::getInstance()->addUINode(stage);
    }

    // Asks `pixel` for each colour by column and row, rows from the top, and saves the result
    // under the name the game will load. A failed ASSERT leaves only this function, so the caller
    // goes on with the test already marked as failed.
    void writePicture(const std::string& name, int w, int h, const std::function<lark::Color4B(int, int)>& pixel)
    {
        std::vector<std::uint8_t> rgba;
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                const lark::Color4B c = pixel(x, row);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        lark::RefPtr<lark::Image> image(new lark::Image());
        // Gives up the reference that came with `new`, so the RefPtr is the sole owner and the
        // image goes at the end of the function.
        image->release();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), w, h));
        const std::string path = pictures.file(name);
        // The names carry folders such as "wc_3/wc_zhuangban", which must exist before the file
        // can be saved.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(image->saveToFile(path));
    }

    // A new layout in place of the old.
    void freshStage()
    {
        // Brings back the "old" markers in all targets. The numbers in VexoData and the children
        // of the effect layer stay as they are, so callers deal with those themselves.
        stage->removeFromParent();
        stage = OutfitStage::create();
        game::VexoMainLayer::getInstance()->addUINode(stage);
    }

    static VexoEffectLayer* effects() { return VexoEffectLayer::getInstance(); }
    static VexoData* data() { return VexoData::getInstance(); }

    // The sparkles on the effect layer so far, as the names of the targets they sit on.
    std::vector<std::string> sparkles() const
    {
        // A sparkle keeps no link to its target, so the target is recognised by place. The names
        // come in the order of the layer's children, which the outfit test relies on.
        std::vector<std::string> on;
        for (Node* child : effects()->getChildren()) {
            if (dynamic_cast<lark::ParticleSystem*>(child) == nullptr) {
                continue;
            }
            std::string name = "?";
            // The pupils are added here because they can sparkle too but are not in kTargets,
            // whose nodes are checked for the "old" marker.
            std::vector<Path> candidates = kTargets;
            candidates.push_back({"face", "tongkong"});
            for (const Path& path : candidates) {
                Node* target = stage->at(path);
                // A node's position is in its parent's space, so it goes to the window through the
                // parent and from there into the effect layer's space.
                const Vec2 spot = effects()->convertToNodeSpace(
                    target->getParent()->convertToWorldSpace(target->getPosition()));
                // The tolerance takes up rounding in the conversions; a sparkle near no target
                // keeps "?" and fails the comparison.
                if (spot.distance(child->getPosition()) < 0.01f) {
                    name = path.back();
                }
            }
            on.push_back(name);
        }
        return on;
    }

    // What a target holds: the file of each child sprite, "old" for the untouched
    // marker.
    std::vector<std::string> contents(const Path& path) const
    {
        // An untouched target gives {"old"} and an emptied one gives {}, so the two outcomes stay
        // distinguishable.
        std::vector<std::string> shown;
        for (Node* child : stage->at(path)->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            shown.push_back(sprite != nullptr ? sprite->getFileName() : child->getName());
        }
        return shown;
    }

    static int countChimes()
    {
        // Goes through the whole record of sound calls, so a test that may already have heard a
        // chime compares with an earlier count.
        int n = 0;
        for (const std::string& call : soundCalls()) {
            n += call.find("lingling.mp3") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // The sprites on the effect layer that are not sparkles: flying icons.
    static std::vector<lark::Sprite*> flyingSprites()
    {
        // Sorting by type is enough: a sparkle is a particle system and fails the cast to Sprite,
        // so it never counts as a flying icon.
        std::vector<lark::Sprite*> found;
        for (Node* child : effects()->getChildren()) {
            if (auto* sprite = dynamic_cast<lark::Sprite*>(child)) {
                found.push_back(sprite);
            }
        }
        return found;
    }

    // A list cell as the lists lay it out: a plain node with the item sprite "icon".
    static Node* makeCell(const std::string& picture, Vec2 at)
    {
        // The item must be named "icon" as in the real lists. The cell hangs on the root, outside
        // the stage, so it is there whatever happens to the view.
        Node* cell = Node::create();
        lark::Sprite* item = lark::Sprite::create(picture);
        item->setName("icon");
        cell->addChild(item);
        cell->setPosition(at);
        root()->addChild(cell);
        return cell;
    }

    // The window as the player sees it, drawn into a render texture; rows from the top.
    static lark::RefPtr<lark::Image> captureWindow()
    {
        // The target has the window's full size, so one pixel is one window point and a pixel can
        // be compared directly with a world position. A window y becomes row height - y.
        const lark::Size win = lark::Director::getInstance()->getWinSize();
        lark::RefPtr<lark::RenderTexture> frame(lark::RenderTexture::create(int(win.width), int(win.height)));
        frame->begin();
        frame->visit(root());
        frame->end();
        // newImage() hands over a reference, which the release below gives up once the RefPtr
        // holds its own.
        lark::RefPtr<lark::Image> image(frame->newImage());
        image->release();
        return image;
    }

    // Holds the drawn pack; as a member it lasts as long as the test that loads pictures from it.
    lark::filetest::TempDir pictures;
    // Does not own the node: the main layer does. Once the view is removed the pointer must be
    // replaced or set to null before anyone uses it again.
    OutfitStage* stage = nullptr;
};

// [SECTION] category operations

struct CategoryCase {
    const char* category;
    Operation operation;
    Store store;
    // The first target is the one that sparkles, and `pictures` runs parallel to this list.
    std::vector<Path> targets;
    std::vector<std::string> pictures; // per target, the number 3 and ".png" follow
    // True for hair and dress, whose pictures go at the target's (0, 0); the other categories put
    // theirs at the middle of the target's content size.
    bool atOrigin;
};

// With no list cell given, an operation puts the item on at once, so the results can be read
// without running a frame. All targets are looked at for each category, which also catches one
// that writes to a neighbour's node.
TEST_F(SaveFaceViewTest, EachCategoryPutsItsStoredItemOnItsTargetsAloneAndANumberBelowOneLeavesThemEmpty)
{
    const std::vector<CategoryCase> cases = {
        {"hair", &SaveFaceView::addDressUpTouFa, &VexoData::setTouFa, {{"girl", "toufa"}, {"girl", "toufa_hou"}},
         {"wc_3/wc_zhuangban/wc_toufa", "wc_3/wc_zhuangban/wc_toufahou"}, true},
        {"ornament", &SaveFaceView::addDressUpTouShi, &VexoData::setTouShi, {{"girl", "toushi"}},
         {"wc_3/wc_zhuangban/wc_toushi"}, false},
        {"veil", &SaveFaceView::addDressUpTouSha, &VexoData::setTouSha, {{"girl", "tousha"}},
         {"wc_3/wc_zhuangban/wc_tousha"}, false},
        {"dress", &SaveFaceView::addDressUpYiFu, &VexoData::setYiFu, {{"girl", "yifu"}},
         {"wc_3/wc_zhuangban/wc_yifu"}, true},
        {"top", &SaveFaceView::addDressUpShangYi, &VexoData::setShangYi, {{"girl", "shangyi"}}, {"3/st/shangyi_"},
         false},
        {"skirt", &SaveFaceView::addDressUpXiaYi, &VexoData::setXiaYi, {{"girl", "xiayi"}}, {"3/st/xiayi_"}, false},
        {"shoes", &SaveFaceView::addDressUpXieZi, &VexoData::setShoe, {{"girl", "xiezi"}},
         {"wc_3/wc_zhuangban/wc_xiezi"}, false},
        {"necklace", &SaveFaceView::addDressUpXiangLian, &VexoData::setXiangLian, {{"girl", "xianglian"}},
         {"wc_3/wc_zhuangban/wc_xianglian"}, false},
        {"earrings", &SaveFaceView::addDressUpErHuan, &VexoData::setErHuan, {{"girl", "erhuan"}},
         {"wc_3/wc_zhuangban/wc_erhuan"}, false},
        {"bouquet", &SaveFaceView::addDressUpShouChi, &VexoData::setShouChi, {{"girl", "shouchi"}},
         {"wc_3/wc_zhuangban/wc_shouna"}, false},
        {"cake", &SaveFaceView::addDaGao, &VexoData::setDanGao, {{"dangao", "dangao", "dangao"}},
         {"wc_4/wc_dangao/wc_dangao"}, false},
        {"cream", &SaveFaceView::addNaiYou, &VexoData::setNaiYou, {{"dangao", "dangao", "naiyou"}},
         {"wc_4/wc_dangao/wc_naiyou"}, false},
        {"decoration", &SaveFaceView::addZhuangShi, &VexoData::setDanGaoZhuangShi, {{"dangao", "dangao", "zhuangshi"}},
         {"wc_4/wc_dangao/wc_zhuangshi"}, false},
        {"flowers", &SaveFaceView::addHua, &VexoData::setHua, {{"dangao", "dangao", "hua"}},
         {"wc_4/wc_dangao/wc_hua"}, false},
    };
    // Each case ends with 0 stored in its category. That matters for dress, top and skirt, which
    // follow one another: the dress is back to none before the top is tried, so the outfit rule
    // takes no part here.
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.category);
        freshStage();
        effects()->removeAllChildren();
        (data()->*c.store)(3);
        (stage->*c.operation)(true, nullptr, Vec2());

        for (const Path& path : kTargets) {
            const auto own = std::find(c.targets.begin(), c.targets.end(), path);
            if (own == c.targets.end()) {
                EXPECT_EQ(contents(path), std::vector<std::string>{"old"}) << path.back() << " is not this category's";
                continue;
            }
            // The target's place in the category's list picks its picture: the back hair is
            // second, so it expects "wc_toufahou" followed by "3.png".
            const std::string picture = c.pictures[std::size_t(own - c.targets.begin())] + "3.png";
            ASSERT_EQ(contents(path), std::vector<std::string>{picture}) << path.back();
            const lark::Size size = stage->at(path)->getContentSize();
            // For the ornament's 28 × 34 target this is (14, 17).
            const Vec2 expected = c.atOrigin ? Vec2(0, 0) : Vec2(size.width / 2, size.height / 2);
            EXPECT_EQ(stage->at(path)->getChildren()[0]->getPosition(), expected) << path.back();
        }
        // Hair fills two targets but sparkles once, on the first of them.
        EXPECT_EQ(sparkles(), std::vector<std::string>{c.targets[0].back()});
        EXPECT_EQ(stage->at({"face", "tongkong"})->getChildrenCount(), 0u);

        (data()->*c.store)(0);
        (stage->*c.operation)(true, nullptr, Vec2());
        for (const Path& path : c.targets) {
            EXPECT_TRUE(contents(path).empty()) << path.back() << " holds nothing for number 0";
        }
        // The one sparkle is the one from number 3 above; no frame has run since, so a second
        // would be seen beside it.
        EXPECT_EQ(sparkles().size(), 1u) << "nothing put on, no sparkle";
    }
}

// The pupils differ from the other categories in both ways: the existing sprite takes the new
// picture, and a number below 1 leaves the last picture in place instead of emptying anything.
TEST_F(SaveFaceViewTest, PupilsChangeTheirPictureInPlaceAndKeepItForANumberBelowOne)
{
    lark::Sprite* pupils = dynamic_cast<lark::Sprite*>(stage->at({"face", "tongkong"}));
    ASSERT_NE(pupils, nullptr);
    data()->setTongKong(4);
    // The first argument asks for the sparkle; with false the picture changes quietly.
    stage->addMakeUpYanJing(false, nullptr, Vec2());
    EXPECT_EQ(stage->at({"face", "tongkong"}), pupils) << "the same sprite, not a new one";
    EXPECT_EQ(pupils->getFileName(), "wc_2/wc_zhuangban/wc_tongkong4.png");
    EXPECT_EQ(pupils->getContentSize(), lark::Size(8, 8)) << "the new picture's size";
    EXPECT_EQ(pupils->getPosition(), Vec2(60, 70));
    EXPECT_EQ(pupils->getChildrenCount(), 0u);
    EXPECT_TRUE(sparkles().empty());

    data()->setTongKong(2);
    stage->addMakeUpYanJing(true, nullptr, Vec2());
    EXPECT_EQ(pupils->getFileName(), "wc_2/wc_zhuangban/wc_tongkong2.png");
    EXPECT_EQ(sparkles(), std::vector<std::string>{"tongkong"});

    data()->setTongKong(0);
    stage->addMakeUpYanJing(true, nullptr, Vec2());
    EXPECT_EQ(pupils->getFileName(), "wc_2/wc_zhuangban/wc_tongkong2.png");
    // Still the sparkle of number 2: asking for one with number 0 adds none.
    EXPECT_EQ(sparkles().size(), 1u);
}

// [SECTION] the fly-in

TEST_F(SaveFaceViewTest, AListIconSpinsTwiceWhileFlyingAndLandsAsTheItemAtThirtySixFrames)
{
    const std::string iconPicture = "wc_3/wc_ui/wc_toushi_ui3.png";
    Node* cell = makeCell(iconPicture, {700, 1800});
    // Set apart from the cell's own (700, 1800), so the test shows that the flight starts from the
    // point passed in and not from the cell.
    const Vec2 start(650, 1750);
    Node* target = stage->at({"girl", "toushi"});
    // Worked out the same way as in sparkles(): from the target's parent to the window, then into
    // the effect layer, where the icon flies.
    const Vec2 landing = effects()->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));

    data()->setTouShi(3);
    stage->addDressUpTouShi(true, cell, start);
    ASSERT_EQ(flyingSprites().size(), 1u);
    lark::Sprite* flying = flyingSprites()[0];
    EXPECT_EQ(flying->getFileName(), iconPicture);
    EXPECT_FLOAT_EQ(flying->getScaleX(), game::VexoScreenManager::getScreenSmallScale(768, 1024));
    EXPECT_EQ(flying->getPosition(), effects()->convertToNodeSpace(start));
    EXPECT_EQ(contents({"girl", "toushi"}), std::vector<std::string>{"old"}) << "nothing is put on before landing";

    // The flight takes 0.6 s, which is 36 frames. Two turns are 720°, so 20° a frame: frame 18 has
    // come to 360° and reads 0, frame 27 reads 180 and frame 35 reads 340. Frame 36 is left to the
    // checks after the loop, since the icon is gone by then.
    for (int frame = 1; frame <= 35; ++frame) {
        frames(1);
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        ASSERT_EQ(flyingSprites().size(), 1u);
        // 180° every 9 frames, back to 0 after each full turn.
        EXPECT_NEAR(flying->getRotation(), std::fmod(20.0f * float(frame), 360.0f), 0.01f);
        // The path is straight and even in speed: at frame 9 a quarter of the way is done. `start`
        // is used without conversion, which holds as long as the effect layer's space matches the
        // window's.
        const Vec2 expected = start + (landing - start) * (float(frame) / 36.0f);
        EXPECT_LT(flying->getPosition().distance(expected), 0.01f);
        EXPECT_EQ(contents({"girl", "toushi"}), std::vector<std::string>{"old"});
        EXPECT_TRUE(sparkles().empty());
    }
    frames(1);
    EXPECT_TRUE(flyingSprites().empty()) << "the flying icon goes as it lands";
    EXPECT_EQ(contents({"girl", "toushi"}), std::vector<std::string>{"wc_3/wc_zhuangban/wc_toushi3.png"});
    EXPECT_EQ(sparkles(), std::vector<std::string>{"toushi"});
    EXPECT_EQ(countChimes(), 1);
    // A second of further frames shows that the landing happens once and is not repeated.
    frames(60);
    EXPECT_EQ(sparkles().size(), 1u);
    EXPECT_EQ(countChimes(), 1);
}

// Calls addListIcon() directly with each key, because the key alone decides which operation runs
// on landing. The number 2 is stored beforehand, so the picture that appears names the category
// that was put on.
TEST_F(SaveFaceViewTest, EveryCategoryKeyLandsAsItsOwnItemAndAnUnknownKeyAsNothing)
{
    struct Landing {
        std::string key;
        Path target;
        std::string item; // "" for nothing
    };
    const std::vector<Landing> landings = {
        {"dressup_toufa", {"girl", "toufa"}, "wc_3/wc_zhuangban/wc_toufa2.png"},
        {"dressup_toushi", {"girl", "toushi"}, "wc_3/wc_zhuangban/wc_toushi2.png"},
        {"dressup_tousha", {"girl", "tousha"}, "wc_3/wc_zhuangban/wc_tousha2.png"},
        {"dressup_yifu", {"girl", "yifu"}, "wc_3/wc_zhuangban/wc_yifu2.png"},
        {"dressup_shangyi", {"girl", "shangyi"}, "3/st/shangyi_2.png"},
        {"dressup_xiayi", {"girl", "xiayi"}, "3/st/xiayi_2.png"},
        {"dressup_xiezi", {"girl", "xiezi"}, "wc_3/wc_zhuangban/wc_xiezi2.png"},
        {"dressup_xianglian", {"girl", "xianglian"}, "wc_3/wc_zhuangban/wc_xianglian2.png"},
        {"dressup_erhuan", {"girl", "erhuan"}, "wc_3/wc_zhuangban/wc_erhuan2.png"},
        {"dressup_shouchi", {"girl", "shouchi"}, "wc_3/wc_zhuangban/wc_shouna2.png"},
        {"dangao", {"dangao", "dangao", "dangao"}, "wc_4/wc_dangao/wc_dangao2.png"},
        {"naiyou", {"dangao", "dangao", "naiyou"}, "wc_4/wc_dangao/wc_naiyou2.png"},
        {"zhuangshi", {"dangao", "dangao", "zhuangshi"}, "wc_4/wc_dangao/wc_zhuangshi2.png"},
        {"hua", {"dangao", "dangao", "hua"}, "wc_4/wc_dangao/wc_hua2.png"},
        {"dressup_toushi_icon", {"girl", "toushi"}, ""}, // an icon name is no category key
    };
    // Each category stores 2, so a landing shows which category it put on; the
    // dress is put on last among the clothes, so the rule leaves it alone here.
    for (Store store : {&VexoData::setTouFa, &VexoData::setTouShi, &VexoData::setTouSha, &VexoData::setShoe,
                        &VexoData::setXiangLian, &VexoData::setErHuan, &VexoData::setShouChi, &VexoData::setDanGao,
                        &VexoData::setNaiYou, &VexoData::setDanGaoZhuangShi, &VexoData::setHua}) {
        (data()->*store)(2);
    }
    for (const Landing& landing : landings) {
        SCOPED_TRACE(landing.key);
        freshStage();
        effects()->removeAllChildren();
        // Dress, top and skirt each alone, so that no rule takes anything off.
        data()->setYiFu(landing.key == "dressup_yifu" ? 2 : 0);
        // A piece gets its number only for its own key and is 0 otherwise, so a top lands with no
        // dress to replace and a dress with nothing to take off.
        data()->setShangYi(landing.key == "dressup_shangyi" ? 2 : 0);
        data()->setXiaYi(landing.key == "dressup_xiayi" ? 2 : 0);
        // The flying picture is the ornament's icon number 1 for all keys, so what lands cannot
        // have been derived from it.
        stage->addListIcon(stage->at(landing.target), makeCell("wc_3/wc_ui/wc_toushi_ui1.png", {100, 100}),
                           Vec2(100, 100), landing.key);
        // Exactly the length of the flight: the item must be on at frame 36, not a frame later.
        frames(36);
        EXPECT_TRUE(flyingSprites().empty());
        for (const Path& path : kTargets) {
            // Only the hair key may touch a second target, the back hair. For the unknown key this
            // is false for all targets, including the one it flew to, so even that one must still
            // hold "old".
            const bool landsHere = !landing.item.empty() &&
                                   (path == landing.target ||
                                    (landing.key == "dressup_toufa" && path == Path{"girl", "toufa_hou"}));
            if (!landsHere) {
                EXPECT_EQ(contents(path), std::vector<std::string>{"old"}) << path.back();
            }
        }
        // An icon that lands under an unknown key still disappears, but puts nothing on and does
        // not sparkle.
        if (landing.item.empty()) {
            EXPECT_TRUE(sparkles().empty());
        } else {
            EXPECT_EQ(contents(landing.target), std::vector<std::string>{landing.item});
            EXPECT_EQ(sparkles(), std::vector<std::string>{landing.target.back()});
        }
    }
}

// [SECTION] the outfit rule

TEST_F(SaveFaceViewTest, ADressIsNeverWornWithATopOrASkirt)
{
    // The three stored numbers, 0 meaning that the piece is not worn. The same type gives the
    // state before and after a choice.
    struct Worn {
        int dress, top, skirt;
    };
    struct OutfitCase {
        const char* name;
        Worn before;
        Operation choose;
        Store store;
        int number;
        Worn after;
        std::vector<std::string> sparkled; // in order
    };
    const std::vector<OutfitCase> cases = {
        {"top over a dress", {1, 0, 0}, &SaveFaceView::addDressUpShangYi, &VexoData::setShangYi, 4, {0, 4, 1},
         {"xiayi", "shangyi"}},
        {"skirt over a dress", {1, 0, 0}, &SaveFaceView::addDressUpXiaYi, &VexoData::setXiaYi, 5, {0, 1, 5},
         {"shangyi", "xiayi"}},
        {"dress over top and skirt", {0, 3, 2}, &SaveFaceView::addDressUpYiFu, &VexoData::setYiFu, 2, {2, 0, 0},
         {"yifu"}},
        {"no dress leaves top and skirt", {0, 3, 2}, &SaveFaceView::addDressUpYiFu, &VexoData::setYiFu, 0,
         {0, 3, 2}, {}},
        {"a top with no dress", {0, 3, 2}, &SaveFaceView::addDressUpShangYi, &VexoData::setShangYi, 1, {0, 1, 2},
         {"shangyi"}},
    };
    for (const OutfitCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshStage();
        data()->setYiFu(c.before.dress);
        data()->setShangYi(c.before.top);
        data()->setXiaYi(c.before.skirt);
        // Dresses the stage from the stored numbers without sparkles. No starting state mixes a
        // dress with a top or skirt, so the rule has nothing to settle here. Each operation also
        // empties its target of "old", which the checks on contents count on.
        for (Operation wear : {&SaveFaceView::addDressUpYiFu, &SaveFaceView::addDressUpShangYi,
                               &SaveFaceView::addDressUpXiaYi}) {
            (stage->*wear)(false, nullptr, Vec2());
        }
        // Only what the choice itself sets off may remain on the layer when the sparkles are
        // compared.
        effects()->removeAllChildren();

        (data()->*c.store)(c.number);
        (stage->*c.choose)(true, nullptr, Vec2());

        // The stored numbers must follow the rule as well as the pictures. Top 4 over dress 1 ends
        // as dress 0, top 4 and skirt 1: the missing half is filled in with number 1. A top chosen
        // over no dress leaves skirt 2 alone, and dress number 0 takes nothing off.
        EXPECT_EQ(data()->getYiFu(), c.after.dress);
        EXPECT_EQ(data()->getShangYi(), c.after.top);
        EXPECT_EQ(data()->getXiaYi(), c.after.skirt);
        // A number below 1 expects an empty target and not "old", since dressing the stage above
        // has already cleared the marker.
        auto shows = [](const std::string& prefix, int n) {
            return n < 1 ? std::vector<std::string>{} : std::vector<std::string>{prefix + std::to_string(n) + ".png"};
        };
        EXPECT_EQ(contents({"girl", "yifu"}), shows("wc_3/wc_zhuangban/wc_yifu", c.after.dress));
        EXPECT_EQ(contents({"girl", "shangyi"}), shows("3/st/shangyi_", c.after.top));
        EXPECT_EQ(contents({"girl", "xiayi"}), shows("3/st/xiayi_", c.after.skirt));
        // Order counts: when a top replaces a dress, the skirt that completes it sparkles before
        // the chosen top. Pieces taken off do not sparkle.
        EXPECT_EQ(sparkles(), c.sparkled);
    }
}

// [SECTION] the face photograph

TEST_F(SaveFaceViewTest, LeavingMakeUpTwiceKeepsOnlyTheSecondPhotographWithOneReference)
{
    game::VexoScreenManager* screens = game::VexoScreenManager::getInstance();
    // A weak pointer lets the test see the first photograph go without being what keeps it alive.
    lark::WeakPtr<lark::RenderTexture> first;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        // Set by hand so that the change of scene below is one that leaves make-up, which is when
        // the photograph is taken.
        screens->currentScene = game::SCENE_MAKE_UP;
        // This removes the fixture's OutfitStage as well, so `stage` must not be used in the rest
        // of this test.
        game::VexoMainLayer::getInstance()->removeAllChildren();
        game::VexoMainLayer::getInstance()->addUINode(FaceMakeUp::create());
        screens->changeScene(game::SCENE_TROPHY, true);
        // Gives the scene change time to finish and the make-up view time to go; until then the
        // view would hold a reference of its own and the count would be above 1.
        seconds(1.2f);
        lark::RenderTexture* photo = data()->getSaveFace();
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->getReferenceCount(), 1u) << "the store's reference only, once the make-up view is gone";
        if (visit == 1) {
            first = photo;
        } else {
            EXPECT_TRUE(first.expired()) << "the first photograph is freed";
        }
    }

    // Twice on one view: the earlier photograph does not linger in it.
    FaceMakeUp* makeUp = FaceMakeUp::create();
    // This view stays on the layer between the two photographs, so here the view itself has to
    // drop the first one; in the loop above its removal did that.
    game::VexoMainLayer::getInstance()->addUINode(makeUp);
    makeUp->onSaveFace();
    lark::WeakPtr<lark::RenderTexture> earlier(data()->getSaveFace());
    makeUp->onSaveFace();
    frames(1); // made this frame, the picture is also the frame's until it ends
    EXPECT_TRUE(earlier.expired());
    EXPECT_EQ(countChildrenOfType<lark::RenderTexture>(makeUp), 1);
}

// Compares the photograph pixel by pixel with a drawing of the window. One object is put behind
// the face and one in front, and neither may leave a trace in the picture.
TEST_F(SaveFaceViewTest, ThePhotographHoldsTheFacePixelsOfTheWindowAndNothingAroundOrOverIt)
{
    Node* ui = stage->getUINode();
    Node* face = ui->getChildByName("face");
    // 64 × 40 = 2560, more than the window's 2340, so green lies behind the face and around it on
    // all sides.
    lark::Sprite* backdrop = lark::Sprite::create(kBackdropPicture);
    backdrop->setScale(40.0f);
    backdrop->setPosition(540, 1170);
    stage->addChild(backdrop, -1);
    lark::Sprite* cover = lark::Sprite::create(kCoverPicture);
    // Added after the face under the same parent, so it is drawn over it. It reaches from 5 to 55
    // across and from 15 to 65 up from the face's centre, within the face's half size of 60 × 80.
    cover->setPosition(face->getPosition() + Vec2(30, 40)); // over part of the face
    ui->addChild(cover);

    // Where the face lies in the picture, rows from the top.
    const lark::Rect box = face->getWorldBoundingBox();
    // The box is rounded outwards, so a pixel the face covers only in part counts as inside and is
    // not required to be empty.
    const int x0 = int(std::floor(box.getMinX()));
    const int x1 = int(std::ceil(box.getMaxX()));
    // World y runs up and picture rows run down, so the top row comes from the box's largest y.
    const int top = 2340 - int(std::ceil(box.getMaxY()));
    const int bottom = 2340 - int(std::floor(box.getMinY()));

    // The first capture is the reference with both extras hidden; the second has them visible, as
    // they are when the photograph is taken.
    backdrop->setVisible(false);
    cover->setVisible(false);
    lark::RefPtr<lark::Image> faceAlone = captureWindow();
    backdrop->setVisible(true);
    cover->setVisible(true);
    lark::RefPtr<lark::Image> everything = captureWindow();

    stage->onSaveFace();
    lark::RenderTexture* photo = data()->getSaveFace();
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(photo->getPixelsWide(), 1080);
    ASSERT_EQ(photo->getPixelsHigh(), 2340);
    lark::RefPtr<lark::Image> shot(photo->newImage());
    shot->release();

    int facePixels = 0;
    int differFromEverything = 0;
    for (int row = 0; row < 2340; ++row) {
        for (int x = 0; x < 1080; ++x) {
            const std::uint32_t pixel = shot->getPixel(x, row);
            const bool inFace = x >= x0 && x < x1 && row >= top && row < bottom;
            if (!inFace) {
                // The low byte of a pixel is its alpha, so outside the face the picture must be
                // fully transparent, whatever its colour bytes hold. ASSERT stops at the first
                // wrong pixel; with EXPECT a shift could report a great many of the 2.5 million.
                ASSERT_EQ(pixel & 0xff, 0u) << "outside the face at " << x << ", " << row;
                continue;
            }
            ASSERT_EQ(pixel, faceAlone->getPixel(x, row)) << x << ", " << row;
            facePixels += (pixel & 0xff) != 0 ? 1 : 0;
            differFromEverything += pixel != everything->getPixel(x, row) ? 1 : 0;
        }
    }
    // The face is 120 × 160 at 1.25: all of it is there, and the cover over it is not.
    EXPECT_GE(facePixels, 150 * 200);
    // Shows that the cover really was over the face, since the comparison with faceAlone would
    // prove little otherwise. The cover is 62.5 points wide in the window, so 40 × 40 leaves room
    // for its edges.
    EXPECT_GE(differFromEverything, 40 * 40);

    // Anchored at the face's place in the window, sized as the face on the screen.
    const Vec2 world = ui->convertToWorldSpace(face->getPosition());
    // The texture spans the whole window, so the face's place as a fraction of the window is the
    // anchor that makes the photograph turn on and be placed by the face.
    EXPECT_FLOAT_EQ(photo->getSprite()->getAnchorPoint().x, world.x / 1080.0f);
    EXPECT_FLOAT_EQ(photo->getSprite()->getAnchorPoint().y, world.y / 2340.0f);
    // The content size is that of the face on screen, 120 × 1.25 by 160 × 1.25, not of the 1080 ×
    // 2340 texture. A paste can thus scale by the face alone.
    EXPECT_EQ(photo->getContentSize(), lark::Size(150, 200));
    EXPECT_EQ(photo->getParent(), stage);
}

// The photograph is taken at the make-up view's scale, where the face is 168.75 wide, and is
// pasted on a face 120 wide in the window, so it has to shrink to about 0.711. The view is removed
// before the paste, so the photograph must live on through the store.
TEST_F(SaveFaceViewTest, ThePastedPhotographFitsTheBridesFaceUpright)
{
    FaceMakeUp* makeUp = FaceMakeUp::create();
    game::VexoMainLayer::getInstance()->addUINode(makeUp);
    makeUp->onSaveFace();
    makeUp->removeFromParent();

    // The stage's own face shows the same red and blue and would widen the measured bounds.
    stage->getUINode()->getChildByName("face")->setVisible(false); // only the bride's face is red now
    stage->addSaveFace();
    Node* brideFace = stage->at({"girl", "face"});
    ASSERT_EQ(brideFace->getChildrenCount(), 1u);
    // The held node itself is hung on the bride's face, not a copy of it.
    EXPECT_EQ(brideFace->getChildren()[0], data()->getSaveFace());
    lark::RefPtr<lark::Image> frame = captureWindow();

    // The red and blue of the face cover the bride's face as the screen shows it.
    int minX = 1080, maxX = -1, minRow = 2340, maxRow = -1;
    // Sums of the blue pixels' columns and rows; divided by their count they give the centre of
    // the square. The bounds above start inside out, so the first coloured pixel sets all four,
    // and finding none fails the checks.
    int blueX = 0, blueRow = 0, blue = 0;
    for (int row = 0; row < 2340; ++row) {
        for (int x = 0; x < 1080; ++x) {
            const std::uint32_t p = frame->getPixel(x, row);
            // Faint pixels (the bar's moving spark) say nothing of their colour.
            const bool opaque = (p & 0xff) > 128;
            // Red is the top byte and blue the third. The gap between the two limits leaves out
            // blended edge pixels that are neither colour clearly.
            const bool red = (p >> 24) > 200 && ((p >> 8) & 0xff) < 60;
            const bool isBlue = ((p >> 8) & 0xff) > 200 && (p >> 24) < 60;
            if (!opaque || (!red && !isBlue)) {
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
            if (isBlue) {
                blueX += x;
                blueRow += row;
                ++blue;
            }
        }
    }
    const lark::Rect box = brideFace->getWorldBoundingBox();
    EXPECT_NEAR(minX, box.getMinX(), 1.0);
    // The largest column is the last one covered, so its right edge, one further, is what lines up
    // with the box.
    EXPECT_NEAR(maxX + 1, box.getMaxX(), 1.0);
    EXPECT_NEAR(minRow, 2340 - box.getMaxY(), 1.0);
    EXPECT_NEAR(maxRow + 1, 2340 - box.getMinY(), 1.0);
    ASSERT_GT(blue, 0);
    // The blue square is the top-left third of the width, a quarter of the height.
    EXPECT_NEAR(float(blueX) / float(blue), box.getMinX() + box.size.width / 6.0f, 1.5);
    // The square's middle is half of a third across, a sixth of the width, and half of a quarter
    // down, an eighth of the height: 20 points each on this 120 × 160 face. Upside down it would
    // lie 140 rows from the top.
    EXPECT_NEAR(float(blueRow) / float(blue), 2340 - box.getMaxY() + box.size.height / 8.0f, 1.5);

    data()->setSaveFace(nullptr);
    freshStage();
    stage->addSaveFace(); // nothing held: nothing happens
    // With no marker in the bride's face, an empty list means that nothing was added.
    EXPECT_EQ(contents({"girl", "face"}), std::vector<std::string>{});
}

// [SECTION] going mid-flight

TEST_F(SaveFaceViewTest, ASceneSwitchOrAFreedViewMidFlightLeavesNothingBehind)
{
    // The flight is cut short in two ways: a scene switch clears the effect layer at once, while a
    // freed view leaves its icon on a layer that lives on, so that the icon has to go by itself.
    for (bool bySwitch : {true, false}) {
        SCOPED_TRACE(bySwitch ? "scene switch" : "view freed");
        // The first pass ends with no stage, so the second builds its own.
        if (stage == nullptr) {
            stage = OutfitStage::create();
            game::VexoMainLayer::getInstance()->addUINode(stage);
        }
        data()->setTouShi(2);
        stage->addDressUpTouShi(true, makeCell("wc_3/wc_ui/wc_toushi_ui2.png", {600, 600}), Vec2(600, 600));
        ASSERT_EQ(flyingSprites().size(), 1u);
        // Weak pointers to the icon and the view, so the test can ask whether they were freed
        // without keeping them alive.
        lark::WeakPtr<lark::Sprite> flying(flyingSprites()[0]);
        lark::WeakPtr<Node> view(stage);
        // 20 of the flight's 36 frames, so the landing is still to come when the view goes.
        frames(20);
        // The count so far is kept, because only a chime after this point would mean a landing.
        const int chimes = countChimes();
        if (bySwitch) {
            game::VexoScreenManager::getInstance()->changeScene(game::SCENE_TROPHY, false);
            EXPECT_TRUE(flying.expired()) << "cleared with the effect layer";
        } else {
            stage->removeFromParent();
        }
        // The node is about to be freed, and a null here is what tells the next pass to build
        // another.
        stage = nullptr;
        // The view is checked after one more frame, so references held only until the end of a
        // frame do not count against it.
        frames(1);
        EXPECT_TRUE(view.expired());
        // 61 frames in all since take-off, well past the 36 at which the item would have landed.
        frames(40);
        EXPECT_TRUE(flying.expired());
        EXPECT_TRUE(flyingSprites().empty());
        EXPECT_EQ(countChimes(), chimes) << "nothing landed";
        EXPECT_EQ(countChildrenOfType<lark::ParticleSystem>(effects()), 0);
    }
}

} // namespace
