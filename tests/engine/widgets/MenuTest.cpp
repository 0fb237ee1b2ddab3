// Menus and image buttons: when a press fires, which touches a menu claims (the
// hidden-ancestor rule), hit boundaries under scale and rotation, the pictures an
// image button shows, and callbacks that tear the menu down mid-delivery.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "tests/engine/render/PictureFixtures.h"

using namespace lark;

namespace {

// Each test gets a fresh instance with a running scene: a floor node at z -10 that counts
// unclaimed touches, and above it a layer holding one empty menu at (200, 300). Tests add buttons
// to the menu, feed touches straight to the dispatcher, and compare press counts with
// `fellThrough`, so a touch the menu takes and one it lets pass can both be seen.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The director, file utilities and texture cache are singletons shared by the whole test
        // run, so state is cleared here as well as in TearDown. The resource root must be set
        // before a test creates a button, since buttons name their pictures by bare file name.
        Director::getInstance()->reset();
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setResourceRoot(dir.path().string());
        writePicture("btn.png", 40, 20, {255, 0, 0, 255});
        writePicture("btn_down.png", 40, 20, {0, 0, 255, 255});
        writePicture("btn_off.png", 40, 20, {0, 255, 0, 255});

        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        dispatcher = Director::getInstance()->getEventDispatcher();

        // Below everything: hears what no menu claimed.
        floor = Node::create();
        scene->addChild(floor, -10);
        auto* below = EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so the floor counts the touch-down and takes
        // no part in the moves or release that follow.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++fellThrough;
            return false;
        };
        // The listener's place in the order comes from the node it is tied to, so z -10 is what
        // puts it behind the layer, the menu and their listeners.
        dispatcher->addEventListenerWithSceneGraphPriority(below, floor);

        layer = Layer::create();
        scene->addChild(layer);
        menu = Menu::create();
        // Item positions are relative to this point: a 40 x 20 button at (0, 0) covers world x
        // 180..220 and y 290..310. The coordinates in most tests below are worked out from it.
        menu->setPosition(200, 300);
        layer->addChild(menu);
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        // Every test writes pictures under the same names into its own directory, so textures
        // loaded here are dropped before the next test starts.
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
    }

    // Returns void because ASSERT_TRUE needs a void function. A failed assertion leaves only this
    // helper; SetUp carries on after it.
    void writePicture(const std::string& name, int w, int h, Color4B color)
    {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < w * h; ++i) {
            rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
        }
        // The RefPtr takes a reference of its own beside the one `new` gives, so the release
        // leaves the RefPtr as sole owner. Without it the image would leak.
        RefPtr<Image> image(new Image());
        image->release();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), w, h));
        ASSERT_TRUE(image->saveToFile(dir.file(name)));
    }

    // A 40 x 20 button at `at` in the menu's space that counts its presses.
    MenuItemImage* addButton(Vec2 at, int* presses, Node* parent = nullptr)
    {
        // The callback keeps the raw `presses` pointer, so the counter must outlive every tap that
        // can reach the button. The tests pass the address of a local that lives to the end of the
        // test.
        auto* item = MenuItemImage::create("btn.png", "btn_down.png", "btn_off.png", [presses](Ref*) {
            ++*presses;
        });
        item->setPosition(at);
        (parent != nullptr ? parent : menu)->addChild(item);
        return item;
    }

    // Down and up at one point with finger 0 and no move between. The touch is finished on return,
    // so taps can follow one another without a finger left held.
    void tap(Vec2 p)
    {
        dispatcher->handleTouchDown(0, p);
        dispatcher->handleTouchUp(0, p);
    }

    filetest::TempDir dir;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Node* floor = nullptr;
    Layer* layer = nullptr;
    Menu* menu = nullptr;
    // Adds up over the whole test. Loops that check it for each case set it back to zero first.
    int fellThrough = 0;
};

} // namespace

// [SECTION] when a press fires ---------------------------------------------------------

TEST_F(MenuTest, TapFiresOnceWithTheItemAsSenderAndSwallowsTheTouch)
{
    Ref* sender = nullptr;
    int presses = 0;
    auto* item = MenuItemImage::create("btn.png", "btn.png", "btn.png", [&](Ref* s) {
        sender = s;
        ++presses;
    });
    item->setPosition(10, 0);
    menu->addChild(item);

    tap({210, 300}); // the menu's position is the items' origin
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(sender, item);
    EXPECT_EQ(fellThrough, 0);

    tap({100, 100}); // nothing there
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(fellThrough, 1);
}

// Each case goes down at the centre of A, so B must stay at zero even when the finger is lifted
// over it.
TEST_F(MenuTest, FiresOnlyWhenTheTouchEndsOnTheItemItWentDownOn)
{
    int pressesA = 0;
    int pressesB = 0;
    addButton({0, 0}, &pressesA);   // world x 180..220
    addButton({100, 0}, &pressesB); // world x 280..320
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 up;
        int firesA;
    };
    // A ends at x 220 and B starts at 280, so 250 lies in the gap and 219 is just inside A. In the
    // first case no move reports that the finger left A, so the release point itself has to be
    // checked against the item.
    const Case cases[] = {
        {"up on B without a move", {}, {300, 300}, 0},
        {"slid over to B", {{250, 300}, {300, 300}}, {300, 300}, 0},
        {"off and back", {{250, 300}, {219, 300}}, {219, 300}, 1},
        {"off and up outside", {{250, 300}}, {250, 300}, 0},
        {"wandering inside", {{181, 291}, {219, 309}}, {200, 300}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressesA = pressesB = 0;
        dispatcher->handleTouchDown(0, {200, 300});
        for (Vec2 p : c.moves) {
            dispatcher->handleTouchMove(0, p);
        }
        dispatcher->handleTouchUp(0, c.up);
        EXPECT_EQ(pressesA, c.firesA);
        EXPECT_EQ(pressesB, 0);
    }
}

TEST_F(MenuTest, PressedPictureFollowsTheFingerOnAndOffTheItem)
{
    int presses = 0;
    int otherPresses = 0;
    MenuItemImage* item = addButton({0, 0}, &presses);
    MenuItemImage* other = addButton({100, 0}, &otherPresses);
    // Pictures are compared by texture pointer. That works because the cache hands back the same
    // texture for the same file name, which is the one the button shows.
    Texture2D* normal = TextureCache::getInstance().addImage("btn.png");
    Texture2D* pressed = TextureCache::getInstance().addImage("btn_down.png");
    ASSERT_NE(normal, pressed);

    EXPECT_EQ(item->getCurrentTexture(), normal);
    dispatcher->handleTouchDown(0, {200, 300});
    EXPECT_EQ(item->getCurrentTexture(), pressed);
    // The button's top edge is at y 310, so 311 is one unit off it and 309 one unit on it.
    dispatcher->handleTouchMove(0, {200, 311});
    EXPECT_EQ(item->getCurrentTexture(), normal);
    dispatcher->handleTouchMove(0, {200, 309});
    EXPECT_EQ(item->getCurrentTexture(), pressed);
    // Onto another item: the press does not travel with the finger.
    dispatcher->handleTouchMove(0, {300, 300});
    EXPECT_EQ(item->getCurrentTexture(), normal);
    EXPECT_EQ(other->getCurrentTexture(), normal);
    dispatcher->handleTouchMove(0, {200, 309});
    dispatcher->handleTouchUp(0, {200, 309});
    EXPECT_EQ(item->getCurrentTexture(), normal);
    EXPECT_EQ(presses, 1);

    // A cancelled press lets go of the look and fires nothing.
    dispatcher->handleTouchDown(0, {200, 300});
    // The finger is still on the button here, so only the cancel, not the position, keeps the
    // press from firing.
    dispatcher->handleTouchCancel(0);
    EXPECT_EQ(item->getCurrentTexture(), normal);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(otherPresses, 0);
}

TEST_F(MenuTest, TopmostItemTakesAnOverlappingTouch)
{
    int under = 0;
    int over = 0;
    // This button is added first, so by order of adding alone it would lie underneath; z 2 lifts
    // it above the other. They cover x 180..220 and 190..230, which makes 205 shared and 225 the
    // lower one's alone.
    addButton({0, 0}, &over)->setLocalZOrder(2);
    addButton({10, 0}, &under);
    tap({205, 300}); // on both
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap({225, 300}); // only on the lower one
    EXPECT_EQ(under, 1);
}

TEST_F(MenuTest, SecondFingerWhileOneIsHeldFallsThrough)
{
    int presses = 0;
    addButton({0, 0}, &presses);
    dispatcher->handleTouchDown(0, {200, 300});
    dispatcher->handleTouchDown(1, {205, 300});
    EXPECT_EQ(fellThrough, 1);
    // Finger 1 lifts while over the held button. It was never claimed, so its release must not
    // complete the press that belongs to finger 0.
    dispatcher->handleTouchUp(1, {205, 300});
    EXPECT_EQ(presses, 0);
    dispatcher->handleTouchUp(0, {200, 300});
    EXPECT_EQ(presses, 1);
}

// [SECTION] which touches a menu claims ------------------------------------------------

TEST_F(MenuTest, HiddenOrDisabledAnywhereOnTheChainNeitherClaimsNorFires)
{
    int presses = 0;
    Node* holder = Node::create(); // a plain node between the menu and the item
    menu->addChild(holder);
    MenuItemImage* item = addButton({0, 0}, &presses, holder);

    struct Case {
        const char* name;
        std::function<void(bool)> set; // false: hide or disable
    };
    const Case cases[] = {
        {"item hidden", [&](bool on) { item->setVisible(on); }},
        {"node between menu and item hidden", [&](bool on) { holder->setVisible(on); }},
        {"menu hidden", [&](bool on) { menu->setVisible(on); }},
        {"menu's parent hidden", [&](bool on) { layer->setVisible(on); }},
        {"scene hidden", [&](bool on) { scene->setVisible(on); }},
        {"item disabled", [&](bool on) { item->setEnabled(on); }},
        {"menu disabled", [&](bool on) { menu->setEnabled(on); }},
    };
    // Each case runs three rounds: a tap while off, a tap while on again, and a press that is
    // switched off before the finger lifts. The second round leaves `presses` at 1, which is why
    // the third still expects 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses = 0;
        fellThrough = 0;
        c.set(false);
        tap({200, 300});
        EXPECT_EQ(presses, 0);
        EXPECT_EQ(fellThrough, 1); // not claimed: the listener below heard it
        EXPECT_FALSE(item->isSelected());

        // Checked at every touch: shown again, the same menu takes it.
        c.set(true);
        tap({200, 300});
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(fellThrough, 1);

        // Hidden or disabled while the finger is down: the press does not fire.
        dispatcher->handleTouchDown(0, {200, 300});
        c.set(false);
        dispatcher->handleTouchUp(0, {200, 300});
        // Switched back on only after the release, so the press had to be refused at touch-up. It
        // also hands the next case a chain that is fully visible and enabled.
        c.set(true);
        EXPECT_EQ(presses, 1);
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, DisabledButtonShowsItsDisabledPicture)
{
    int presses = 0;
    MenuItemImage* item = addButton({0, 0}, &presses);
    item->setEnabled(false);
    EXPECT_EQ(item->getCurrentTexture(), TextureCache::getInstance().addImage("btn_off.png"));
    // Called directly, with no touch or menu involved, to show that the item itself refuses to
    // fire while disabled.
    item->activate();
    EXPECT_EQ(presses, 0);
}

TEST_F(MenuTest, MenuAboveItsLayerTakesButtonTapsAndLeavesTheRestToTheLayer)
{
    // The button bar's shape: a layer listener under the menu claims every touch
    // that reaches it.
    int presses = 0;
    int layerTouches = 0;
    addButton({0, 0}, &presses);
    auto* layerListener = EventListenerTouchOneByOne::create();
    layerListener->setSwallowTouches(true);
    layerListener->onTouchBegan = [&](Touch*, Event*) {
        ++layerTouches;
        return true;
    };
    // The layer is the menu's parent, so its listener comes after the menu's and before the
    // floor's. It sees only what the menu leaves.
    dispatcher->addEventListenerWithSceneGraphPriority(layerListener, layer);

    tap({200, 300});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(layerTouches, 0);
    tap({500, 500});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(layerTouches, 1);
}

// [SECTION] hit boundaries --------------------------------------------------------------

TEST_F(MenuTest, HitAreaFollowsScaleAndRotationOfTheItemAndItsAncestors)
{
    int presses = 0;
    MenuItemImage* item = addButton({10, 0}, &presses); // 40 x 20, centred on (210, 300)
    struct Case {
        const char* name;
        float scaleX, scaleY, rotation, menuScale;
        Vec2 point;
        bool hits;
    };
    // Edge points sit a quarter unit to either side. At scale 2 the half width is 40, so the right
    // edge is 210 + 40 = 250. Scaling the menu by 2 also doubles the item's offset from 10 to 20,
    // giving 200 + 20 + 40 = 260. At 45 degrees, (224, 286) is about 19.8 from the centre along
    // the long side, within its half length of 20, while (224.5, 285.5) is about 20.5. The point
    // (228, 318) is inside the upright bounding box, which reaches about 21.2 each way, but far
    // off the short side.
    const Case cases[] = {
        {"right edge inside", 1, 1, 0, 1, {229.75f, 300}, true},
        {"right edge outside", 1, 1, 0, 1, {230.25f, 300}, false},
        {"top edge inside", 1, 1, 0, 1, {210, 309.75f}, true},
        {"top edge outside", 1, 1, 0, 1, {210, 310.25f}, false},
        {"bottom-left corner", 1, 1, 0, 1, {190, 290}, true},
        {"scaled 2: right inside", 2, 2, 0, 1, {249.75f, 300}, true},
        {"scaled 2: right outside", 2, 2, 0, 1, {250.25f, 300}, false},
        {"scaled 2: top inside", 2, 2, 0, 1, {210, 319.75f}, true},
        {"scaled 2: top outside", 2, 2, 0, 1, {210, 320.25f}, false},
        {"0.5 x 3: right outside", 0.5f, 3, 0, 1, {220.25f, 300}, false},
        {"0.5 x 3: top inside", 0.5f, 3, 0, 1, {210, 329.75f}, true},
        {"turned 90: top inside", 1, 1, 90, 1, {210, 319.75f}, true},
        {"turned 90: top outside", 1, 1, 90, 1, {210, 320.25f}, false},
        {"turned 90: right outside", 1, 1, 90, 1, {220.25f, 300}, false},
        // Clockwise 45: the long side runs from upper left to lower right.
        {"turned 45: along the long side", 1, 1, 45, 1, {224, 286}, true},
        {"turned 45: past its end", 1, 1, 45, 1, {224.5f, 285.5f}, false},
        {"turned 45: in the hull, off the picture", 1, 1, 45, 1, {228, 318}, false},
        {"menu scaled 2: right inside", 1, 1, 0, 2, {259.75f, 300}, true},
        {"menu scaled 2: right outside", 1, 1, 0, 2, {260.25f, 300}, false},
        {"item at scale 0: its centre", 0, 0, 0, 1, {210, 300}, false},
        // A flat transform has no inverse; mapped as if unscaled, this would be a hit.
        {"item at scale 0: near the world origin", 0, 0, 0, 1, {10, 10}, false},
        {"menu at scale 0: the item's centre", 1, 1, 0, 0, {210, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses = 0;
        fellThrough = 0;
        // Scale, rotation and menu scale are all set in every case, so nothing carries over from
        // the one before, not even a scale of 0.
        item->setScale(c.scaleX, c.scaleY);
        item->setRotation(c.rotation);
        menu->setScale(c.menuScale);
        tap(c.point);
        EXPECT_EQ(presses, c.hits ? 1 : 0);
        EXPECT_EQ(fellThrough, c.hits ? 0 : 1);
    }
}

TEST_F(MenuTest, AnchorNeverMovesTheItemsOffTheMenuPosition)
{
    int presses = 0;
    addButton({0, 0}, &presses);
    menu->setAnchorPoint({0.5f, 0.5f});
    // If the anchor shifted the menu's origin, the button would move away from (200, 300) and this
    // tap could miss it.
    tap({200, 300});
    EXPECT_EQ(presses, 1);
}

// [SECTION] image button pictures -------------------------------------------------------

TEST_F(MenuTest, ImageButtonTakesTheNormalPictureSizeAndKeepsItsName)
{
    auto* item = MenuItemImage::create("btn.png", "btn.png", "btn.png", nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_STREQ(item->getTypeName(), "MenuItemImage");
    EXPECT_EQ(item->getNormalImageFile(), "btn.png");
    item->setPosition(100, 100);
    // The item has no parent, so its own position is its world position: 100 - 20 = 80 and 100 -
    // 10 = 90 give the lower left corner.
    EXPECT_EQ(item->getWorldBoundingBox(), Rect(80, 90, 40, 20)); // anchored at its centre
}

TEST_F(MenuTest, MissingPicturesFallBackOrGiveAnEmptyButtonWithOneLogLine)
{
    Logger::getInstance().setEcho(false);
    Logger::getInstance().clear();
    auto* fallback = MenuItemImage::create("btn.png", "gone_down.png", "", nullptr);
    ASSERT_NE(fallback, nullptr);
    fallback->selected();
    EXPECT_EQ(fallback->getCurrentTexture(), TextureCache::getInstance().addImage("btn.png"));
    fallback->setEnabled(false);
    EXPECT_EQ(fallback->getCurrentTexture(), TextureCache::getInstance().addImage("btn.png"));
    EXPECT_EQ(Logger::getInstance().lines().size(), 1u); // the pressed one; "" means none

    Logger::getInstance().clear();
    int presses = 0;
    auto* empty = MenuItemImage::create("gone.png", "gone.png", "gone.png", [&](Ref*) { ++presses; });
    ASSERT_NE(empty, nullptr);
    const auto lines = Logger::getInstance().lines();
    // Asserted rather than expected, because the next line reads lines[0]. The missing name is
    // given for all three pictures, yet must be reported once.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("gone.png"), std::string::npos);
    EXPECT_EQ(empty->getNormalImageFile(), "gone.png");
    EXPECT_EQ(empty->getCurrentTexture(), nullptr);

    // No size: a tap at its very position is not a press.
    menu->addChild(empty);
    tap({200, 300});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(fellThrough, 1);
    Logger::getInstance().setEcho(true);
}

TEST_F(MenuTest, DrawsThePressedPictureWhileHeld)
{
    int presses = 0;
    // Moved so that the button, covering x 0..40 and y 0..20, fits inside the 64 x 32 picture
    // drawn below.
    menu->setPosition(20, 10);
    addButton({0, 0}, &presses);
    Director::getInstance()->setWinSize(Size(64, 32));
    Renderer renderer(64, 32);
    auto centre = [&] {
        renderer.renderScene(scene);
        // Stage y runs upwards and pixel rows run downwards, so the button's centre at y 10 is
        // read from row 22. The scene is drawn again on each call, so the colour reflects the
        // button's state at that moment.
        return renderer.getPixelColor(20, 32 - 10);
    };
    EXPECT_EQ(centre(), Color4B(255, 0, 0, 255));
    dispatcher->handleTouchDown(0, {20, 10});
    EXPECT_EQ(centre(), Color4B(0, 0, 255, 255));
    dispatcher->handleTouchUp(0, {20, 10});
    EXPECT_EQ(centre(), Color4B(255, 0, 0, 255));
}

// [SECTION] callbacks that change the stage --------------------------------------------

TEST_F(MenuTest, CallbackMayRemoveTheMenuItsItemOrItself)
{
    struct Case {
        const char* name;
        std::function<void(Menu*, MenuItem*)> act;
    };
    // The third case leaves its silenced button on the layer, under the menu that the fourth adds
    // later. The fourth also clears away the fixture's own `menu`, which nothing afterwards uses.
    const Case cases[] = {
        {"removes the menu", [](Menu* m, MenuItem*) { m->removeFromParent(); }},
        {"removes its item", [](Menu*, MenuItem* i) { i->removeFromParent(); }},
        {"replaces its own callback", [](Menu*, MenuItem* i) { i->setCallback(nullptr); }},
        {"clears the layer", [this](Menu*, MenuItem*) { layer->removeAllChildren(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the tree holds the menu and its item once this frame's pool drains.
        Menu* m = Menu::create();
        layer->addChild(m);
        int presses = 0;
        std::string capturedName = c.name; // lives in the closure that may be destroyed
        auto* item = MenuItemImage::create("btn.png", "btn_down.png", "btn_off.png",
                                           [&, capturedName, m](Ref* sender) {
                                               ++presses;
                                               c.act(m, static_cast<MenuItem*>(sender));
                                               // Read after the action has run. If the item or its
                                               // callback were destroyed while the call was still
                                               // in progress, this string would already be gone.
                                               EXPECT_FALSE(capturedName.empty());
                                           });
        // The new menu is left at its default position, so the button covers x 30..70 and y
        // 40..60, well away from the fixture's menu.
        item->setPosition(50, 50);
        m->addChild(item);
        AutoreleasePool::getInstance().drain();

        tap({50, 50});
        EXPECT_EQ(presses, 1);
        tap({50, 50}); // gone or silenced: the second tap fires nothing more
        EXPECT_EQ(presses, 1);
    }
}

TEST_F(MenuTest, CallbackMaySwitchScenes)
{
    int presses = 0;
    auto* item = MenuItemImage::create("btn.png", "btn.png", "btn.png", [&](Ref*) {
        ++presses;
        Director::getInstance()->replaceScene(Scene::create());
    });
    menu->addChild(item);
    AutoreleasePool::getInstance().drain(); // the old scene dies with the switch
    tap({200, 300});
    EXPECT_EQ(presses, 1);
    // A frame is run between the taps so that the switch is complete. The second tap then lands
    // where the button used to be, in a scene with nothing in it.
    Director::getInstance()->mainLoop(1.0f / 60);
    tap({200, 300});
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, MenuTakenOffTheStageMidPressLetsGoAndWorksWhenBack)
{
    int presses = 0;
    MenuItemImage* item = addButton({0, 0}, &presses);
    // The test adds the menu back after removing it, so it holds a reference of its own. The
    // tree's reference goes with the removal.
    RefPtr<Menu> keep(menu);

    dispatcher->handleTouchDown(0, {200, 300});
    ASSERT_TRUE(item->isSelected());
    menu->removeFromParent(); // with clean-up: its listener goes
    // The look is let go at the removal itself, before any release arrives. The touch-up that
    // follows finds no press to finish.
    EXPECT_FALSE(item->isSelected());
    dispatcher->handleTouchUp(0, {200, 300});
    EXPECT_EQ(presses, 0);

    layer->addChild(menu);
    // A menu that still believed a finger was held would turn this tap away, as it does a second
    // finger, so a press here shows that the interrupted touch left nothing behind.
    tap({200, 300});
    EXPECT_EQ(presses, 1);
}
