// The item locks on the real scenes and asset pack: the table's keys and numbers, the
// badges of the skin-care tools, the badges' refresh and their live list, a scene
// switch during the video or during the wait before the unlock, and a second video
// started while the first one's unlock is still waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/TableView.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/interaction/VexoListIconView.h"
#include "game/interaction/VexoListView.h"
#include "game/platform/LockView.h"
#include "game/platform/VexoLockManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/platform/VideoLoadingView.h"
#include "game/scenes/DressView.h"
#include "game/scenes/MakeUpView.h"
#include "game/scenes/MaskToolView.h"
#include "game/scenes/MaskView.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::RefPtr;
using lark::Vec2;

namespace {

// Passing this as the tag makes findNode match by name alone, so a node really tagged -1000 cannot
// be singled out.
constexpr int kAnyTag = -1000;

// Searches depth first: a child is tested before its own descendants, and the first match wins.
// The root itself is not tested. A null root gives nullptr, so the caller can pass a layer that
// may be absent.
Node* findNode(Node* root, const std::string& name, int tag = kAnyTag)
{
    if (root == nullptr) {
        return nullptr;
    }
    for (Node* child : root->getChildren()) {
        if (child->getName() == name && (tag == kAnyTag || child->getTag() == tag)) {
            return child;
        }
        if (Node* found = findNode(child, name, tag)) {
            return found;
        }
    }
    return nullptr;
}

// A node's position is given in its parent's space, so the parent does the conversion. The node
// must therefore have a parent.
Vec2 worldOf(Node* node)
{
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

class LockManagerTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        // Rated already: the map's rating prompt would take the taps of later entries.
        lark::SettingsStore::getInstance().setBoolForKey("has_pingfen", true);
        buildRootOnMap();
    }

    static VexoLockManager* locks() { return VexoLockManager::getInstance(); }
    static Node* loading() { return VexoUiLayer::getInstance()->getChildByName(VideoLoadingView::kName); }

    // The false asks for a switch without the loading screen; the 40 frames, two thirds of a
    // second, let the new scene settle before a test looks at it.
    static void enter(CURRENTSCENE scene)
    {
        VexoScreenManager::getInstance()->changeScene(scene, false);
        frames(40);
    }

    // A tap on the scene's tool or button of that name; the list it opens settles.
    static void tapTool(const std::string& name, int tag = kAnyTag)
    {
        Node* tool = findNode(VexoMainLayer::getInstance(), name, tag);
        // A failed ASSERT here returns from the helper only and the calling test runs on, which is
        // why the tests check the icons again before they use them.
        ASSERT_NE(tool, nullptr) << name;
        tap(worldOf(tool));
        frames(40);
    }

    // The list shown by the current scene.
    static VexoListView* list()
    {
        // The static instance pointers tell which scene is up. This relies on MakeUpViewInstance
        // being null again once its scene is gone, or the dress list would not be reached.
        if (MakeUpView* makeUp = MakeUpView::MakeUpViewInstance) {
            return makeUp->getListView();
        }
        if (DressView* dress = DressView::DressViewInstance) {
            return dress->getListView();
        }
        return nullptr;
    }

    // Gives nullptr when no list is shown or `n` is past its end. The pointer is borrowed from the
    // list, so fetch it again after a scene switch.
    static VexoListIconView* icon(std::size_t n)
    {
        VexoListView* shown = list();
        return shown != nullptr && n < shown->getIcons().size() ? shown->getIcons()[n].get() : nullptr;
    }

    // A tap on cell `n`, scrolled into view first.
    static void tapCell(ssize_t n)
    {
        ASSERT_NE(list(), nullptr);
        lark::TableView* table = list()->getTableView();
        ASSERT_NE(table, nullptr);
        // Moving the content back by the cell's own offset brings the cell to the start of the
        // view: a cell at (0, 300) asks for (0, -300). The clamp keeps the result within the
        // scroll range, so cells near the end stop short of that place.
        table->setContentOffset(table->clampOffset(Vec2(0, 0) - table->offsetFromIndex(n)));
        lark::TableViewCell* cell = table->cellAtIndex(n);
        ASSERT_NE(cell, nullptr) << "cell " << n << " is not in view";
        const lark::Size size = cell->getContentSize();
        tap(cell->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
    }

    // What the Java side's three reward-video entry points do.
    static void ready() { VexoSDKManager::onRewardVideoSuccess(); }
    static void watched() { VexoSDKManager::onRewardVideoClose(true); }

    // Counts exact matches over the whole sound record. To judge one step, compare with a count
    // taken before it.
    static int played(const std::string& file)
    {
        int n = 0;
        for (const std::string& call : soundCalls()) {
            n += call == "playEffect " + file ? 1 : 0;
        }
        return n;
    }

    // Name and number must match in the same entry. It reads the table itself, so it shows whether
    // a lock is still stored whatever the icons display.
    static bool inTable(const std::string& name, int number)
    {
        for (const LOCK_TYPE& lock : locks()->getLockTable()) {
            if (lock.name == name && lock.number == number) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LockManagerTest, TheTableLocksExactlyItsKeysWithTheirNumbers)
{
    // The size check catches an entry added or dropped that none of the cases below names.
    EXPECT_EQ(locks()->getLockTable().size(), 44u);
    struct Case {
        const char* name;
        int tag;
        bool locked;
    };
    // Hits stand beside near misses, so name and tag must both match exactly: 6 is locked for
    // hufasu2 but not for xifashui2, and a capital X is enough to miss.
    const Case cases[] = {
        {"xifashui2", 3, true},     {"xifashui2", 6, false},     {"hufasu2", 6, true},
        {"hufasu2", 3, false},      {"xifashui", 3, false},      {"Xifashui2", 3, false},
        {"meimao_icon", 8, true},   {"meimao_icon", 7, false},   {"dangao_icon", 4, true},
        {"dangao_icon", 2, false},  {"dressup_xie_icon", 4, true}, {"dressup_xie_icon", 0, false},
    };
    for (const Case& c : cases) {
        RefPtr<Node> node(Node::create());
        node->setName(c.name);
        node->setTag(c.tag);
        EXPECT_EQ(locks()->getNodeIsLock(node.get()), c.locked) << c.name << "#" << c.tag;
        // Called for the unlocked nodes too, since it has to leave those without a badge.
        locks()->addNodeLock(node.get());
        EXPECT_EQ(node->getChildByName(LockView::kName) != nullptr, c.locked) << c.name << "#" << c.tag;
    }
}

TEST_F(LockManagerTest, TheSkinCareBarBadgesOnlyItsTwoLockedTools)
{
    enter(SCENE_MASK);
    ASSERT_NE(MaskView::MaskViewInstance, nullptr);
    Node* tools = MaskView::MaskViewInstance->getToolView()->getToolNode();
    ASSERT_NE(tools, nullptr);
    std::vector<std::string> badged;
    // The tools sit two levels down: the tool node holds pages and the pages hold the tools.
    for (Node* page : tools->getChildren()) {
        for (Node* tool : page->getChildren()) {
            Node* badge = tool->getChildByName(LockView::kName);
            if (badge == nullptr) {
                continue;
            }
            badged.push_back(tool->getName() + "#" + std::to_string(tool->getTag()));
            const lark::Size size = tool->getContentSize();
            // The badge is placed in the tool's own space, centred across and a fifth of the way
            // up: on a tool of 100 by 200 it sits at (50, 40).
            EXPECT_FLOAT_EQ(badge->getPositionX(), size.width * 0.5f);
            EXPECT_FLOAT_EQ(badge->getPositionY(), size.height * 0.2f);
            EXPECT_NE(badge->getChildByName(LockView::kPictureName), nullptr);
        }
    }
    // The names were collected in walking order, so this fixes the order as well as the set, and a
    // badge on a third tool fails it.
    EXPECT_EQ(badged, (std::vector<std::string>{"xifashui2#3", "hufasu2#6"}));
}

TEST_F(LockManagerTest, BadgesAreRedrawnOnAReadyReportAndOnEveryCellHandedOutAndForgottenOffTheStage)
{
    enter(SCENE_MAKE_UP);
    tapTool("meibi");
    // A copy, so the loops below look at the same two badges even if the manager's own list
    // changes meanwhile.
    const std::vector<LockView*> live = locks()->getLiveBadges();
    ASSERT_EQ(live.size(), 2u) << "cells 2 and 4 are in view";
    // Weak pointers show that an old picture was really freed, not just hidden or taken off its
    // badge.
    std::vector<lark::WeakPtr<Node>> pictures;
    for (LockView* badge : live) {
        pictures.emplace_back(badge->getChildByName(LockView::kPictureName));
    }

    ready();
    // The 0.2 s wait is 12 frames at 60 a second: after 11 the old pictures must still be there,
    // and after 13 they must be replaced.
    frames(11);
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(live[i]->getChildByName(LockView::kPictureName), pictures[i].get()) << "not before 0.2 s";
    }
    frames(2);
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_TRUE(pictures[i].expired()) << "the old picture is gone";
        EXPECT_NE(live[i]->getChildByName(LockView::kPictureName), nullptr) << "a new one is on";
    }

    // Cell 2 scrolled out of view and back: the cell handed out again redraws its one badge.
    lark::TableView* table = list()->getTableView();
    lark::WeakPtr<Node> before(icon(2)->getChildByName(LockView::kName)->getChildByName(LockView::kPictureName));
    table->setContentOffset(table->clampOffset(Vec2(0, 0) - table->offsetFromIndex(8)));
    frames(1);
    EXPECT_FALSE(icon(2)->isRunning()) << "out of view";
    table->setContentOffset(table->clampOffset(Vec2(0, 0) - table->offsetFromIndex(0)));
    frames(1);
    ASSERT_TRUE(icon(2)->isRunning());
    // A redraw that added a badge without removing the old one would count 2 here.
    int badges = 0;
    for (Node* child : icon(2)->getChildren()) {
        badges += child->getName() == LockView::kName ? 1 : 0;
    }
    EXPECT_EQ(badges, 1);
    EXPECT_TRUE(before.expired());
    EXPECT_EQ(locks()->getLiveBadges().size(), 2u);

    enter(SCENE_MAP);
    // The list hands out raw pointers, so a badge still in it after its scene was freed would
    // leave the next refresh with a dangling one.
    EXPECT_TRUE(locks()->getLiveBadges().empty());
    locks()->changeLockIcon(); // with no badge on the stage: nothing to run on
    // Longer than the 12-frame wait, so a delayed refresh would run while the test is still
    // watching.
    frames(15);
}

TEST_F(LockManagerTest, ATapStartsTheVideoUnderASpinnerThatTurns)
{
    enter(SCENE_DRESS);
    tapTool("yifu", 2);
    ASSERT_TRUE(icon(4) != nullptr && icon(4)->getIsLock());
    // The ready report comes before the tap because each video uses one up.
    ready();
    tapCell(4);
    ASSERT_NE(loading(), nullptr);
    EXPECT_EQ(VexoData::getInstance()->getOpenLock(), icon(4));
    lark::Sprite* ring = nullptr;
    for (Node* child : loading()->getChildren()) {
        auto* sprite = dynamic_cast<lark::Sprite*>(child);
        if (sprite != nullptr && sprite->getFileName() == VideoLoadingView::kSpinnerPicture) {
            ring = sprite;
        }
    }
    ASSERT_NE(ring, nullptr);
    const lark::Size win = lark::Director::getInstance()->getWinSize();
    EXPECT_EQ(ring->getPosition(), Vec2(win.width * 0.5f, win.height * 0.5f));
    seconds(0.5f);
    // A whole turn takes 2 s, or 3 degrees a frame: 0.5 s gives 90, 1.5 s gives 270, and 2.1 s
    // gives about 18 in the second turn. The tolerance of 4 allows for one frame more or less.
    EXPECT_NEAR(ring->getRotation(), 90.0f, 4.0f);
    seconds(1.0f);
    EXPECT_NEAR(ring->getRotation(), 270.0f, 4.0f);
    seconds(0.6f);
    EXPECT_LT(ring->getRotation(), 40.0f) << "back to 0 after the whole turn";
}

TEST_F(LockManagerTest, ASceneSwitchBeforeTheUnlockLeavesTheLockClosedAndTouchesNothing)
{
    struct Case {
        const char* name;
        bool closeFirst; // the switch falls in the 0.2 s wait after the close
        bool withLoading;
    };
    const Case cases[] = {{"during the video, with loading", false, true},
                          {"during the video, at once", false, false},
                          {"during the wait", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(SCENE_DRESS);
        tapTool("yifu", 2);
        ready();
        tapCell(4);
        ASSERT_NE(VexoData::getInstance()->getOpenLock(), nullptr);
        // The cases share one sound record, so each compares with the count it started from.
        const int chimes = played(VexoLockManager::kChime);
        if (c.closeFirst) {
            watched();
            // Three frames are 0.05 s; with the 0.1 s after the switch that makes 0.15 s, so the
            // target is checked before the 0.2 s wait would have ended.
            frames(3);
        }
        VexoScreenManager::getInstance()->changeScene(SCENE_MAP, c.withLoading);
        seconds(c.withLoading ? 1.3f : 0.1f);
        EXPECT_EQ(VexoData::getInstance()->getOpenLock(), nullptr) << "the freed target reads as gone";
        // In the other two cases the close arrives only now, when the item it was meant for no
        // longer exists.
        if (!c.closeFirst) {
            watched();
        }
        seconds(0.5f);
        EXPECT_EQ(loading(), nullptr);
        EXPECT_EQ(played(VexoLockManager::kChime), chimes) << "no unlock";
        EXPECT_TRUE(inTable("dressup_yifu_icon", 4));

        // Opening the list again checks that freshly built icons read the lock as closed too, not
        // only the table.
        enter(SCENE_DRESS);
        tapTool("yifu", 2);
        ASSERT_NE(icon(4), nullptr);
        EXPECT_TRUE(icon(4)->getIsLock());
        EXPECT_NE(icon(4)->getChildByName(LockView::kName), nullptr);
        enter(SCENE_MAP);
    }
}

TEST_F(LockManagerTest, AVideoStartedDuringTheLastUnlocksWaitKeepsItsTarget)
{
    enter(SCENE_MAKE_UP);
    tapTool("meibi");
    ASSERT_TRUE(icon(2) != nullptr && icon(4) != nullptr);
    ready();
    tapCell(2);
    watched();
    // Two frames into the 12-frame wait, so the first unlock is still pending when the second
    // video starts.
    frames(2);
    ready();
    tapCell(4);
    ASSERT_EQ(VexoData::getInstance()->getOpenLock(), icon(4));
    frames(15);
    EXPECT_FALSE(icon(2)->getIsLock()) << "the first video's item is open";
    // An unlock that cleared the stored target without checking whose it was would leave nullptr
    // here, and the second close would then open nothing.
    EXPECT_EQ(VexoData::getInstance()->getOpenLock(), icon(4)) << "the second video's target stays";

    watched();
    frames(15);
    EXPECT_FALSE(icon(4)->getIsLock());
    EXPECT_EQ(icon(4)->getChildByName(LockView::kName), nullptr);
    // One chime for each unlock, so neither was lost or run twice.
    EXPECT_EQ(played(VexoLockManager::kChime), 2);
}

} // namespace
