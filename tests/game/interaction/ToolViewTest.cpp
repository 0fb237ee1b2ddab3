// The tool panel: home places taken on entry, the drag rules at their exact
// boundaries (at the small scale of a non-design window too), the lift and the
// return, the tap rule at 50 and 51 points, touches falling through shadows and
// decorations, boxes opened and closed by their images, the hops, the guard of the
// return flight, scene switches in the middle of a drag, a flight or a tap, and a
// locked tool.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"
#include "game/platform/LockView.h"
#include "game/platform/VexoLockManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"
#include "tests/game/interaction/ToolStage.h"

using game::TOOL_DROP_MOVE;
using game::TOOL_DROP_NONE;
using game::TOOL_DROP_OUT;
using game::TOOL_DROP_TYPE;
using game::TOOLPOSITION;
using game::testing::PagedPanel;
using game::testing::ToolPanel;

namespace {

// Common ground for the tests below. Each builds a panel in a fresh world, feeds raw touches to
// the dispatcher, steps frames and reads back the panel's counters, the nodes and the recorded
// sounds. A step is a sixtieth of a second, so 12 frames make 0.2 s.
class ToolViewTest : public game::testing::ToolStageTest {
protected:
    // The panel belongs to the current world. After another openWorld the stored pointer is stale,
    // so tests that open a world per case call this again before they use brush(), comb() or
    // `panel`.
    ToolPanel* makePanel()
    {
        panel = enter(ToolPanel::create());
        return panel;
    }
    lark::Node* brush() const { return panel->tool("tool1", "brush"); }
    lark::Node* comb() const { return panel->tool("tool1", "comb"); }
    // Counts the click sounds recorded so far, not those of the last touch. A test that expects 0
    // or 1 per case has to start from an empty record, through a fresh world or a reset of the
    // audio engine.
    int clicks() const
    {
        int n = 0;
        for (const std::string& call : soundCalls()) {
            n += call == "playEffect click_btn.mp3" ? 1 : 0;
        }
        return n;
    }

    ToolPanel* panel = nullptr;
};

// Writes each home as name#tag@x,yr-rotation and a space, in list order. One string comparison
// then checks the names, the values, the order and the length of the list together, so a list
// appended twice would show.
std::string describe(const std::vector<TOOLPOSITION>& homes)
{
    std::ostringstream out;
    for (const TOOLPOSITION& home : homes) {
        out << home.name << "#" << home.tag << "@" << home.position.x << "," << home.position.y << "r"
            << home.rotation << " ";
    }
    return out.str();
}

TEST_F(ToolViewTest, HomePlacesAreTakenAtEachEntryToTheStage)
{
    // create() has already loaded the layout here, yet the list is empty: homes are read on
    // entering the stage. That is why the comb, moved between the two steps, is recorded at 230,
    // 110 and not at the layout's 220, 100.
    ToolPanel* made = ToolPanel::create();
    EXPECT_TRUE(made->getToolPositions().empty()) << "nothing before the stage";
    made->tool("tool1", "comb")->setPosition(230, 110); // moved before the entry: taken as it stands
    enter(made);
    // Names are the group's name joined to the node's, and places are relative to the group: the
    // brush of tool2 reads 100, 100 although its page lies at x = 768. A node without a tag in the
    // layout shows -1. "bg" and "up" are absent because they lie outside the tool node.
    const std::string first =
        "tool1brush#1@100,100r15 tool1yingzi#1@100,100r0 tool1yingzi#9@100,100r0 tool1comb#2@230,110r0 "
        "tool1noclick#-1@220,100r0 tool1noclick#-1@700,300r0 tool1yingzi#3@400,100r0 tool1he1_guan#-1@520,100r0 "
        "tool1he1_kai#-1@520,100r0 tool1fen#4@520,170r0 tool1he2_guan#-1@640,100r0 tool1he2_kai#-1@640,100r0 "
        "tool2brush#5@100,100r0 tool3pen#6@100,100r0 tool4cup#7@100,100r0 ";
    EXPECT_EQ(describe(made->getToolPositions()), first);

    // Off the stage and back: taken again, not appended to the old list.
    lark::RefPtr<ToolPanel> held(made);
    // The reference held above keeps the panel alive here, since its parent lets go of it and the
    // same object has to enter the stage again.
    made->removeFromParent();
    made->tool("tool1", "comb")->setPosition(220, 100);
    enter(made);
    std::string second = first;
    // 19 is the length of "tool1comb#2@230,110", so the rotation and the rest of the list stay as
    // they were. Only the comb's place may differ between the two entries.
    second.replace(second.find("tool1comb#2@230,110"), 19, "tool1comb#2@220,100");
    EXPECT_EQ(describe(made->getToolPositions()), second);
}

// One row of the drag table: the bar's settings, the finger's path and whether a drag must come of
// it. The drop type is a plain int so that a row can also hold 3, which is cast just before use.
struct DragCase {
    const char* what;
    lark::Size window;
    bool vertical;
    int dropType;
    std::vector<lark::Vec2> pulls; // in points of the small scale, from the touch-down
    bool drags;
};

TEST_F(ToolViewTest, ADragStartsOnlyWhenTheFingerHasLeftTheBarFarEnough)
{
    const lark::Size phone{1080, 2340};
    // Rows come in pairs around the limit: 59 points must not start a drag and 60 must. A
    // horizontal bar counts only upward distance, a vertical one only distance to the left, so 200
    // points up from a vertical bar do nothing.
    const DragCase cases[] = {
        {"up 59", phone, false, TOOL_DROP_OUT, {{0, 59}}, false},
        {"up 60", phone, false, TOOL_DROP_OUT, {{0, 60}}, true},
        {"up 59 at the design size", {768, 1024}, false, TOOL_DROP_OUT, {{0, 59}}, false},
        {"up 60 at the design size", {768, 1024}, false, TOOL_DROP_OUT, {{0, 60}}, true},
        {"up 60 in a small window", {720, 1280}, false, TOOL_DROP_OUT, {{0, 60}}, true},
        {"measured from the touch-down, not the last move", phone, false, TOOL_DROP_OUT, {{0, 40}, {0, 59}}, false},
        {"sideways in the bar", phone, false, TOOL_DROP_OUT, {{300, 0}, {-300, 0}}, false},
        {"downwards", phone, false, TOOL_DROP_OUT, {{0, -200}}, false},
        {"vertical bar, left 59", phone, true, TOOL_DROP_OUT, {{-59, 0}}, false},
        {"vertical bar, left 60", phone, true, TOOL_DROP_OUT, {{-60, 0}}, true},
        {"vertical bar, up 200", phone, true, TOOL_DROP_OUT, {{0, 200}}, false},
        {"any movement", phone, false, TOOL_DROP_MOVE, {{1, 0}}, true},
        {"taps only", phone, false, TOOL_DROP_NONE, {{0, 500}}, false},
        {"taps only, type 3", phone, false, 3, {{0, 500}}, false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per row gives a new panel, a new touch counter and an empty sound record, so
        // the expected counts are 0 or 1 and owe nothing to the row before.
        openWorld(c.window);
        makePanel();
        panel->setIsVertical(c.vertical);
        panel->setDropType(static_cast<TOOL_DROP_TYPE>(c.dropType));
        const lark::Vec2 start = centre(brush());
        const int id = down(start);
        for (lark::Vec2 pull : c.pulls) {
            // Every pull is added to the same start, so {0, 40} and then {0, 59} leave the finger
            // 59 from the touch-down, not 99. The factor turns layout points into window points,
            // which makes the 60-point limit the same in each window.
            dispatcher()->handleTouchMove(id, start + pull * small());
        }
        EXPECT_EQ(panel->began, c.drags ? 1 : 0);
        EXPECT_EQ(copy() != nullptr, c.drags);
        EXPECT_EQ(panel->getClickNode() == nullptr, c.drags) << "a started drag lets go of the click node";
        EXPECT_EQ(clicks(), c.drags ? 1 : 0);
        dispatcher()->handleTouchUp(id, start + c.pulls.back() * small());
        // No row may end as a tap: in those that do not drag, the release is at least 59 layout
        // points from the touch-down, beyond the tap distance, and a started drag has given up its
        // click node.
        EXPECT_TRUE(panel->taps.empty());
        frames(30);
    }
}

TEST_F(ToolViewTest, ARefusedDragLeavesThePressAsItWas)
{
    makePanel();
    panel->acceptDrags = false;
    const lark::Vec2 start = centre(brush());
    const int id = down(start);
    // Both moves are past the limit. The refusal comes before the panel names a drop node, so the
    // press is still open and the second move asks again.
    dispatcher()->handleTouchMove(id, start + lark::Vec2(0, 60) * small());
    dispatcher()->handleTouchMove(id, start + lark::Vec2(0, 90) * small());
    EXPECT_EQ(panel->began, 2) << "asked again at every move that keeps the rule";
    EXPECT_EQ(panel->getClickNode(), brush());
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(brush()->getNumberOfRunningActions(), 0u) << "no lift";
    // Only the release point decides a tap: the finger has been 90 points away, but it comes up
    // where it went down.
    dispatcher()->handleTouchUp(id, start);
    EXPECT_EQ(panel->taps, (std::vector<std::string>{"brush"})) << "released where it went down";
    EXPECT_EQ(panel->ended, 0);
}

TEST_F(ToolViewTest, TheLiftRocksAndRaisesTheToolAndTheReturnPutsItHomeAtOnce)
{
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "the tool stays visible in the bar" : "the tool hides in the bar");
        openWorld({1080, 2340});
        makePanel();
        panel->dragVisible = visible;
        const lark::Vec2 start = centre(brush());
        const int id = down(start);
        dispatcher()->handleTouchMove(id, start + lark::Vec2(0, 60) * small());
        ASSERT_NE(copy(), nullptr);
        // The flags follow child order, which is the shadows of tag 1, 9 and 3. The brush has tag
        // 1, so only the first flag changes.
        EXPECT_EQ(shown(panel, "tool1", "yingzi"), (std::vector<bool>{false, true, true}))
            << "its own shadow hides; another tool's stays";

        frames(6);
        EXPECT_GT(copy()->getScaleX(), small() * 1.05f) << "the copy pulses";
        frames(6);
        EXPECT_NEAR(brush()->getPositionY(), 130.0f, 1e-3f) << "lifted by 30 in 0.2 s";
        EXPECT_NEAR(brush()->getPositionX(), 100.0f, 1e-3f);
        frames(18);
        // The rocking swings about upright, not about the brush's own 15 degrees. After 6 + 6 + 18
        // = 30 frames it stands at -20, 30 frames later at +20, and after 30 more at -20 again.
        EXPECT_NEAR(brush()->getRotation(), -20.0f, 1.5f);
        EXPECT_NEAR(copy()->getScaleX(), small(), 1e-3f) << "the pulse is over";
        frames(30);
        EXPECT_NEAR(brush()->getRotation(), 20.0f, 1.5f);
        frames(30);
        EXPECT_NEAR(brush()->getRotation(), -20.0f, 1.5f) << "rocking without end";

        // This offset is in window points, without the small scale, because the copy is expected
        // exactly under the finger.
        dispatcher()->handleTouchMove(id, start + lark::Vec2(150, 400));
        // The move that started the drag was counted in `began`, so this is the first one for
        // `moved`.
        EXPECT_EQ(panel->moved, 1);
        EXPECT_EQ(copy()->getPosition(), start + lark::Vec2(150, 400));
        dispatcher()->handleTouchUp(id, start + lark::Vec2(150, 400));
        EXPECT_EQ(panel->ended, 1);
        // At once, before the copy's flight back:
        EXPECT_EQ(brush()->getPosition(), lark::Vec2(100, 100));
        EXPECT_FLOAT_EQ(brush()->getRotation(), 15.0f);
        EXPECT_EQ(brush()->getNumberOfRunningActions(), 0u);
        // With `dragVisible` off the brush is already back in its place but stays hidden while the
        // copy flies. It shows again, with its shadow, once the copy is gone, within the 20 frames
        // below.
        EXPECT_EQ(brush()->isVisible(), visible);
        EXPECT_EQ(shown(panel, "tool1", "yingzi"), (std::vector<bool>{visible, true, true}))
            << "a visible tool shows its shadow at once, a hidden one after the flight";
        ASSERT_NE(copy(), nullptr);
        frames(20);
        EXPECT_EQ(copy(), nullptr);
        EXPECT_TRUE(brush()->isVisible());
        EXPECT_EQ(shown(panel, "tool1", "yingzi"), (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(panel->taps.empty());
    }
}

TEST_F(ToolViewTest, ATapIsAReleaseWithinFiftyWholePointsOnEachAxis)
{
    makePanel();
    struct Case {
        lark::Vec2 moved;
        bool tap;
    };
    // The distance on each axis loses its fraction before it is compared with 50. So 50.9 and
    // -50.9 both count as 50 and still tap, while {-50.5, 51.2} fails on y alone. The offsets are
    // window points and are not scaled.
    const Case cases[] = {
        {{0, 0}, true},     {{50, 0}, true},   {{-50, 50}, true},   {{50.9f, -50.9f}, true},
        {{51, 0}, false},   {{0, -51}, false}, {{-51, 50}, false},  {{-50.5f, 51.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "moved " << c.moved.x << ", " << c.moved.y);
        panel->taps.clear();
        // All cases share one panel, so the taps and the sound record are emptied each time.
        // `began` is never cleared, because it has to stay 0 throughout: the longest upward move
        // is too short for a drag.
        lark::AudioEngine::getInstance().reset();
        touch(centre(comb()), centre(comb()) + c.moved);
        EXPECT_EQ(panel->taps, c.tap ? std::vector<std::string>{"comb"} : std::vector<std::string>{});
        EXPECT_EQ(clicks(), c.tap ? 1 : 0);
        EXPECT_EQ(panel->began, 0);
    }
}

// Where a touch goes down, and what the panel makes of it: the node it presses, or
// "" when it lets the touch through to the view below.
struct FallCase {
    const char* what;
    lark::Vec2 design; // a point of the bar's layout
    const char* plainPanel;
    const char* pagedPanel;
    bool tap; // a release on the spot is a tap of what was pressed
};

TEST_F(ToolViewTest, TouchesOnShadowsAndDecorationsFallThrough)
{
    // The two kinds of panel differ only over the strip: the paged one takes the press on "bg",
    // the plain one passes it on. In neither case is a release there a tap.
    const FallCase cases[] = {
        {"on the tool under two shadows", {100, 100}, "brush", "brush", true},
        {"on the tool under a decoration", {220, 100}, "comb", "comb", true},
        {"on a decoration over the extra button", {700, 300}, "up", "up", true},
        {"on a shadow over the background only", {400, 100}, "", "bg", false},
        {"on the bare background", {740, 20}, "", "bg", false},
        {"above the bar", {400, 600}, "", "", false},
    };
    for (bool paged : {false, true}) {
        for (const FallCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << (paged ? "paged: " : "plain: ") << c.what);
            openWorld({1080, 2340});
            // The two panels are unrelated apart from the ToolView base, so the shared steps go
            // through that type. `taps` is a member of the test panels, hence the casts back
            // further down.
            game::ToolView* view = paged ? static_cast<game::ToolView*>(enter(PagedPanel::create()))
                                         : static_cast<game::ToolView*>(enter(ToolPanel::create()));
            frames(60); // the paged bar's entry slide is over
            const lark::Vec2 at = view->getUINode()->convertToWorldSpace(c.design);
            const std::string expected = paged ? c.pagedPanel : c.plainPanel;
            const int id = down(at);
            EXPECT_EQ(view->getClickNode() != nullptr ? view->getClickNode()->getName() : std::string(), expected);
            // The view below counts a touch only when the panel lets it through, so a touch is
            // either pressed by the panel or counted here, never both. The counter is new with
            // each world.
            EXPECT_EQ(under->downs, expected.empty() ? 1 : 0);
            dispatcher()->handleTouchUp(id, at);
            const std::vector<std::string> taps =
                paged ? static_cast<PagedPanel*>(view)->taps : static_cast<ToolPanel*>(view)->taps;
            EXPECT_EQ(taps, c.tap ? std::vector<std::string>{expected} : std::vector<std::string>{});
            EXPECT_EQ(clicks(), c.tap ? 1 : 0) << "a press of the background makes no sound";
        }
    }
}

TEST_F(ToolViewTest, BoxesOpenAndCloseByTheirImages)
{
    makePanel();
    // The click node is still set while the tap hook runs, so the handler can pass on the very
    // image that was tapped.
    panel->onTap = [](ToolPanel* p) { p->onDecodeHeZiState(p->getClickNode()); };
    panel->onInitTool();
    // Hidden by hand after the reset, so that the steps below would show it up if opening a box
    // also made this tool visible.
    panel->tool("tool1", "fen")->setVisible(false);
    // Reports both images of each box separately. A box with both showing would read "open closed"
    // and one with neither would read as blank, so a half-made switch cannot pass for a right
    // state.
    auto boxes = [this] {
        std::string state;
        for (const char* box : {"he1", "he2"}) {
            const bool open = panel->tool("tool1", std::string(box) + "_kai")->isVisible();
            const bool closed = panel->tool("tool1", std::string(box) + "_guan")->isVisible();
            state += std::string(box) + (open ? " open" : "") + (closed ? " closed" : "") + "; ";
        }
        return state;
    };
    EXPECT_EQ(boxes(), "he1 closed; he2 closed; ") << "a reset closes every box";

    struct Step {
        lark::Vec2 design;
        const char* tapped;
        const char* after;
    };
    // Each step starts from the state the one before left, so the order matters. Both images of a
    // box share one place and the visible one takes the tap: 640, 100 hits he2_guan first and,
    // with the box then open, he2_kai. Opening one box closes the other.
    const Step steps[] = {
        {{520, 100}, "he1_guan", "he1 open; he2 closed; "},
        {{640, 100}, "he2_guan", "he1 closed; he2 open; "},
        {{640, 100}, "he2_kai", "he1 closed; he2 closed; "},
        {{520, 100}, "he1_guan", "he1 open; he2 closed; "},
        {{520, 100}, "he1_kai", "he1 closed; he2 closed; "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tapped);
        panel->taps.clear();
        const lark::Vec2 at = panel->getUINode()->convertToWorldSpace(step.design);
        touch(at, at);
        EXPECT_EQ(panel->taps, (std::vector<std::string>{step.tapped}));
        EXPECT_EQ(boxes(), step.after);
        EXPECT_FALSE(panel->tool("tool1", "fen")->isVisible()) << "the tools in a box are not the box's images";
        EXPECT_TRUE(comb()->isVisible());
    }

    touch(panel->getUINode()->convertToWorldSpace({640, 100}), panel->getUINode()->convertToWorldSpace({640, 100}));
    ASSERT_EQ(boxes(), "he1 closed; he2 open; ");
    panel->onDecodeHeZiState(nullptr);
    EXPECT_EQ(boxes(), "he1 closed; he2 closed; ") << "null closes every box";
    panel->onDecodeHeZiState(comb());
    EXPECT_EQ(boxes(), "he1 closed; he2 closed; ") << "a tool that is no box image closes them too";
}

TEST_F(ToolViewTest, TheTappedToolHopsOnceAndTheHintHopsUntilTheBarIsReset)
{
    makePanel();
    panel->onTap = [](ToolPanel* p) { p->onToolClickJump(); };
    // The homes were taken when the panel entered the stage, so moving the comb now does not
    // change its home. The reset inside the jump has to bring back both its place and its angle.
    comb()->setPosition(260, 150);
    comb()->setRotation(40);
    touch(centre(brush()), centre(brush()));
    EXPECT_EQ(comb()->getPosition(), lark::Vec2(220, 100)) << "the tap jump resets the bar first";
    EXPECT_FLOAT_EQ(comb()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(brush()->getRotation(), 15.0f);
    frames(15);
    EXPECT_NEAR(brush()->getPositionY(), 150.0f, 0.5f) << "at the top of a hop of 50";
    EXPECT_EQ(shown(panel, "tool1", "yingzi"), (std::vector<bool>{false, true, true}));
    // A hop lasts 30 frames with its top at 15. The 31st frame in all leaves room for landing and
    // for the shadow to come back.
    frames(16);
    EXPECT_EQ(brush()->getPosition(), lark::Vec2(100, 100));
    EXPECT_EQ(shown(panel, "tool1", "yingzi"), (std::vector<bool>{true, true, true}));
    frames(30);
    EXPECT_EQ(brush()->getPosition(), lark::Vec2(100, 100)) << "one hop only";

    panel->onForeverJumpTool("brush");
    lark::Node* otherBrush = panel->tool("tool2", "brush");
    // Four whole hops and half of a fifth, 135 frames, which a single hop could not explain.
    frames(30 * 4 + 15);
    EXPECT_NEAR(brush()->getPositionY(), 150.0f, 0.5f) << "the fifth hop at its top";
    EXPECT_EQ(otherBrush->getNumberOfRunningActions(), 0u) << "the first tool of that name only";
    EXPECT_EQ(shown(panel, "tool1", "yingzi"), (std::vector<bool>{false, true, true}));
    panel->onInitTool();
    EXPECT_EQ(brush()->getPosition(), lark::Vec2(100, 100));
    EXPECT_EQ(shown(panel, "tool1", "yingzi"), (std::vector<bool>{true, true, true}));
    // Stepping on after the reset shows that the endless hop was really stopped and not merely put
    // back to its start.
    frames(20);
    EXPECT_EQ(brush()->getPosition(), lark::Vec2(100, 100));

    // A name that no tool bears must start nothing. The hop of the brush was ended by the reset
    // above, so any action found here would come from this call.
    panel->onForeverJumpTool("nowhere");
    for (lark::Node* tool : panel->getToolNode()->getChildByName("tool1")->getChildren()) {
        EXPECT_EQ(tool->getNumberOfRunningActions(), 0u) << tool->getName();
    }
}

TEST_F(ToolViewTest, ASecondTouchIsSwallowedDuringTheReturnFlight)
{
    makePanel();
    const lark::Vec2 start = centre(brush());
    // One call does the whole drag: the move of 60 scaled points starts it and the release at the
    // same point sends the copy back.
    touch(start, start + lark::Vec2(0, 60) * small());
    ASSERT_NE(copy(), nullptr) << "flying back";
    frames(10);
    touch(centre(comb()), centre(comb()));
    EXPECT_TRUE(panel->taps.empty());
    // The tap reaches neither the panel nor the view below: for the length of the flight it is
    // swallowed, not passed on. After 20 frames in all the copy is gone and the same tap works.
    EXPECT_EQ(under->downs, 0);
    EXPECT_EQ(panel->getClickNode(), nullptr) << "the panel never saw the touch";
    frames(10);
    ASSERT_EQ(copy(), nullptr);
    touch(centre(comb()), centre(comb()));
    EXPECT_EQ(panel->taps, (std::vector<std::string>{"comb"}));
}

TEST_F(ToolViewTest, ASceneSwitchMidDragMidFlightOrFromATapLeavesNothingBehind)
{
    enum class When { MidDrag, MidFlight, FromTheTap };
    for (bool paged : {false, true}) {
        for (When when : {When::MidDrag, When::MidFlight, When::FromTheTap}) {
            SCOPED_TRACE(::testing::Message() << (paged ? "paged " : "plain ") << static_cast<int>(when));
            openWorld({1080, 2340});
            game::ToolView* view = nullptr;
            // Switching scenes frees the panel with the old scene. It is captured by value in the
            // tap hooks, which outlive the branch that sets them.
            auto leave = [] { game::VexoScreenManager::getInstance()->changeScene(game::SCENE_TROPHY, false); };
            if (paged) {
                PagedPanel* p = enter(PagedPanel::create());
                p->onTap = [leave](auto*) { leave(); };
                view = p;
            } else {
                ToolPanel* p = enter(ToolPanel::create());
                p->onTap = [leave](auto*) { leave(); };
                view = p;
            }
            frames(60);
            lark::Node* tool = view->getToolNode()->getChildByName("tool1")->getChildByName("brush");
            const lark::Vec2 start = centre(tool);
            const int id = down(start);
            if (when == When::FromTheTap) {
                // The hardest of the three moments: the panel is freed while its own tap handler
                // is still running.
                dispatcher()->handleTouchUp(id, start); // the tap switches and frees the panel
            } else {
                dispatcher()->handleTouchMove(id, start + lark::Vec2(0, 60) * small());
                ASSERT_NE(copy(), nullptr);
                frames(5); // lifting
                if (when == When::MidFlight) {
                    dispatcher()->handleTouchUp(id, start + lark::Vec2(0, 100));
                    frames(5);
                }
                leave();
            }
            view = nullptr; // freed with the old scene
            tool = nullptr;
            // 40 frames are more than the return flight takes, so a copy still present now would
            // have been left behind for good.
            frames(40);
            EXPECT_EQ(copy(), nullptr);
            // Late events for the old touch. In the mid-drag case the finger is still down and its
            // panel is gone; in the other two the touch has already ended. None of them may reach
            // the freed panel or make a new copy.
            dispatcher()->handleTouchMove(id, start + lark::Vec2(30, 200));
            dispatcher()->handleTouchUp(id, start + lark::Vec2(30, 200));
            frames(40);
            EXPECT_EQ(copy(), nullptr);
            // Nothing swallows touches any more: a view laid over every layer gets one.
            game::testing::TouchCountingView* probe = game::testing::TouchCountingView::create();
            // Placed on the root above the layers, the probe would miss its touch only if
            // something from the old scene still swallowed touches in front of it.
            root()->addChild(probe);
            touch(start, start);
            EXPECT_EQ(probe->downs, 1);
            probe->removeFromParent();
        }
    }
}

TEST_F(ToolViewTest, ALockedToolIsNeverDraggedAndItsTapAsksForTheVideo)
{
    makePanel();
    // Named and tagged as the locked shampoo of the skin-care bar.
    lark::Node* shampoo = brush();
    // The lock goes by what the node is called and tagged now, so renaming the brush on the stage
    // is enough to make it a locked tool.
    shampoo->setName("xifashui2");
    shampoo->setTag(3);
    ASSERT_TRUE(game::VexoLockManager::getInstance()->getNodeIsLock(shampoo));
    const lark::Vec2 start = centre(shampoo);
    const auto pull = [&] {
        const int id = down(start);
        dispatcher()->handleTouchMove(id, start + lark::Vec2(0, 90) * small());
        dispatcher()->handleTouchUp(id, start + lark::Vec2(0, 90) * small());
        // Once the tool is open the pull leaves a copy flying back, and a tap during that flight
        // would be swallowed. The wait lets it land before the next tap.
        frames(30);
    };
    const auto tapIt = [&] {
        touch(start, start);
        frames(2);
    };

    pull();
    EXPECT_EQ(panel->began, 0) << "the panel is not even asked";
    tapIt();
    EXPECT_TRUE(panel->taps.empty()) << "the tap goes to the lock, not the panel";
    EXPECT_EQ(javaCount("showRewardVideo"), 0) << "no video ready yet";
    // The click comes from the tap alone: the locked pull before it made no sound.
    EXPECT_EQ(clicks(), 1);

    // Reports a video as ready, so the same tap that did nothing before now shows one. The shampoo
    // is then kept as the node to open, and closing the video with true unlocks it and removes its
    // lock view.
    game::VexoSDKManager::onRewardVideoSuccess();
    tapIt();
    EXPECT_EQ(javaCount("showRewardVideo"), 1);
    EXPECT_EQ(game::VexoData::getInstance()->getOpenLock(), shampoo);
    game::VexoSDKManager::onRewardVideoClose(true);
    frames(15);
    EXPECT_FALSE(game::VexoLockManager::getInstance()->getNodeIsLock(shampoo));
    EXPECT_EQ(shampoo->getChildByName(game::LockView::kName), nullptr);

    pull();
    EXPECT_EQ(panel->began, 1) << "open: it drags";
    tapIt();
    // The list holds this one tap because the two made while the tool was locked never got to the
    // panel.
    EXPECT_EQ(panel->taps, (std::vector<std::string>{"xifashui2"}));
}

} // namespace
