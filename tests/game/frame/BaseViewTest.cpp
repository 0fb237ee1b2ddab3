// The view base classes: building, touch wiring and its priorities, the hit tests,
// the shared effects, and panels popping in and out with exact timings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/SUIView.h"
#include "game/frame/VexoBaseView.h"
#include "game/frame/VexoUIView.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::RefPtr;
using lark::Vec2;

namespace {

// Views that write what their handlers hear into a shared journal.
template <typename Base>
class Probe : public Base {
public:
    // The caller gets an autoreleased view, so it must be added to a parent or put in a RefPtr to
    // live on. `journal` may be null for views whose touches do not matter, and `claim` is the
    // answer given to every touch that goes down.
    static Probe* create(std::vector<std::string>* journal, std::string name, bool claim = true)
    {
        auto* probe = new Probe();
        probe->_journal = journal;
        probe->_label = std::move(name);
        probe->_claim = claim;
        // The fields are filled in before init because init leads to onRun, so a handler called
        // while the view is being built already finds its journal and label.
        if (!probe->init()) {
            delete probe;
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }
    void onRun() override
    {
        // Counts the builds, so a test can tell a view built once from one built again on each
        // entry.
        ++runs;
        this->addChild(Node::create()); // content exists before the view is added anywhere
    }
    // The result decides who owns the touch: true keeps its moves and its end for this view, false
    // passes the touch on, and this view hears no more of it.
    bool onTouchBegan(lark::Touch*, lark::Event*) override
    {
        note("down");
        return _claim;
    }
    void onTouchMoved(lark::Touch*, lark::Event*) override { note("move"); }
    void onTouchEnded(lark::Touch*, lark::Event*) override { note("up"); }
    // `this->` is needed because the counter comes from a base that depends on the template
    // parameter, where a bare name would not be looked up.
    int ticks() const { return this->_effectTick; }

    int runs = 0;

private:
    void note(const char* what)
    {
        if (_journal != nullptr) {
            _journal->push_back(_label + " " + what);
        }
    }
    std::vector<std::string>* _journal = nullptr;
    std::string _label;
    bool _claim = true;
};

using ViewProbe = Probe<VexoBaseView>;
using UIProbe = Probe<VexoUIView>;
using SUIProbe = Probe<SUIView>;

class BaseViewTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->runWithScene(lark::Scene::create());
    }
    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    // Down and up in the same frame.
    static void tapAtOnce(Vec2 p)
    {
        dispatcher()->handleTouchDown(0, p);
        dispatcher()->handleTouchUp(0, p);
    }

    // Shared by the probes of a test, so the order of its entries also shows which view heard a
    // touch first. Tests clear it between steps.
    std::vector<std::string> journal;
};

// [SECTION] building and touches

TEST_F(BaseViewTest, ViewIsCompleteWhenCreated)
{
    // The RefPtr keeps the view alive while it has no parent. The test takes it off the stage and
    // adds it again, which needs an owner other than the stage.
    RefPtr<ViewProbe> view(ViewProbe::create(&journal, "view"));
    EXPECT_EQ(view->runs, 1);
    // The one child is the node added by onRun, present although the view has no parent yet.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    root()->addChild(view.get());
    root()->removeChild(view.get());
    root()->addChild(view.get());
    EXPECT_EQ(view->runs, 1) << "entering the stage does not build again";
}

TEST_F(BaseViewTest, TouchesReachTheHandlersOnlyOnStage)
{
    RefPtr<ViewProbe> view(ViewProbe::create(&journal, "view"));
    tapAtOnce({10, 10});
    EXPECT_TRUE(journal.empty()) << "off stage";

    root()->addChild(view.get());
    dispatcher()->handleTouchDown(0, {10, 10});
    dispatcher()->handleTouchMove(0, {20, 20});
    // The probe has no handler of its own for a cancel, so the "up" in the journal shows that the
    // base routes it to onTouchEnded.
    dispatcher()->handleTouchCancel(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"view down", "view move", "view up"}))
        << "a cancel ends the touch like an up";

    journal.clear();
    root()->removeChild(view.get(), false);
    root()->addChild(view.get());
    tapAtOnce({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"view down", "view up"}))
        << "leaving without clean-up and coming back: still one listener";

    journal.clear();
    root()->removeChild(view.get(), true);
    tapAtOnce({10, 10});
    EXPECT_TRUE(journal.empty());
}

TEST_F(BaseViewTest, PublisherPanelsThenGamePanelsThenViews)
{
    // Added in the reverse of the order they hear: the plain view is drawn on top and
    // would hear first among scene-graph listeners.
    SUIProbe* publisher = SUIProbe::create(&journal, "publisher");
    UIProbe* panel = UIProbe::create(&journal, "panel");
    ViewProbe* view = ViewProbe::create(&journal, "view");
    root()->addChild(publisher);
    root()->addChild(panel);
    root()->addChild(view);

    // All three probes claim touches and all three are on stage, so the first listener to hear the
    // tap keeps it. Entries from the publisher alone therefore prove its priority.
    tapAtOnce({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"publisher down", "publisher up"}));

    journal.clear();
    // The publisher stays on stage here, and only its touch handling is switched off, so the tap
    // goes to the next in line.
    publisher->clearEvent(true);
    tapAtOnce({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"panel down", "panel up"})) << "switched off";
    // Switched on again before the removal below, so the last tap shows that leaving the stage is
    // enough to silence the publisher.
    publisher->clearEvent(false);

    journal.clear();
    publisher->removeFromParent();
    panel->removeFromParent();
    tapAtOnce({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"view down", "view up"}));
}

TEST_F(BaseViewTest, UnclaimedTouchFallsThroughToTheNextListener)
{
    root()->addChild(ViewProbe::create(&journal, "below"));
    // With `claim` false the panel hears the touch go down and nothing after it, while the view
    // below gets both the down and the up.
    root()->addChild(UIProbe::create(&journal, "panel", false));
    tapAtOnce({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"panel down", "below down", "below up"}));
}

TEST_F(BaseViewTest, PanelsHaveNoEffectTicks)
{
    // Held in a RefPtr because its counter is still read after it has left its parent. The panel
    // needs none, as it stays on stage to the end.
    RefPtr<ViewProbe> view(ViewProbe::create(nullptr, "view"));
    UIProbe* panel = UIProbe::create(nullptr, "panel");
    root()->addChild(view.get());
    root()->addChild(panel);
    seconds(0.5f);
    EXPECT_EQ(view->ticks(), 10) << "one tick per 0.05 s";
    EXPECT_EQ(panel->ticks(), 0);
    view->removeFromParent();
    seconds(0.5f);
    EXPECT_EQ(view->ticks(), 10) << "off stage the ticks stop";
}

// [SECTION] hit tests

TEST_F(BaseViewTest, HitTestRespectsVisibilityOpacityAndParentSpace)
{
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    root()->addChild(parent);
    Node* node = Node::create();
    node->setContentSize({50, 50});
    node->setPosition(10, 10);
    parent->addChild(node);
    // World box: (120, 120) to (220, 220).

    struct Case {
        Vec2 point;
        bool hit;
    };
    // The points lie one unit inside or outside the world box, except (220, 220), which is exactly
    // its corner: the edges count as hits. In the parent's space (221, 150) is (60.5, 25), just
    // past the right edge at 60.
    const Case points[] = {{{121, 121}, true}, {{220, 220}, true}, {{119, 150}, false}, {{221, 150}, false},
                           {{150, 119}, false}};
    for (const Case& c : points) {
        EXPECT_EQ(VexoBaseView::getIsClickNode(node, c.point), c.hit) << c.point.x << "," << c.point.y;
    }

    const Vec2 inside(150, 150);
    EXPECT_FALSE(VexoBaseView::getIsClickNode(nullptr, inside));
    // Each state is put back before the next is tried, so every miss has a single cause. The point
    // itself lies well inside the box throughout.
    node->setOpacity(0);
    EXPECT_FALSE(VexoBaseView::getIsClickNode(node, inside)) << "fully transparent";
    node->setOpacity(1);
    EXPECT_TRUE(VexoBaseView::getIsClickNode(node, inside)) << "opacity 1 stays hittable";
    node->setVisible(false);
    EXPECT_FALSE(VexoBaseView::getIsClickNode(node, inside));
    node->setVisible(true);
    // The node itself is visible again here, so the miss can only come from its parent.
    parent->setVisible(false);
    EXPECT_FALSE(VexoBaseView::getIsClickNode(node, inside)) << "inside a hidden parent";
    EXPECT_FALSE(VexoBaseView::getIsClickNodeRect(node, inside, 10));
}

TEST_F(BaseViewTest, HitTestWithToleranceUsesASquareInParentSpace)
{
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    root()->addChild(parent);
    Node* node = Node::create();
    node->setContentSize({50, 50});
    node->setPosition(10, 10);
    parent->addChild(node);

    // (230, 150) is (65, 25) in the parent, 5 beyond the box's right edge at 60.
    struct Case {
        float size;
        bool hit;
    };
    // The size is the full side of a square around the touch, so half of it reaches towards the
    // box. From x 65, side 20 reaches 55 and side 10 reaches 60, which just touches the edge,
    // while side 8 stops at 61 and misses. Side 10 also proves the parent's space: measured on the
    // screen it would reach only from 230 to 225, short of the edge at 220.
    for (const Case& c : {Case{20, true}, Case{10, true}, Case{8, false}}) {
        EXPECT_EQ(VexoBaseView::getIsClickNodeRect(node, {230, 150}, c.size), c.hit) << "side " << c.size;
    }
    EXPECT_FALSE(VexoBaseView::getIsClickNode(node, {230, 150}));
    EXPECT_FALSE(VexoBaseView::getIsClickNodeRect(nullptr, {230, 150}, 100));
}

TEST_F(BaseViewTest, HitTestFindsNothingOnAPanelOrButtonStillShrunkToNothing)
{
    // A panel popping in starts at scale 0 and a button waiting for its entrance too:
    // neither can be tapped where it will later stand, nor where it would stand unscaled.
    Node* panel = Node::create();
    panel->setPosition(300, 400);
    root()->addChild(panel);
    Node* button = Node::create();
    button->setContentSize({50, 50});
    button->setPosition(10, 10);
    panel->addChild(button);
    const Vec2 unscaled(30, 30);  // on the button if the panel's scale were forgotten
    // At full size the button covers (310, 410) to (360, 460), the panel's place plus its own.
    const Vec2 standing(330, 430); // on the button once the panel is at full size

    struct Case {
        const char* name;
        float panelScale;
        float buttonScale;
        Vec2 point;
        bool hit;
    };
    // The second and third points are where the button collapses to when the panel or the button
    // has scale 0. A hit test that accepts a box without area would find it there.
    const Case cases[] = {
        {"panel at 0, where the button would be unscaled", 0, 1, unscaled, false},
        {"panel at 0, on the panel's place", 0, 1, {300, 400}, false},
        {"button at 0, on its anchor", 1, 0, {310, 410}, false},
        {"both at full size", 1, 1, standing, true},
    };
    for (const Case& c : cases) {
        panel->setScale(c.panelScale);
        button->setScale(c.buttonScale);
        EXPECT_EQ(VexoBaseView::getIsClickNode(button, c.point), c.hit) << c.name;
        // The tolerance of 10 must not bring a collapsed button back: its square covers the very
        // point the button has shrunk to, and the answer still has to be no.
        EXPECT_EQ(VexoBaseView::getIsClickNodeRect(button, c.point, 10), c.hit) << c.name;
    }
}

// [SECTION] shared effects

TEST_F(BaseViewTest, GrayLayerCoversTheWindowExactly)
{
    // The two windows differ in shape as well as in size, so a layer scaled evenly by one factor
    // could not match the edges of both.
    for (lark::Size win : {lark::Size(768, 1024), lark::Size(1080, 2340)}) {
        // The size is set before the view builds its layer, and the view is removed at the end of
        // each round, so no layer made for one window is measured against the other.
        lark::Director::getInstance()->setWinSize(win);
        ViewProbe* view = ViewProbe::create(nullptr, "view");
        view->addGrayLayer();
        root()->addChild(view);
        auto* gray = dynamic_cast<lark::Sprite*>(view->getChildByName("grayLayer"));
        ASSERT_NE(gray, nullptr);
        EXPECT_EQ(gray->getFileName(), "common/hui.png");
        lark::Rect box = gray->getWorldBoundingBox();
        EXPECT_NEAR(box.getMinX(), 0, 1e-3);
        EXPECT_NEAR(box.getMinY(), 0, 1e-3);
        EXPECT_NEAR(box.getMaxX(), win.width, 1e-3);
        EXPECT_NEAR(box.getMaxY(), win.height, 1e-3);
        view->removeFromParent();
    }
}

TEST_F(BaseViewTest, GrayFlashTintsTheNodeAndItsChildrenBackToWhite)
{
    Node* node = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root()->addChild(node);
    node->addChild(child);
    node->addChild(Node::create());
    child->addChild(grandchild);

    VexoBaseView::changeGRAYNodeToWhite(node);
    EXPECT_EQ(node->getColor(), lark::Color3B(166, 166, 166));
    EXPECT_EQ(child->getColor(), lark::Color3B(166, 166, 166));
    EXPECT_EQ(grandchild->getColor(), lark::Color3B::white()) << "direct children only";
    // The way back to white takes 30 frames, half a second at 60 frames a second. After 29 the
    // node must still be tinted, and the next frame must end on exact white.
    frames(29);
    EXPECT_NE(node->getColor(), lark::Color3B::white());
    frames(1);
    EXPECT_EQ(node->getColor(), lark::Color3B::white());
    EXPECT_EQ(child->getColor(), lark::Color3B::white());
    // A null node is accepted and ignored; the test passes if the call returns.
    VexoBaseView::changeGRAYNodeToWhite(nullptr);
}

// [SECTION] panels popping in and out

// A panel whose UI node holds three children of different scales.
class PanelProbe : public VexoBaseView {
public:
    static PanelProbe* create() { return lark::createAndInit<PanelProbe>(); }
    void onRun() override
    {
        // The gray layer is a child of the panel and not of the UI node, so it keeps covering the
        // window while the UI node is scaled.
        addGrayLayer();
        Node* ui = Node::create();
        // A scale other than 1 shows whether a pop-in returns to the node's own size or simply to
        // 1. The children's different scales do the same for the one-by-one pop-in.
        ui->setScale(0.8f);
        for (float s : {1.0f, 0.5f, 2.0f}) {
            Node* child = Node::create();
            child->setScale(s);
            ui->addChild(child);
        }
        addChild(ui);
        // Names the node that the pop animations work on, so it has to be set before the panel is
        // handed to addSUINode.
        setUINode(ui);
    }
    Node* child(int i) const { return getUINode()->getChildren()[static_cast<std::size_t>(i)]; }
};

class SUINodeTest : public BaseViewTest {
protected:
    void SetUp() override
    {
        BaseViewTest::SetUp();
        // The host belongs to the stage and is kept as a plain pointer. The panel is held in a
        // RefPtr, so tests can still read it after a close has taken it off its parent.
        host = ViewProbe::create(nullptr, "host");
        host->addGrayLayer();
        root()->addChild(host);
        panel = RefPtr<PanelProbe>(PanelProbe::create());
    }

    // The first frame from now at which `node` has scale `s` (0 when never within `limit`).
    static int frameReaching(Node* node, float s, int limit)
    {
        // The search moves the clock on, and a later call counts from where the last one stopped.
        // That is why the tests expect differences such as 48 - 30 for the second child.
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            // An exact comparison works because a finished animation leaves the exact final scale.
            if (node->getScaleX() == s) {
                return f;
            }
        }
        return 0;
    }

    ViewProbe* host = nullptr;
    RefPtr<PanelProbe> panel;
};

TEST_F(SUINodeTest, PopInScalesTheUINodeToItsSizeInHalfASecond)
{
    host->addSUINode(panel.get(), ADD_UI_POP);
    EXPECT_EQ(panel->getParent(), host);
    EXPECT_EQ(panel->getLocalZOrder(), VexoBaseView::kPanelDepth);
    Node* ui = panel->getUINode();
    EXPECT_EQ(ui->getScaleX(), 0.0f);
    float highest = 0.0f;
    // Runs 29 of the 30 frames. The size must not be reached early, and the highest value on the
    // way records the overshoot.
    for (int f = 1; f < 30; ++f) {
        frames(1);
        highest = std::max(highest, ui->getScaleX());
        ASSERT_NE(ui->getScaleX(), 0.8f) << "frame " << f;
    }
    EXPECT_GT(highest, 0.8f) << "back-out easing overshoots";
    frames(1);
    EXPECT_FLOAT_EQ(ui->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(ui->getScaleY(), 0.8f);
}

TEST_F(SUINodeTest, PopInOfChildrenOneAfterAnother)
{
    host->addSUINode(panel.get(), ADD_UI_POP_CHILDREN);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->child(i)->getScaleX(), 0.0f);
    }
    EXPECT_FLOAT_EQ(panel->getUINode()->getScaleX(), 0.8f) << "the UI node itself stays";
    // Full size at 0.5, 0.8 and 0.95 s.
    EXPECT_EQ(frameReaching(panel->child(0), 1.0f, 120), 30);
    EXPECT_EQ(frameReaching(panel->child(1), 0.5f, 120), 48 - 30);
    EXPECT_EQ(frameReaching(panel->child(2), 2.0f, 120), 57 - 48);
}

TEST_F(SUINodeTest, PopOutRemovesOnceAndCallsBackOnce)
{
    host->addSUINode(panel.get(), ADD_UI_POP);
    // Lets the pop-in finish, so that the close starts from full size.
    frames(30);
    int calls = 0;
    host->removeSUINode(panel.get(), ADD_UI_POP, [&calls] { ++calls; });
    frames(10);
    // This callback adds 100 where the first adds 1, so the total tells which of them ran: 1 means
    // only the first.
    host->removeSUINode(panel.get(), ADD_UI_POP, [&calls] { calls += 100; });
    EXPECT_TRUE(panel->getIsClose());
    EXPECT_LT(host->getChildByName("grayLayer")->getOpacity(), 255) << "both backdrops fade";
    EXPECT_LT(panel->getChildByName("grayLayer")->getOpacity(), 255);
    // Together with the 10 frames above this makes 29, one short of the half second the close
    // takes. Had the second call restarted the animation, the panel would still be there a frame
    // later.
    frames(19);
    EXPECT_EQ(panel->getParent(), host) << "0.48 s: still shrinking";
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(calls, 1) << "the second close was ignored";
    EXPECT_EQ(host->getChildByName("grayLayer")->getOpacity(), 0);
    // Another second, to catch a callback that comes late or twice.
    frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(SUINodeTest, PopOutOfChildrenEndsAfterTheFirstChild)
{
    host->addSUINode(panel.get(), ADD_UI_POP_CHILDREN);
    // The last child is at full size after 57 frames, so 60 cover the whole pop-in.
    frames(60);
    int calls = 0;
    host->removeSUINode(panel.get(), ADD_UI_POP_CHILDREN, [&calls] { ++calls; });
    // The last child goes first (0.3 s), the middle one by 0.45 s, the first by 0.95 s.
    EXPECT_EQ(frameReaching(panel->child(2), 0.0f, 120), 18);
    EXPECT_EQ(frameReaching(panel->child(1), 0.0f, 120), 27 - 18);
    EXPECT_EQ(frameReaching(panel->child(0), 0.0f, 120), 57 - 27);
    EXPECT_EQ(panel->getParent(), nullptr) << "removed in the frame the first child is gone";
    EXPECT_EQ(calls, 1);
}

TEST_F(SUINodeTest, PopOutWithoutAKnownTypeOnlyMarksTheClose)
{
    // An unknown type still attaches the panel, only without an animation. On closing, the removal
    // and the callback belong to the animation, so neither happens, and the panel stays a child of
    // the host.
    host->addSUINode(panel.get(), static_cast<ADD_UI_TYPE>(7));
    EXPECT_FLOAT_EQ(panel->getUINode()->getScaleX(), 0.8f) << "no animation in";
    int calls = 0;
    host->removeSUINode(panel.get(), static_cast<ADD_UI_TYPE>(7), [&calls] { ++calls; });
    frames(120);
    EXPECT_TRUE(panel->getIsClose());
    EXPECT_EQ(panel->getParent(), host);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(host->getChildByName("grayLayer")->getOpacity(), 0) << "the backdrops still fade";
}

TEST_F(SUINodeTest, PanelClearedAwayWhileClosingNeverCallsBack)
{
    host->addSUINode(panel.get(), ADD_UI_POP);
    int calls = 0;
    host->removeSUINode(panel.get(), ADD_UI_POP, [&calls] { ++calls; });
    frames(5);
    // Takes the panel away 5 frames into a close of 30. With the reference dropped as well,
    // nothing in the test keeps the panel alive, and its unfinished animation must end without
    // calling back.
    host->removeAllChildren();
    panel.reset();
    frames(60);
    EXPECT_EQ(calls, 0);
}

} // namespace
