// The promotion panels on the built asset pack: the more-games page's row and grid
// blocks, its taps and drags; the exit panel's random slots and buttons; the
// you-may-also-like panel's pause of the scene below; the wait for an incomplete
// catalogue; icons that arrive after their slot; the animated more-games buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/AppManager.h"
#include "game/publisher/AppView.h"
#include "game/publisher/CaiNiXiHuanView.h"
#include "game/publisher/MoreGamesBtnView.h"
#include "game/publisher/MoreGamesView.h"
#include "game/publisher/PublisherService.h"
#include "game/publisher/TuiChuView.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"
#include "tests/helpers/LoopbackPort.h"

using game::AppManager;
using game::AppView;
using game::CaiNiXiHuanView;
using game::TuiChuView;
using lark::Node;
using lark::Vec2;

namespace {

// The tests feed the shared AppManager hand-made list answers, open a panel on the stage, then
// send touches and run frames and read the outcome from the node tree. A catalogue loaded before
// the panel opens is shown at once; one completed afterwards is picked up by the panel's own
// polling. A filled slot carries its app's name as its node name, which is how the tests tell
// which entry landed where. Links opened, banner changes and the exit are read from the recorded
// Java calls. Panels slide, so most tests let time pass before they touch anything.
class Panels : public game::testing::HttpStage {
protected:
    static AppManager* apps() { return AppManager::getInstance(); }

    // A list answer of `count` entries "<stem>0" …, each linked to "market://<name>";
    // entries listed in `unlinked` have no "app_link". No icon address: the downloads
    // the last list starts are refused at once, without traffic.
    static std::string listOf(const std::string& stem, int count, std::vector<int> unlinked = {})
    {
        std::string entries;
        for (int i = 0; i < count; ++i) {
            const std::string name = stem + std::to_string(i);
            const bool linked = std::find(unlinked.begin(), unlinked.end(), i) == unlinked.end();
            entries += std::string(i == 0 ? "" : ",") + R"({"app_id":)" + std::to_string(i) + R"(,"app_name":")" +
                       name + "\"" + (linked ? R"(,"app_link":"market://)" + name + "\"" : "") + "}";
        }
        return R"({"data":{"apps":[)" + entries + "]}}";
    }

    // Hands the body straight to the manager, without the client or a frame. The tag says which of
    // the four lists it fills.
    static void answer(const char* tag, const std::string& body)
    {
        const lark::HttpResponse response(lark::HttpError::None, 200, std::vector<char>(body.begin(), body.end()),
                                          "", tag, "");
        apps()->onResponseCallback(&response);
    }

    // All four lists, as their answers would bring them.
    static void loadCatalogue(int exit, int xin, int hot, std::vector<int> unlinkedHot = {})
    {
        answer(AppManager::kTuiChuTag, listOf("exit", exit));
        answer(AppManager::kXinTag, listOf("new", xin));
        answer(AppManager::kHuoBaoTag, listOf("hot", hot, std::move(unlinkedHot)));
        // One entry is enough here: the list is needed only because the catalogue counts as
        // complete once all four have come.
        answer(AppManager::kChaPinTag, listOf("act", 1));
    }

    // The icon download of `prefix` + `name` answered with a real picture.
    static void giveIcon(const std::string& prefix, const std::string& name)
    {
        // Binary mode keeps the picture's bytes unchanged on platforms that translate line ends.
        // Icons go to a callback of their own, where prefix and name together say whose picture it
        // is.
        std::ifstream in(LARK_BINARY_DIR "/assets/common/hei.png", std::ios::binary);
        const std::vector<char> png((std::istreambuf_iterator<char>(in)), {});
        const lark::HttpResponse response(lark::HttpError::None, 200, png, "", prefix + name, "");
        apps()->onResponseCallbackApp(&response);
    }

    // The root scene owns the page once it is added. A test that still looks at the page after it
    // has closed must hold a reference of its own.
    static AppView* openPage()
    {
        AppView* page = AppView::create();
        page->setTouchEnabled(true);
        root()->addChild(page);
        return page;
    }

    // Taken from the world box, so it holds whatever the node's anchor, scale or parents are. It
    // is the place at this moment: on a panel that is still sliding the point is soon out of date.
    static Vec2 centre(Node* node)
    {
        const lark::Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    // Keeps the order of the children, so the names can be compared directly with the order of the
    // list.
    static std::vector<Node*> shownChildren(Node* parent)
    {
        std::vector<Node*> shown;
        for (Node* child : parent->getChildren()) {
            if (child->isVisible()) {
                shown.push_back(child);
            }
        }
        return shown;
    }

    static std::vector<std::string> names(const std::vector<Node*>& nodes)
    {
        std::vector<std::string> out;
        for (Node* node : nodes) {
            out.push_back(node->getName());
        }
        return out;
    }

    // Both parts of the page hang under "gundong". "xin" holds its slots directly, while "gengduo"
    // holds one block per row, and each block has a child, again called "gengduo", that holds the
    // slots.
    static Node* gunDong(AppView* page, const char* name)
    {
        return page->getUINode()->getChildByName("gundong")->getChildByName(name);
    }

    // The links the Java side was asked to open, in order.
    std::vector<std::string> opened() const
    {
        // An entry without a link still makes the call, with an empty text. The placeholder keeps
        // a call without any argument apart from that.
        std::vector<std::string> links;
        for (const lark::JavaCall& call : _java->getCalls()) {
            if (call.method == "onApp") {
                links.push_back(call.args.empty() ? "(no argument)" : call.args[0]);
            }
        }
        return links;
    }

    // Down, `steps` moves along the way, up, a frame after each.
    static void drag(Vec2 from, Vec2 to, int steps = 6)
    {
        lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
        events->handleTouchDown(0, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The casts avoid an integer division, which would give 0 until the last step. At i =
            // steps the fraction is 1, so the last move already lies on the point where the finger
            // is lifted.
            events->handleTouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        events->handleTouchUp(0, to);
        frames(1);
    }
};

// [SECTION] the more-games page

TEST_F(Panels, PopularGridIsBuiltInBlocksOfFive)
{
    // One block for each five apps begun: 6 need two, the second showing a single slot. The
    // block's name depends on its place: alone, first, between or last. Only the third block takes
    // the end of the grid below the window, so 10 and 11 stand on either side of the change.
    const struct {
        int apps;
        std::vector<std::string> blocks;
        std::vector<int> shownSlots;
        bool scrollable;
    } cases[] = {
        {5, {"apps_1ceng_shu"}, {5}, false},
        {6, {"apps_shang_shu", "apps_xia_shu"}, {5, 1}, false},
        {10, {"apps_shang_shu", "apps_xia_shu"}, {5, 5}, false},
        {11, {"apps_shang_shu", "apps_zhong_shu", "apps_xia_shu"}, {5, 5, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apps);
        // The framework sets the stage up once per test, so each case after that makes its own
        // fresh one. Otherwise the catalogue and the page of the case before would still be there.
        TearDown();
        SetUp();
        buildRootOnMap();
        loadCatalogue(3, 2, c.apps);
        ASSERT_TRUE(game::VexoData::getInstance()->getISAPPQUEST());
        AppView* page = openPage();

        Node* grid = gunDong(page, "gengduo");
        std::vector<std::string> blocks;
        std::vector<int> shownSlots;
        std::vector<std::string> slotNames;
        for (std::size_t row = 0; row < grid->getChildrenCount(); ++row) {
            Node* block = grid->getChildren()[row];
            blocks.push_back(block->getName());
            // Blocks hang downwards from the grid's origin, 241 apart: the third lies at -482.
            EXPECT_EQ(block->getPosition(), Vec2(0.0f, -241.0f * static_cast<float>(row)));
            const std::vector<Node*> shown = shownChildren(block->getChildByName("gengduo"));
            shownSlots.push_back(static_cast<int>(shown.size()));
            for (const std::string& name : names(shown)) {
                slotNames.push_back(name);
            }
        }
        EXPECT_EQ(blocks, c.blocks);
        EXPECT_EQ(shownSlots, c.shownSlots);
        std::vector<std::string> expected;
        for (int i = 0; i < c.apps; ++i) {
            expected.push_back("hot" + std::to_string(i));
        }
        EXPECT_EQ(slotNames, expected) << "row r takes the positions 5r ... 5r + 4";

        // The grid's bottom: the page is as tall as the window plus what lies below it.
        const float end = grid->getPositionY() - 241.0f * static_cast<float>(c.blocks.size());
        EXPECT_FLOAT_EQ(page->getUINode()->findDescendantByName("end")->getPositionY(), end);
        EXPECT_EQ(page->getScrollable(), c.scrollable);
        // Two blocks end at 98, as the scrolling test further down notes. A third ends 241 lower,
        // at -143, which makes the content 1024 + 143 = 1167 high, taller than the window.
        EXPECT_FLOAT_EQ(page->getScrollView()->getContainer()->getContentSize().height, 1024.0f - end);
        // The row of new apps shows its two entries, the other slots hidden.
        EXPECT_EQ(names(shownChildren(gunDong(page, "xin"))), (std::vector<std::string>{"new0", "new1"}));
    }
}

TEST_F(Panels, PageTopIsShownAndItsOwnCrossHidden)
{
    buildRootOnMap();
    loadCatalogue(3, 2, 11);
    AppView* page = openPage();
    lark::ScrollView* scroll = page->getScrollView();
    EXPECT_EQ(scroll->getName(), "scroll_view");
    // The content is taller than the view and is placed by its lower edge, so the smallest offset
    // is the one that shows its top.
    EXPECT_EQ(scroll->getContentOffset(), scroll->minContainerOffset()) << "scrolled to the top";
    EXPECT_FALSE(page->getUINode()->getChildByName("close")->isVisible());
    // The cross that works is the one on the close bar; the other tests tap this one to close the
    // page.
    EXPECT_TRUE(page->getCloseBar()->getChildByName("close")->isVisible());
    // The page slides in from the left.
    EXPECT_FLOAT_EQ(page->getPositionX(), -768.0f);
    seconds(0.6f);
    EXPECT_EQ(page->getPosition(), Vec2(0.0f, 0.0f));
}

TEST_F(Panels, TapOpensTheIconsLinkAndADragNever)
{
    buildRootOnMap();
    // Entry 1 of the popular list gets no link; it is the second icon below.
    loadCatalogue(3, 2, 11, {1});
    AppView* page = openPage();
    seconds(0.6f);
    Node* row0 = gunDong(page, "gengduo")->getChildren()[0]->getChildByName("gengduo");
    Node* first = row0->getChildren()[0];
    Node* second = row0->getChildren()[1];

    // From one icon to the next: far more than 20 units, ending on an icon.
    drag(centre(first), centre(second));
    // Here only one axis leaves the 20-unit limit, and that alone is enough to make it a drag.
    // With 11 apps the page may scroll under the finger, so the points below are worked out anew
    // for each touch.
    drag(centre(first), centre(first) + Vec2(0.0f, 40.0f));
    EXPECT_EQ(opened(), std::vector<std::string>{}) << "drags open nothing";

    // A wobble within 20 units on both axes is a tap.
    touch(centre(first), centre(first) + Vec2(15.0f, -15.0f));
    // A slot without a link is not dead: its tap still reaches the Java side, so three taps give
    // three entries.
    tap(centre(second));
    tap(centre(gunDong(page, "xin")->getChildren()[1]));
    EXPECT_EQ(opened(), (std::vector<std::string>{"market://hot0", "", "market://new1"}))
        << "an entry without a link passes the empty text";
}

TEST_F(Panels, MovesScrollThePageOnlyWhenItsEndIsBelowTheWindow)
{
    // The two counts around the limit: two blocks end above the window's bottom edge, three end
    // below it.
    for (const int hot : {10, 11}) {
        SCOPED_TRACE(hot);
        TearDown();
        SetUp();
        buildRootOnMap();
        loadCatalogue(3, 2, hot);
        AppView* page = openPage();
        seconds(0.6f);
        const Vec2 before = page->getScrollView()->getContentOffset();
        drag({384.0f, 300.0f}, {384.0f, 500.0f});
        const Vec2 after = page->getScrollView()->getContentOffset();
        if (hot == 10) {
            EXPECT_EQ(after, before) << "\"end\" at 98: the page does not scroll";
        } else {
            // Only the direction is checked. The finger travels 200 units, but the end lies just
            // 143 below the window, so the page need not follow all the way.
            EXPECT_GT(after.y, before.y) << "\"end\" below 0: the page follows the finger";
        }
    }
}

TEST_F(Panels, PageClaimsEveryTouchUntilItStartsClosing)
{
    buildRootOnMap();
    loadCatalogue(3, 2, 5);
    // The counter sits in a layer below the root's own page, so it sees a touch only if the page
    // lets it through.
    lark::RefPtr<game::testing::TouchCountingView> below(game::testing::TouchCountingView::create());
    game::VexoUiLayer::getInstance()->addChild(below.get());
    AppView* page = openPage();
    // The page leaves its parent when it closes. Without this reference the checks after that
    // could read a deleted node.
    lark::RefPtr<AppView> held(page);
    // Counted after the page is open, so the hide that belongs to the opening is already in the
    // number and only the changes made by closing are compared.
    const int hides = javaCount("hideBanner");
    const int shows = javaCount("showBanner");
    seconds(0.6f);
    tap({384.0f, 200.0f});
    EXPECT_EQ(below->downs, 0);

    tap(centre(page->getCloseBar()->getChildByName("close")));
    // Touches are given up as soon as the cross is tapped, before the slide ends; the next tap
    // depends on this, since the page is still a child of the root then.
    EXPECT_FALSE(page->getTouchEnabled());
    tap({384.0f, 200.0f});
    EXPECT_EQ(below->downs, 1) << "during the closing slide touches reach the screen below";
    EXPECT_EQ(page->getParent(), root());
    seconds(0.5f);
    EXPECT_EQ(page->getParent(), nullptr) << "slid out and removed";
    EXPECT_EQ(javaCount("hideBanner"), hides) << "no further hide";
    EXPECT_EQ(javaCount("showBanner"), shows + 1) << "the banner comes back as the page leaves";
}

// [SECTION] waiting for the catalogue, icons that come late

TEST_F(Panels, PageOpenedEarlyAsksForTheMissingListsAndFillsItselfOnceComplete)
{
    buildRootOnMap();
    answer(AppManager::kTuiChuTag, listOf("exit", 3));
    answer(AppManager::kXinTag, listOf("new", 2));
    AppView* page = openPage();
    EXPECT_EQ(page->getPosition(), Vec2(0.0f, 0.0f)) << "no slide while waiting";
    EXPECT_EQ(shownChildren(gunDong(page, "xin")), std::vector<Node*>{}) << "the row is hidden";
    // Forgets what was asked up to now, so the record holds just what the next step of the wait
    // sends.
    lark::HttpClient::getInstance()->clearRequestRecord();
    frames(7); // one step of the wait
    std::vector<std::string> tags;
    for (const lark::HttpRequestRecord& record : lark::HttpClient::getInstance()->getRequestRecord()) {
        tags.push_back(record.tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{AppManager::kHuoBaoTag, AppManager::kChaPinTag}))
        << "only the lists not yet loaded";
    // The wait runs as an action on the page itself, so whether it is still going can be seen from
    // its tag.
    ASSERT_NE(page->getActionByTag(AppView::kWaitTag), nullptr);

    answer(AppManager::kHuoBaoTag, listOf("hot", 6));
    answer(AppManager::kChaPinTag, listOf("act", 1));
    // The answers go to the manager, not to the page. The page finds the catalogue complete only
    // at its next step, so it needs these frames before it is filled.
    frames(7);
    EXPECT_EQ(page->getActionByTag(AppView::kWaitTag), nullptr) << "the wait ends";
    EXPECT_EQ(names(shownChildren(gunDong(page, "xin"))), (std::vector<std::string>{"new0", "new1"}));
    EXPECT_EQ(gunDong(page, "gengduo")->getChildrenCount(), 2u);
    lark::HttpClient::getInstance()->clearRequestRecord();
    seconds(0.5f);
    for (const lark::HttpRequestRecord& record : lark::HttpClient::getInstance()->getRequestRecord()) {
        // Icon downloads may still be recorded here and are no fault. The search at position 0
        // asks whether the tag begins with "http_", as the list tags do, while icon tags begin
        // with prefixes such as "huobao_".
        EXPECT_EQ(record.tag.rfind("http_", 0), std::string::npos) << "no list asked for again: " << record.tag;
    }
}

// Each of the three panels polls every 0.1 s while the catalogue is incomplete; a
// service that never answers still sees one request a list, not one a step.
TEST_F(Panels, PanelsPollingAServiceThatNeverAnswersDoNotPileUpRequests)
{
    lark::test::LoopbackPort silent(lark::test::LoopbackPort::Mode::Silent);
    ASSERT_NE(silent.port(), 0);
    lark::SettingsStore::getInstance().setStringForKey(game::kServiceSettingKey,
                                                       "http://127.0.0.1:" + std::to_string(silent.port()));
    buildRootOnMap();
    // Building the root may already have asked for something. Clearing both the requests and the
    // record makes sure that the four counted below were sent on behalf of the panels.
    lark::HttpClient::getInstance()->cancelAll();
    lark::HttpClient::getInstance()->clearRequestRecord();
    openPage();
    root()->addChild(TuiChuView::create());
    game::VexoUiLayer::getInstance()->addChild(CaiNiXiHuanView::create());
    // About 20 steps for each of the three panels. If each step sent its own requests, that would
    // be some 60 for each list instead of one.
    seconds(2.0f);
    std::vector<std::string> tags;
    for (const lark::HttpRequestRecord& record : lark::HttpClient::getInstance()->getRequestRecord()) {
        tags.push_back(record.tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{AppManager::kTuiChuTag, AppManager::kXinTag, AppManager::kHuoBaoTag,
                                              AppManager::kChaPinTag}));
    // All four are still open, so the single request per list is held by the manager's own
    // bookkeeping and not by an answer that ended the polling.
    EXPECT_EQ(lark::HttpClient::getInstance()->getPendingCount(), 4u);
}

TEST_F(Panels, IconsThatComeLaterFillTheirSlotsCoveringThem)
{
    buildRootOnMap();
    loadCatalogue(3, 2, 5);
    // Comes before the page is built, so this slot can use the picture from the start; "hot3" gets
    // its picture only later.
    giveIcon("huobao_", "hot1");
    AppView* page = openPage();
    Node* row = gunDong(page, "gengduo")->getChildren()[0]->getChildByName("gengduo");
    // Picks out the downloaded icon among a slot's children: it lies at order -1, and being made
    // from received bytes it has no file name, unlike a picture from the asset pack.
    auto icons = [](Node* slot) {
        std::vector<lark::Sprite*> found;
        for (Node* child : slot->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr && child->getLocalZOrder() == -1 && sprite->getFileName().empty()) {
                found.push_back(sprite);
            }
        }
        return found;
    };
    Node* withPicture = row->getChildren()[1];
    Node* late = row->getChildren()[3];
    ASSERT_EQ(icons(withPicture).size(), 1u) << "a picture already there is used at once";
    const lark::Sprite* icon = icons(withPicture)[0];
    const lark::Size slot = withPicture->getContentSize();
    EXPECT_EQ(icon->getPosition(), Vec2(slot.width * 0.5f, slot.height * 0.5f));
    // Width and height are scaled separately, so the icon covers the slot exactly even when the
    // picture has other proportions.
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScaleX(), slot.width);
    EXPECT_FLOAT_EQ(icon->getContentSize().height * icon->getScaleY(), slot.height);
    EXPECT_EQ(withPicture->getColor(), lark::Color3B::white());
    ASSERT_NE(withPicture->getChildByName<lark::Label>("name"), nullptr);
    EXPECT_EQ(withPicture->getChildByName<lark::Label>("name")->getString(), "hot1");
    // Five popular slots less the one already filled leave 4, and neither of the 2 new apps has a
    // picture yet.
    EXPECT_EQ(page->getPendingIcons().size(), 4u + 2u) << "the other popular and both new slots wait";

    giveIcon("huobao_", "hot3");
    seconds(0.55f); // the first look, 0.5 s after the build
    EXPECT_EQ(icons(late).size(), 1u);
    // The slot just filled leaves the waiting list, 6 - 1 = 5; the others stay on it for a later
    // look.
    EXPECT_EQ(page->getPendingIcons().size(), 5u);
    // Time for further looks, which must not add a second icon to a slot already served.
    seconds(2.0f);
    EXPECT_EQ(icons(late).size(), 1u) << "a slot gets its icon once";
}

// [SECTION] the exit panel

TEST_F(Panels, BackKeyOpensTheExitPanelWithRandomAppsAndFewerAppsLeaveSlotsHidden)
{
    buildRootOnMap();
    // Two exit apps for three slots, so that one slot is left without an entry.
    loadCatalogue(2, 2, 5);
    lark::Director::getInstance()->getEventDispatcher()->handleKey(lark::KeyCode::Back, true);
    lark::Director::getInstance()->getEventDispatcher()->handleKey(lark::KeyCode::Back, false);
    frames(1);
    auto* panel = dynamic_cast<TuiChuView*>(root()->getChildByName("tuichu_view"));
    ASSERT_NE(panel, nullptr);
    Node* slots = panel->getUINode()->getChildByName("gengduo");
    ASSERT_EQ(slots->getChildrenCount(), 3u);
    std::vector<std::string> shown = names(shownChildren(slots));
    // The draw is random, so the names are sorted before they are compared; which slot got which
    // app is left open.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"exit0", "exit1"})) << "each entry once";
    EXPECT_FALSE(slots->getChildren()[2]->isVisible()) << "the slot left over stays hidden";
    // Both entries have been drawn, each leaving the pool. With nothing left for the third slot
    // the drawn index ends at -1.
    EXPECT_TRUE(panel->getPool().empty());
    EXPECT_EQ(panel->getSuiJiShu(), -1);
    // Lets the panel come to rest, since the tap points below are read from where its nodes stand
    // now.
    seconds(0.6f);

    // The play button under a slot counts as the slot; the exit button ends the app.
    Node* slot = shownChildren(slots)[0];
    tap(centre(slot->getChildByName("wan")));
    // The link is worked out from the slot's own name, so the check holds whichever app the draw
    // put there.
    EXPECT_EQ(opened(), std::vector<std::string>{"market://" + slot->getName()});
    tap(centre(panel->getUINode()->getChildByName("tuichu")));
    // Here the exit is only a recorded call, so the panel is still up and can be closed by its
    // cross next.
    EXPECT_EQ(javaCount("onExit"), 1);

    tap(centre(panel->getUINode()->getChildByName("close")));
    seconds(0.55f);
    EXPECT_EQ(root()->getChildByName("tuichu_view"), nullptr) << "closed";
}

TEST_F(Panels, ExitPanelTakesTouchesAheadOfTheMoreGamesPage)
{
    buildRootOnMap();
    loadCatalogue(3, 2, 5);
    AppView* page = openPage();
    TuiChuView* panel = TuiChuView::create();
    root()->addChild(panel);
    seconds(0.6f);
    tap(centre(panel->getUINode()->getChildByName("close")));
    // Both panels are on the root and both claim touches, so one of them must come first. Closing
    // switches a panel's touches off at once, which shows here who received the tap: had the page
    // taken it, this flag would still be set.
    EXPECT_FALSE(panel->getTouchEnabled()) << "the exit panel had the touch";
    EXPECT_TRUE(page->getTouchEnabled());
}

// [SECTION] the you-may-also-like panel

TEST_F(Panels, ScenePausedUntilTheLikePanelItselfIsClosed)
{
    buildRootOnMap();
    loadCatalogue(3, 2, 7);
    Node* scene = game::VexoMainLayer::getInstance()->getUINode();
    ASSERT_NE(scene, nullptr);
    // Something moving deep in the scene view.
    Node* mover = Node::create();
    // Placed two levels below the scene view, so pausing only the top node would not stop it.
    scene->getChildren()[0]->addChild(mover);
    // Ten units a second for 100 s: the action cannot run out during the test and be mistaken for
    // a pause.
    mover->runAction(lark::MoveBy::create(100.0f, Vec2(1000.0f, 0.0f)));
    // Compares with the position at the call before and then remembers the new one, so each call
    // covers the time since the last. The lambda keeps that position itself, which is why it is
    // mutable.
    auto moved = [mover, last = 0.0f]() mutable {
        const bool changed = mover->getPositionX() != last;
        last = mover->getPositionX();
        return changed;
    };
    frames(2);
    ASSERT_TRUE(moved());

    CaiNiXiHuanView* like = CaiNiXiHuanView::create();
    game::VexoUiLayer::getInstance()->addChild(like);
    Node* card = like->getUINode()->getChildByName("bg");
    // Seven popular apps are loaded, but the card has room for three.
    EXPECT_EQ(shownChildren(card->getChildByName("kuang_root")).size(), 3u);
    seconds(0.6f);
    // The result is dropped on purpose. The scene may have moved before the panel paused it, and
    // this call takes the position now as the new starting point.
    moved();
    frames(5);
    EXPECT_FALSE(moved()) << "paused by the panel";

    tap(centre(card->getChildByName("btn_more")));
    // The page was added last, so it is the last child of the root.
    auto* page = dynamic_cast<AppView*>(root()->getChildren().back());
    ASSERT_NE(page, nullptr) << "the more button opens the page on the root scene";
    EXPECT_TRUE(page->getTouchEnabled());
    seconds(0.6f);
    tap(centre(page->getCloseBar()->getChildByName("close")));
    seconds(0.6f);
    // The pause belongs to the like panel, so a page that opens and closes above it must not end
    // it.
    EXPECT_FALSE(moved()) << "closing the page leaves the scene paused";
    EXPECT_EQ(like->getParent(), game::VexoUiLayer::getInstance());

    // A slot opens its popular entry; the panel stays.
    Node* slot = shownChildren(card->getChildByName("kuang_root"))[0];
    tap(centre(slot));
    EXPECT_EQ(opened(), std::vector<std::string>{"market://" + slot->getName()});

    // Keeps the panel alive after it has left its layer, for the check of its parent.
    lark::RefPtr<CaiNiXiHuanView> held(like);
    tap(centre(card->getChildByName("btn_close")));
    // The two waits bracket the end of the slide: at 0.45 s the scene still stands, and by 0.55 s
    // the panel is gone and the scene runs. Resuming at the tap instead of at the end would fail
    // the first check.
    seconds(0.45f);
    EXPECT_FALSE(moved()) << "still paused while it slides out";
    seconds(0.1f);
    EXPECT_EQ(like->getParent(), nullptr);
    frames(2);
    EXPECT_TRUE(moved()) << "resumed by the panel's close";
}

// [SECTION] the more-games buttons

TEST_F(Panels, MoreGamesButtonsCycleTheirPictureAndOpenThePage)
{
    buildRootOnMap();
    game::MoreGamesView* button = game::MoreGamesView::create();
    game::VexoUiLayer::getInstance()->addChild(button);
    auto* frame = dynamic_cast<lark::Sprite*>(button->getButton());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFileName(), "moregames/mainbtn_more_zh.png");
    auto* icon = dynamic_cast<lark::Sprite*>(frame->getChildByTag(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getName(), "icon");
    // A negative order draws the changing picture behind the frame, which shows it through its
    // opening.
    EXPECT_EQ(icon->getLocalZOrder(), -1);
    std::vector<std::string> shown = {icon->getFileName()};
    for (int i = 0; i < 8; ++i) {
        // Each round lets both buttons tick once. After 7 the bar's button takes 1 and this one 2,
        // then 4 and 6; as 7 is odd, all seven pictures come round before 1 returns. A further
        // button on the same counter would change this sequence.
        seconds(0.75f);
        shown.push_back(icon->getFileName());
    }
    // The bar's button ticks between this one's: the two share one counter, so this
    // one shows every other number, round past 7 back to 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"moregames/1.png", "moregames/3.png", "moregames/5.png",
                                               "moregames/7.png", "moregames/2.png", "moregames/4.png",
                                               "moregames/6.png", "moregames/1.png", "moregames/3.png"}));

    // Counted beforehand, so only the pages opened by the taps matter.
    const int pages = countChildrenOfType<AppView>(root());
    tap(centre(frame));
    EXPECT_EQ(countChildrenOfType<AppView>(root()), pages + 1);
    // The same point again, now covered by the page: a button that still got the touch would open
    // a second one.
    tap(centre(frame));
    EXPECT_EQ(countChildrenOfType<AppView>(root()), pages + 1) << "the open page takes the touch";
}

TEST_F(Panels, BarButtonIsSmallerAndDoesNotPulse)
{
    buildRootOnMap();
    auto* bar = dynamic_cast<game::MoreGamesBtnView*>(game::VexoButtonLayer::getInstance()->getMoreGamesButton());
    ASSERT_NE(bar, nullptr);
    game::MoreGamesView* home = game::MoreGamesView::create();
    game::VexoUiLayer::getInstance()->addChild(home);
    std::vector<float> barScales;
    float homeLargest = 0.0f;
    // Twelve samples, five frames apart. A pulse rises and falls, so a single look could miss it;
    // for the bar each sample counts, for the home button only the largest.
    for (int i = 0; i < 12; ++i) {
        frames(5);
        barScales.push_back(bar->getButton()->getScaleX());
        homeLargest = std::max(homeLargest, home->getButton()->getScaleX());
    }
    // Compared exactly, without a tolerance: the bar's scale must stay at the very value it was
    // set to, so even a slight pulse fails.
    EXPECT_EQ(barScales, std::vector<float>(12, 0.72f));
    EXPECT_GT(homeLargest, 1.05f) << "the home button pulses";
}

} // namespace
