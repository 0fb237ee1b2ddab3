// The skin-care scene on the real layer stack and the built asset pack, driven by
// touches through the engine's dispatch: drags out of the real bar, the tools' tips
// on the face layers, pimples and their marks, the eye patches laid, consumed,
// refused and peeled, the twelve flags and the next button, and a clean face on
// every visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/interaction/VexoDrawManager.h"
#include "game/scenes/MaskToolView.h"
#include "game/scenes/MaskView.h"
#include "game/show/PrintScreenView.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::Size;
using lark::Vec2;

namespace {

// Plays whole gestures against a freshly entered scene and reads the outcome from node opacity,
// the flags and the painted pictures. A test fetches a tool with tool(), lifts it with grab(),
// steers the tip of its copy with fingerFor() and moveTo(), and ends the touch with release();
// dragTo() runs that chain for a plain trip to one point. The animations play out during the
// explicit frames() and seconds() calls, so the waits between steps are part of each gesture. The
// scene marks a hidden face node by opacity 1 and a shown one by 255, which is why the tests
// compare against those two values.
constexpr const char* kMaskWork = "wc_1/wc_shiyong/wc_mianmo0.png";
constexpr const char* kCreamWork = "wc_1/wc_shiyong/wc_hufu0.png";

class MaskViewTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        open({768, 1024});
    }

    // A fresh world in a window of `window`, the map entered first (it settles the
    // button bar), then the skin-care scene with its bar's entry slide played out.
    void open(Size window)
    {
        // SetUp() has just built the base stage when it makes the first call, so nothing is torn
        // down then. A test that calls open() again for another window needs the old world gone
        // first, and any node pointer it took before that call is stale.
        if (_opened) {
            GameStage::TearDown();
            GameStage::SetUp();
        }
        _opened = true;
        lark::Director::getInstance()->setWinSize(window);
        buildRootOnMap();
        enterMask();
    }

    void enterMask()
    {
        // Tests also call this while the skin-care scene is already showing, to get a new view
        // with its flags unset. Both view and tools are read again here, so nodes fetched earlier
        // must be fetched again as well.
        VexoScreenManager::getInstance()->changeScene(SCENE_MASK, false);
        frames(1);
        view = MaskView::MaskViewInstance;
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(VexoMainLayer::getInstance()->getUINode(), view);
        tools = view->getToolView();
        ASSERT_NE(tools, nullptr);
        ASSERT_EQ(MaskToolView::MaskToolViewInstance, tools);
        seconds(1.5f);
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    static Node* copy() { return VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kDropViewName); }
    static lark::Sprite* copySprite() { return dynamic_cast<lark::Sprite*>(copy()); }
    static Vec2 centre(Node* node) { return node->convertToWorldSpaceAR({0, 0}); }
    // Turns design points of the 768 by 1024 layout into points of the current window. It is asked
    // for afresh each time because open() changes the window within a test.
    static float small() { return VexoScreenManager::getScreenSmallScale(768, 1024); }
    static bool nextShown() { return VexoButtonLayer::getInstance()->getNextButton()->isVisible(); }

    // The world box of a node.
    static lark::Rect box(Node* node)
    {
        // Only two opposite corners are converted, so the result is the true box of an unrotated
        // node. The minimum and the absolute difference keep origin and size right even when a
        // flip swaps the corners.
        const Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0});
        const Vec2 b = node->convertToWorldSpace({size.width, size.height});
        return lark::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    Node* face(const std::string& name) const { return view->getFaceNode(name); }
    // The tool `name` of page "tool<page>", with the bar turned to that page.
    Node* tool(int page, const std::string& name)
    {
        // When the page is already showing, nothing runs and no time passes, so a test can look a
        // tool up in the middle of a sequence without disturbing it. After a turn, the half second
        // lets the page settle before a caller reads the tool's position.
        if (tools->getCurrentPage() != page) {
            tools->setCurrentPage(page);
            tools->onInitPage(true);
            seconds(0.5f);
        }
        Node* found = tools->getTool("tool" + std::to_string(page), name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Down on the tool and pulled out of the bar by `pull` design points: a drag
    // when the pull is far enough. The touch stays down, still.
    int grab(int page, const std::string& name, float pull = 61.0f)
    {
        // The position is taken after tool() has turned the page, since a tool on another page
        // would give a useless start point. The default pull of 61 is one point past the 60 at
        // which a drag begins. The returned id must be handed to release(), even if no drag
        // started.
        const Vec2 at = centre(tool(page, name));
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, at);
        frames(1);
        dispatcher()->handleTouchMove(id, at + Vec2(0, pull * small()));
        frames(1);
        // A refused or short pull leaves no copy and needs no wait. For a real drag the wait
        // matters because fingerFor() reads the copy's scale, which must have come to rest first.
        if (copy() != nullptr) {
            seconds(0.45f); // the copy's pop at the start of a drag has played out
        }
        return id;
    }
    void moveTo(int id, Vec2 at)
    {
        dispatcher()->handleTouchMove(id, at);
        frames(1);
    }
    void release(int id, Vec2 at)
    {
        dispatcher()->handleTouchUp(id, at);
        frames(1);
    }
    void tap(Vec2 at)
    {
        const int id = _nextTouch++;
        dispatcher()->handleTouchDown(id, at);
        frames(1);
        dispatcher()->handleTouchUp(id, at);
        frames(1);
    }
    // Where the finger goes so that the point of the copy `left` of its drawn width
    // left and `up` of its drawn height above the finger lands on `tip`.
    static Vec2 fingerFor(Vec2 tip, float left, float up)
    {
        // Needs a live copy, so call it only between a successful grab() and the release. With a
        // copy drawn 100 wide and 80 high, left 0.36 and up 0.5 put the finger 36 points right of
        // the tip and 40 below it.
        lark::Sprite* c = copySprite();
        const Size size = c->getContentSize();
        return tip + Vec2(left * size.width * c->getScaleX(), -up * size.height * c->getScaleY());
    }
    // A whole drag of a tool from the bar to `to` and back out of the way.
    void dragTo(int page, const std::string& name, Vec2 to)
    {
        // The finger jumps to the target in a single move and lets go there. The 0.6 seconds cover
        // what the release sets off, such as the tool's return to the bar, so callers can check
        // the settled state.
        const int id = grab(page, name);
        moveTo(id, to);
        release(id, to);
        seconds(0.6f);
    }

    int flagCount() const
    {
        // Tests check this total next to single flags to prove that a gesture set nothing beyond
        // the flags it should.
        const std::vector<bool>& flags = tools->getFlags();
        return static_cast<int>(std::count(flags.begin(), flags.end(), true));
    }

    static std::vector<unsigned char> pixels(const lark::Image* image)
    {
        // Copies the bytes, so a snapshot taken before a stroke keeps its values while the image
        // is painted further.
        return std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen());
    }
    static std::vector<unsigned char> filePixels(const std::string& file)
    {
        // The smart pointer holds its own reference, so the one from creation is given up at once
        // and the image is freed when the function returns.
        lark::RefPtr<lark::Image> image(new lark::Image());
        image->release();
        EXPECT_TRUE(image->initWithImageFile(lark::FileUtils::getInstance().fullPathForFilename(file)));
        return pixels(image.get());
    }
    static std::vector<unsigned char> workPixels(const std::string& file)
    {
        // Reads the picture the draw manager keeps under this file name, the one that strokes
        // paint into. Comparing it with filePixels() of the same name tells whether a layer
        // carries paint.
        return pixels(VexoDrawManager::getInstance()->getInitImageIcon(file));
    }

    // Lays the left, then the right eye patch on their dark circles.
    void layPatches()
    {
        // Both tools must still be in the bar. With both patches on, the scene is armed for
        // peeling, which taps on the face then carry out.
        dragTo(3, "yantie_left", centre(face("yantie_left")));
        dragTo(3, "yantie_right", centre(face("yantie_right")));
    }

    MaskView* view = nullptr;
    MaskToolView* tools = nullptr;
    int _nextTouch = 0;
    bool _opened = false;
};

// ---- drags out of the bar ----------------------------------------------------------------

TEST_F(MaskViewTest, AToolDragsOnceItIsPulledSixtyPointsOutOfTheBarOnEveryWindow)
{
    // The design size, a tall narrow window and a landscape one. The pull is scaled by small() in
    // each, so the limit is tested in design points and not in window points.
    const Size windows[] = {{768, 1024}, {1080, 2340}, {2048, 1536}};
    for (const Size& window : windows) {
        SCOPED_TRACE(std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)));
        open(window);
        Node* brush = tool(1, "ximiannai_shua");
        // 59 must not start a drag and 60 must, which fixes the limit as inclusive. The short pull
        // ends where it stopped, so the release adds no movement, and the wait lets the brush
        // settle before it is grabbed again.
        const int short_ = grab(1, "ximiannai_shua", 59.0f);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_TRUE(brush->isVisible());
        release(short_, centre(brush) + Vec2(0, 59.0f * small()));
        seconds(0.6f);

        const int id = grab(1, "ximiannai_shua", 60.0f);
        ASSERT_NE(copy(), nullptr);
        EXPECT_FALSE(brush->isVisible());
        release(id, centre(brush) + Vec2(0, 60.0f * small()));
        seconds(0.6f);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_TRUE(brush->isVisible());
    }
}

TEST_F(MaskViewTest, EachToolDragsItsOwnPictureAndStaysInTheBarOnlyForTheCreams)
{
    struct Case {
        int page;
        const char* tool;
        const char* picture; // "" for the tool's own
        bool staysInBar;
        float scale; // of the small scale
        Vec2 anchor;
    };
    const Case cases[] = {
        {1, "ximiannai_shua", "", false, 1.0f, {0.5f, 0.5f}},
        {2, "hufu", "wc_1/wc_shiyong/wc_xiahsou.png", true, 1.0f, {0.5f, 0.5f}},
        {2, "runfulu", "wc_1/wc_shiyong/wc_xiahsou.png", true, 1.0f, {0.5f, 0.5f}},
        {3, "yantie_left", "wc_1/wc_shiyong/wc_yanquantie1.png", false, 1.0f, {0.5f, 0.5f}},
        {3, "yantie_right", "wc_1/wc_shiyong/wc_yanquantie2.png", false, 1.0f, {0.5f, 0.5f}},
        {4, "mianmo_shua", "", false, 1.0f, {1.0f, 0.0f}},
        {4, "huasa1", "wc_1/wc_shiyong/wc_huasa.png", false, 0.8f, {0.52f, 0.25f}},
        {5, "fencizhen", "wc_1/wc_shiyong/wc_fenci1.png", false, 1.0f, {0.5f, 0.5f}},
        {5, "mianbang", "", false, 1.0f, {0.5f, 0.5f}},
        {5, "niezi", "wc_1/wc_shiyong/wc_nizi2.png", false, 1.0f, {0.5f, 0.5f}},
    };
    // Leaves the design size so that the expected scales hang on the window's factor; the spray's
    // copy, for one, must come out at 0.8 times small().
    open({1080, 2340});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Node* t = tool(c.page, c.tool);
        const int id = grab(c.page, c.tool);
        lark::Sprite* drag = copySprite();
        ASSERT_NE(drag, nullptr);
        // A tool that drags its own picture is checked by its texture, since the table names no
        // file for it.
        if (*c.picture != '\0') {
            EXPECT_EQ(drag->getFileName(), c.picture);
        } else {
            EXPECT_EQ(drag->getTexture(), dynamic_cast<lark::Sprite*>(t)->getTexture());
        }
        EXPECT_EQ(t->isVisible(), c.staysInBar);
        EXPECT_FLOAT_EQ(drag->getScaleX(), small() * c.scale);
        EXPECT_FLOAT_EQ(drag->getAnchorPoint().x, c.anchor.x);
        EXPECT_FLOAT_EQ(drag->getAnchorPoint().y, c.anchor.y);
        release(id, centre(t) + Vec2(0, 61.0f * small()));
        seconds(0.6f);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_TRUE(t->isVisible());
    }
    // Only the spray's drag ran its mist sound, and its end stopped it.
    const std::vector<std::string> calls = soundCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "playLoop pentou.mp3"), 1);
}

TEST_F(MaskViewTest, TheBasinsBowlAndCameraAreNotDragged)
{
    // Each is pulled 100 design points, well past the 60 that lifts a draggable tool, so the
    // missing copy shows a refusal and not a pull that was too short.
    const std::pair<int, const char*> refused[] = {
        {1, "ximiannai"}, {1, "xifashui2"}, {2, "hufasu2"}, {4, "mianmo"}, {5, "zhaoxiangji"}};
    for (const auto& [page, name] : refused) {
        SCOPED_TRACE(name);
        Node* t = tool(page, name);
        const int id = grab(page, name, 100.0f);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_TRUE(t->isVisible());
        release(id, centre(t) + Vec2(0, 100.0f * small()));
        seconds(0.3f);
    }
    EXPECT_EQ(flagCount(), 0);
}

// ---- the creams ------------------------------------------------------------------------

TEST_F(MaskViewTest, TheCreamsFingerSetsFlagZeroWhenItsTipJustReachesTheFaceAndRinsesAway)
{
    Node* cream = face("hufu");
    const lark::Rect faceBox = box(cream);
    // The finger's tip, 0.36 of its width left of and half its height above the
    // touch, one point outside the face's bottom edge and then one point inside.
    const int id = grab(2, "hufu");
    const float x = faceBox.getMidX();
    // Two moves run along the row just below the face, so a stroke that stays outside is tested as
    // well as a single point. Neither may set the flag or shut the eyes.
    moveTo(id, fingerFor({x, faceBox.getMinY() - 1.0f}, 0.36f, 0.5f));
    moveTo(id, fingerFor({x + 2.0f, faceBox.getMinY() - 1.0f}, 0.36f, 0.5f));
    EXPECT_FALSE(tools->getFlags()[0]);
    EXPECT_FALSE(view->getIsEyeClosed());
    const Vec2 finger = fingerFor({x + 4.0f, faceBox.getMinY() + 1.0f}, 0.36f, 0.5f);
    // The tip is one point inside while the finger hangs half the copy's height lower. For a copy
    // drawn 100 high, the finger is 49 points below the face's edge, so a test on the touch itself
    // would miss.
    EXPECT_LT(finger.y, faceBox.getMinY()); // the touch itself is off the face
    moveTo(id, finger);
    EXPECT_TRUE(tools->getFlags()[0]);
    EXPECT_EQ(flagCount(), 1);
    EXPECT_TRUE(view->getIsEyeClosed());
    EXPECT_TRUE(face("biyan")->isVisible());
    // On over the cheeks: the stroke paints the cream into the layer's picture.
    for (int i = 1; i <= 4; ++i) {
        // The tip climbs the middle of the face at 15, 30, 45 and 60 percent of its height.
        moveTo(id, fingerFor({x, faceBox.getMinY() + faceBox.size.height * 0.15f * i}, 0.36f, 0.5f));
    }
    EXPECT_NE(workPixels(kCreamWork), filePixels(kCreamWork));

    release(id, finger);
    EXPECT_FALSE(view->getIsEyeClosed());
    seconds(0.6f);
    // The dirt has gone, the cream rinsed off: the layer is back to its clear picture.
    EXPECT_EQ(face("zangwu")->getOpacity(), 1);
    // The layer is fully opaque again, so the cream is gone because its picture is clear and not
    // because the layer is hidden.
    EXPECT_EQ(cream->getOpacity(), 255);
    EXPECT_EQ(dynamic_cast<lark::Sprite*>(cream)->getFileName(), kCreamWork);
    EXPECT_EQ(workPixels(kCreamWork), filePixels(kCreamWork));
    EXPECT_TRUE(tools->getFlags()[0]);
}

TEST_F(MaskViewTest, TheMaskStaysOnTheFaceUntilTheSprayWashesItOff)
{
    const Vec2 middle = centre(face("mianmo"));
    const std::vector<unsigned char> bare = filePixels(kMaskWork);

    int id = grab(4, "mianmo_shua");
    for (int i = 0; i < 5; ++i) {
        // Five moves take the brush tip from 40 points left of the middle to 40 right of it, in
        // steps of 20.
        moveTo(id, fingerFor(middle + Vec2(-40.0f + 20.0f * i, 0), 0.75f, 0.68f));
    }
    release(id, middle);
    seconds(1.0f);
    // Taken a second after the release: unlike the cream, the mask must outlast the end of its
    // drag. This snapshot is also the measure for the wash below.
    const std::vector<unsigned char> masked = workPixels(kMaskWork);
    EXPECT_NE(masked, bare);
    EXPECT_TRUE(tools->getFlags()[2]);
    EXPECT_FALSE(tools->getFlags()[3]);

    id = grab(4, "huasa1");
    for (int i = 0; i < 5; ++i) {
        // Follows the same five points as the brush, so the spray passes over painted mask. Its
        // copy is anchored at 0.52 and 0.25, so 0.02 left and 0.75 up is the middle of the
        // picture's top edge.
        moveTo(id, fingerFor(middle + Vec2(-40.0f + 20.0f * i, 0), 0.02f, 0.75f));
    }
    release(id, middle);
    seconds(0.6f);
    EXPECT_TRUE(tools->getFlags()[3]);
    // Washed where the spray passed: nearer the bare picture than before, not all of it.
    const std::vector<unsigned char> washed = workPixels(kMaskWork);
    // Counts differing bytes, not pixels, against the bare picture. A lower count is enough,
    // because the spray need not reach all of the mask.
    auto differing = [&](const std::vector<unsigned char>& a) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            n += a[i] != bare[i];
        }
        return n;
    };
    EXPECT_LT(differing(washed), differing(masked));
    EXPECT_EQ(flagCount(), 2);
}

// ---- pimples and hairs -----------------------------------------------------------------

TEST_F(MaskViewTest, PoppingAPimpleShowsOnlyItsOwnMarkWhichTheSwabThenWipes)
{
    Node* pimples = view->getDouDou();
    auto byName = [&](const char* name) {
        std::vector<Node*> found;
        for (Node* child : pimples->getChildren()) {
            if (child->getName() == name) {
                found.push_back(child);
            }
        }
        return found;
    };
    // A pimple and its mark are separate children that share a tag; the order of the two lists is
    // not relied on to pair them.
    const std::vector<Node*> spots = byName("doudou");
    const std::vector<Node*> marks = byName("doudou_");
    // The test pops the first and third pimples and keeps the second as an untouched control, so
    // it needs at least three.
    ASSERT_GE(spots.size(), 3u);
    for (Node* mark : marks) {
        EXPECT_EQ(mark->getOpacity(), 1);
    }
    // The needle's point is the copy's top-left corner.
    for (std::size_t popped : {std::size_t(0), std::size_t(2)}) {
        SCOPED_TRACE(popped);
        Node* spot = spots[popped];
        const int id = grab(5, "fencizhen");
        moveTo(id, fingerFor(centre(spot), 0.5f, 0.5f));
        release(id, fingerFor(centre(spot), 0.5f, 0.5f));
        seconds(0.6f);
        EXPECT_EQ(spot->getOpacity(), 1);
        for (Node* mark : marks) {
            // In the first round only the first pimple's mark may show; in the second round the
            // first and third both do. Any other mark must stay at opacity 1 throughout.
            const bool own = mark->getTag() == spots[0]->getTag() || mark->getTag() == spots[2]->getTag();
            const bool shownYet = own && (popped == 2 || mark->getTag() == spots[0]->getTag());
            EXPECT_EQ(mark->getOpacity(), shownYet ? 255 : 1) << "mark " << mark->getTag();
        }
        EXPECT_EQ(spots[1]->getOpacity(), 255);
    }
    EXPECT_TRUE(tools->getFlags()[8]);
    EXPECT_FALSE(tools->getFlags()[9]);

    // The swab on the first mark: it fades off within half a second.
    Node* mark = nullptr;
    for (Node* m : marks) {
        mark = m->getTag() == spots[0]->getTag() ? m : mark;
    }
    const int id = grab(5, "mianbang");
    moveTo(id, fingerFor(centre(mark), 0.5f, 0.5f));
    // The flag is set as soon as the swab touches the mark, before the release and before the fade
    // has finished.
    EXPECT_TRUE(tools->getFlags()[9]);
    release(id, fingerFor(centre(mark), 0.5f, 0.5f));
    seconds(0.6f);
    EXPECT_EQ(mark->getOpacity(), 1);
    EXPECT_EQ(flagCount(), 2);
}

TEST_F(MaskViewTest, TheTweezersZoomTheFacePluckOneHairAndZoomBack)
{
    Node* girl = view->getGirl();
    Node* hair = view->getZaMei()->getChildren().front();
    const int id = grab(5, "niezi");
    // Lifting the tweezers enlarges the face, which moves the hair on screen. The finger's target
    // is worked out only after the zoom has ended, or it would miss the hair.
    seconds(0.4f);
    EXPECT_FLOAT_EQ(girl->getScale(), 1.5f);
    const Vec2 start = hair->getPosition();
    const Vec2 finger = fingerFor(centre(hair), 0.5f, 0.5f);
    moveTo(id, finger);
    EXPECT_TRUE(tools->getFlags()[7]);
    EXPECT_TRUE(view->getIsEyeClosed());
    // The tweezers swap to the other picture at the pluck and are back to the first one 0.3
    // seconds later, while still held.
    EXPECT_EQ(copySprite()->getFileName(), "wc_1/wc_shiyong/wc_nizi1.png");
    seconds(0.3f);
    EXPECT_EQ(copySprite()->getFileName(), "wc_1/wc_shiyong/wc_nizi2.png");
    release(id, finger);
    seconds(1.5f);
    EXPECT_FLOAT_EQ(girl->getScale(), 1.0f);
    // The hair's position is in its parent's coordinates, so the zoom does not affect the expected
    // drop of 1000.
    EXPECT_FLOAT_EQ(hair->getPosition().y, start.y - 1000.0f);
    const std::vector<std::string> calls = soundCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "playEffect jiandao.mp3"), 1);
    EXPECT_EQ(flagCount(), 1);
}

// ---- eye patches -----------------------------------------------------------------------

TEST_F(MaskViewTest, LayingTheLeftPatchUsesTheToolUpAndReleasingItAwayReturnsIt)
{
    Node* patchTool = tool(3, "yantie_left");
    Node* patch = face("yantie_left");
    Node* circle = face("heiyanquan_left");

    // Away from the eye: nothing changes and the tool comes back.
    dragTo(3, "yantie_left", {100, 900});
    EXPECT_TRUE(patchTool->isVisible());
    EXPECT_EQ(patch->getOpacity(), 1);
    EXPECT_EQ(circle->getOpacity(), 255);
    EXPECT_EQ(flagCount(), 0);

    // On the eye: the patch covers the dark circle and the tool is used up.
    const int id = grab(3, "yantie_left");
    // The patch lands during the move, not at the release: it turns opaque, the dark circle fades
    // to 1, and the copy is hidden but stays on the layer until the finger lifts.
    moveTo(id, centre(patch));
    EXPECT_EQ(patch->getOpacity(), 255);
    EXPECT_EQ(circle->getOpacity(), 1);
    EXPECT_FALSE(copy()->isVisible());
    release(id, centre(patch));
    EXPECT_EQ(copy(), nullptr);
    seconds(0.6f);
    EXPECT_FALSE(patchTool->isVisible());
    EXPECT_TRUE(tools->getFlags()[5]);
    EXPECT_EQ(flagCount(), 1);
    // One patch alone does not arm peeling; that takes both.
    EXPECT_FALSE(view->getIsPatchArmed());

    // A tap on another tool puts the bar in order without bringing the patch back.
    tap(centre(tool(3, "yantie_right")));
    seconds(0.6f);
    EXPECT_FALSE(tool(3, "yantie_left")->isVisible());
    EXPECT_TRUE(tool(3, "yantie_right")->isVisible());
}

TEST_F(MaskViewTest, TheRightPatchPeelsOnlyAfterTheLeftAndEachToolComesBack)
{
    Node* left = face("yantie_left");
    Node* right = face("yantie_right");
    // Peeling moves a patch away, so its home is noted first. It must be back there, hidden, once
    // the peel is over.
    const Vec2 leftHome = left->getPosition();
    const Vec2 rightHome = right->getPosition();
    // With one patch on, taps on the face do nothing.
    dragTo(3, "yantie_left", centre(left));
    tap(centre(left));
    seconds(0.6f);
    EXPECT_EQ(left->getOpacity(), 255);

    dragTo(3, "yantie_right", centre(right));
    EXPECT_TRUE(view->getIsPatchArmed());
    // The click hint appears once both patches are on and must be gone after the second peel.
    EXPECT_NE(VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kClickHeadName), nullptr);

    // The right one first: refused.
    tap(centre(right));
    seconds(0.6f);
    EXPECT_EQ(right->getOpacity(), 255);
    EXPECT_FALSE(tools->getFlags()[11]);

    tap(centre(left));
    seconds(0.6f);
    EXPECT_EQ(left->getOpacity(), 1);
    EXPECT_EQ(left->getPosition(), leftHome);
    EXPECT_TRUE(tools->getFlags()[10]);
    EXPECT_TRUE(tool(3, "yantie_left")->isVisible());
    // Peeling the left patch is what frees the right one, recorded in its tag. The earlier tap on
    // the right patch was refused because this tag was not yet set.
    EXPECT_EQ(right->getTag(), MaskView::kRightPatchFree);

    tap(centre(right));
    seconds(0.6f);
    EXPECT_EQ(right->getOpacity(), 1);
    EXPECT_EQ(right->getPosition(), rightHome);
    EXPECT_TRUE(tools->getFlags()[11]);
    EXPECT_TRUE(tool(3, "yantie_right")->isVisible());
    EXPECT_EQ(VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kClickHeadName), nullptr);
    // The dark circles stay covered: a patch cannot be laid twice.
    dragTo(3, "yantie_left", centre(left));
    EXPECT_EQ(left->getOpacity(), 1);
    EXPECT_TRUE(tool(3, "yantie_left")->isVisible());
    // Flags 5 and 6 come from laying the patches, 10 and 11 from peeling them. The refused second
    // laying adds none.
    EXPECT_EQ(flagCount(), 4);
}

// ---- the twelve flags ------------------------------------------------------------------

TEST_F(MaskViewTest, ElevenFlagsKeepNextHiddenAtADragEnd)
{
    EXPECT_FALSE(nextShown());
    for (int missing = 0; missing < MaskToolView::kFlagCount; ++missing) {
        SCOPED_TRACE(missing);
        // Every round needs a new scene, as the flags set in the round before would otherwise
        // complete the set.
        enterMask();
        for (int flag = 0; flag < MaskToolView::kFlagCount; ++flag) {
            if (flag != missing) {
                tools->setFlag(flag);
            }
        }
        // The swab goes to a spot away from any mark, so the drag ends without setting flag 9
        // itself. That matters most in the round where 9 is the missing one.
        dragTo(5, "mianbang", {100, 900});
        EXPECT_FALSE(nextShown());
    }
}

TEST_F(MaskViewTest, TheTwelfthFlagShowsNextAtTheEndOfItsDrag)
{
    // Flag 0 alone is left for the cream's drag to set. All twelve are then complete in mid-drag,
    // yet the next button waits for the release.
    for (int flag = 1; flag < MaskToolView::kFlagCount; ++flag) {
        tools->setFlag(flag);
    }
    const Vec2 middle = centre(face("hufu"));
    const int id = grab(2, "hufu");
    moveTo(id, fingerFor(middle, 0.36f, 0.5f));
    moveTo(id, fingerFor(middle + Vec2(10, 0), 0.36f, 0.5f));
    EXPECT_TRUE(tools->getIsAllDone());
    EXPECT_FALSE(nextShown());
    release(id, middle);
    EXPECT_TRUE(nextShown());
}

TEST_F(MaskViewTest, NextFollowsAPeelAtTheNextDragEnd)
{
    // Leaves out 5, 6, 10 and 11, which the patches set below. The last peel completes the set by
    // a tap, and a tap on the face does not bring up the next button; the empty swab drag
    // afterwards does.
    for (int flag : {0, 1, 2, 3, 4, 7, 8, 9}) {
        tools->setFlag(flag);
    }
    layPatches();
    tap(centre(face("yantie_left")));
    seconds(0.6f);
    tap(centre(face("yantie_right")));
    seconds(0.6f);
    EXPECT_TRUE(tools->getIsAllDone());
    EXPECT_FALSE(nextShown());
    dragTo(5, "mianbang", {100, 900});
    EXPECT_TRUE(nextShown());
}

TEST_F(MaskViewTest, TheCameraTakesTheScreenshotAndRunsTheCompletionTest)
{
    // With 11, flags 0 to 10 are set and the last is missing; with 12 the set is complete. The
    // screenshot must come in both cases, the next button only in the second.
    for (int flags : {11, 12}) {
        SCOPED_TRACE(flags);
        enterMask();
        for (int flag = 0; flag < flags; ++flag) {
            tools->setFlag(flag);
        }
        tap(centre(tool(5, "zhaoxiangji")));
        EXPECT_TRUE(tools->isVisible());
        EXPECT_EQ(countChildrenOfType<PrintScreenView>(VexoUiLayer::getInstance()), 1);
        EXPECT_EQ(nextShown(), flags == 12);
        // The screenshot view and the next button live on layers outside the scene, so they are
        // cleared here to keep the next round's checks independent.
        VexoUiLayer::getInstance()->removeAllChildren();
        VexoButtonLayer::getInstance()->onNextVisible(false);
    }
}

TEST_F(MaskViewTest, ATapFlashesTheBasinsAndHopsEveryOtherTool)
{
    struct Case {
        int page;
        const char* tool;
        bool flashes;
    };
    const Case cases[] = {{1, "ximiannai", true}, {1, "ximiannai_shua", false}, {2, "hufu", false},
                          {4, "mianmo", true}, {5, "niezi", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Node* t = tool(c.page, c.tool);
        const Vec2 home = t->getPosition();
        tap(centre(t));
        seconds(0.2f);
        // Looked at 0.2 seconds in, while the animation runs: a flash darkens the red channel and
        // a hop raises the tool. The two checks together demand exactly one of the effects.
        EXPECT_EQ(t->getDisplayedColor().r < 255, c.flashes);
        EXPECT_EQ(t->getPosition().y > home.y, !c.flashes);
        seconds(0.6f);
        EXPECT_EQ(t->getPosition(), home);
        EXPECT_EQ(t->getDisplayedColor().r, 255);
    }
    EXPECT_EQ(flagCount(), 0);
}

// ---- visits ----------------------------------------------------------------------------

TEST_F(MaskViewTest, LeavingAndEnteringAgainShowsACleanFace)
{
    const Vec2 middle = centre(face("mianmo"));
    const int id = grab(4, "mianmo_shua");
    for (int i = 0; i < 4; ++i) {
        moveTo(id, fingerFor(middle + Vec2(20.0f * i, 0), 0.75f, 0.68f));
    }
    release(id, middle);
    seconds(0.6f);
    dragTo(3, "yantie_left", centre(face("yantie_left")));
    Node* spot = view->getDouDou()->getChildByName("doudou");
    const int needle = grab(5, "fencizhen");
    moveTo(needle, fingerFor(centre(spot), 0.5f, 0.5f));
    release(needle, centre(spot));
    seconds(0.6f);
    // Confirms that the mask, patch and pimple steps really marked the scene, with flags 2, 5 and
    // 8 set. Without that, the checks for a clean face would pass for no reason.
    ASSERT_EQ(flagCount(), 3);
    ASSERT_NE(workPixels(kMaskWork), filePixels(kMaskWork));

    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    frames(2);
    // The old view is gone two frames after the switch, so spot and any other node taken from it
    // must not be used from here on.
    EXPECT_EQ(MaskView::MaskViewInstance, nullptr);
    enterMask();
    EXPECT_EQ(flagCount(), 0);
    EXPECT_EQ(tools->getFlags().size(), 12u);
    for (const char* work : {"wc_1/wc_shiyong/wc_hufu0.png", "wc_1/wc_shiyong/wc_runfulu0.png", kMaskWork,
                             "wc_1/wc_shiyong/wc_ximiannai0.png"}) {
        // The draw manager holds these pictures by file name outside the view, so a new view alone
        // does not prove them clear; each must match its file again.
        EXPECT_EQ(workPixels(work), filePixels(work)) << work;
    }
    EXPECT_EQ(dynamic_cast<lark::Sprite*>(face("mianmo"))->getFileName(), kMaskWork);
    EXPECT_EQ(face("yantie_left")->getOpacity(), 1);
    EXPECT_EQ(face("heiyanquan_left")->getOpacity(), 255);
    EXPECT_TRUE(tool(3, "yantie_left")->isVisible());
    for (Node* child : view->getDouDou()->getChildren()) {
        EXPECT_EQ(child->getOpacity(), child->getName() == "doudou" ? 255 : 1);
    }
}

TEST_F(MaskViewTest, TheGirlBlinksForATenthOfASecondEveryTwoSecondsUnlessAToolHoldsHerEyesShut)
{
    Node* eyes = face("biyan");
    // Watch one whole cycle from a moment the eyes open.
    int guard = 0;
    // Waits for a blink and then for its end, so the count below starts at the first open frame
    // and not somewhere inside the interval. The guard bounds both waits if the eyes never change.
    while (!eyes->isVisible() && guard++ < 200) {
        frames(1);
    }
    while (eyes->isVisible() && guard++ < 400) {
        frames(1);
    }
    int open = 0;
    while (!eyes->isVisible() && open < 400) {
        frames(1);
        ++open;
    }
    int shut = 0;
    while (eyes->isVisible() && shut < 400) {
        frames(1);
        ++shut;
    }
    // At 60 frames a second, two seconds open is 120 frames and a tenth of a second shut is 6,
    // with one frame of slack for where the change falls.
    EXPECT_NEAR(open, 120, 1);
    EXPECT_NEAR(shut, 6, 1);
    view->onCloseEye(true);
    // Three seconds is longer than a whole cycle of 2.1, so a blink still running would have had
    // time to open the eyes again. Letting go opens them at once, with no frame in between.
    seconds(3.0f);
    EXPECT_TRUE(eyes->isVisible());
    view->onCloseEye(false);
    EXPECT_FALSE(eyes->isVisible());
}

} // namespace
