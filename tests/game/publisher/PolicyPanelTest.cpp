// The privacy-policy panel and the home screen's policy button on the real layer
// stack and the built asset pack: the page under the close bar and the cut-out strip,
// always 2.3 window heights to scroll; the spinner and the retries every 0.5 s while
// no text has come (one request in flight at a time); the banner kept away while the
// panel is up; the panel's touches; the button that opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "game/frame/VexoScreenManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/PublisherService.h"
#include "game/publisher/YinSiZhengCeKuangView.h"
#include "game/publisher/YinSiZhengCeManager.h"
#include "game/publisher/YinSiZhengCeShuPingView.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"
#include "tests/helpers/LoopbackPort.h"

using namespace game;
using lark::Node;
using lark::Size;
using lark::Vec2;
using Below = game::testing::TouchCountingView;
using Panel = game::YinSiZhengCeKuangView;

namespace {

class PolicyPanelTest : public game::testing::HttpStage {
protected:
    void SetUp() override
    {
        HttpStage::SetUp();
        lark::HttpClient::getInstance()->setBlockingSend(false);
    }

    // The root on the map, a counting view under everything, the panel opened the way
    // the consent link and the home button open it.
    Panel* openPanel()
    {
        VexoSDKManager::onYinSiZhengCe();
        return topPanel();
    }
    static Panel* topPanel()
    {
        const std::vector<Node*>& children = root()->getChildren();
        return children.empty() ? nullptr : dynamic_cast<Panel*>(children.back());
    }
    static int panelCount() { return countChildrenOfType<Panel>(root()); }
    static std::size_t requests() { return lark::HttpClient::getInstance()->getRequestRecord().size(); }
    static Vec2 centreOf(Node* node)
    {
        EXPECT_NE(node, nullptr);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static Node* closeButton(Panel* panel)
    {
        for (Node* child : panel->getChildren()) {
            if (Node* close = child->getChildByName(Panel::kCloseName)) {
                return close;
            }
        }
        return nullptr;
    }
    static lark::Sprite* strip(Panel* panel)
    {
        for (Node* child : panel->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr && sprite->getFileName() == Panel::kInsetPicture) {
                return sprite;
            }
        }
        return nullptr;
    }
};

// [SECTION] the page

TEST_F(PolicyPanelTest, ThePageStartsUnderTheCloseBarAndScrollsOverItsFixedHeight)
{
    const struct {
        float width, height;
        lark::Rect safe; // the cut-out is the strip above the safe area
        float inset;
    } windows[] = {
        {768, 1024, {0, 0, 768, 1024}, 0},
        {1080, 2340, {0, 60, 1080, 2180}, 100},
        {720, 1560, {0, 0, 720, 1479.6f}, 80}, // the inset is truncated to whole points
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.height);
        TearDown();
        SetUp();
        lark::Director::getInstance()->setWinSize({w.width, w.height});
        lark::Director::getInstance()->setSafeAreaRect(w.safe);
        buildRootOnMap();
        YinSiZhengCeManager::getInstance()->setYinSiNeiRong("First line\nSecond line\n");
        Panel* panel = openPanel();
        ASSERT_NE(panel, nullptr);

        EXPECT_EQ(panel->getChildByName(Panel::kSpinnerName), nullptr);
        EXPECT_EQ(requests(), 0u) << "the text was there: nothing asked";
        auto* scroll = panel->getChildByName<lark::ScrollView>(Panel::kScrollName);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(panel->getUINode(), nullptr);
        EXPECT_EQ(panel->getUINode()->getParent(), scroll->getContainer());
        auto* info = panel->getUINode()->getChildByName<lark::Label>(Panel::kTextName);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getString(), "First line\nSecond line\n");

        // The close bar is scaled to the width and moved under the cut-out; the page's
        // top meets the bar's lower edge.
        Node* close = closeButton(panel);
        ASSERT_NE(close, nullptr);
        Node* bar = close->getParent();
        const float scale = w.width / 680.0f;
        EXPECT_FLOAT_EQ(bar->getScaleY(), scale);
        EXPECT_FLOAT_EQ(bar->getPositionY(), w.height - 1024.0f * scale - w.inset);
        const float barHeight = static_cast<float>(static_cast<int>(96.0f * scale));
        EXPECT_EQ(scroll->getViewSize(), Size(w.width, w.height - w.inset - barHeight));
        EXPECT_EQ(scroll->getPosition(), Vec2(0, 0));
        EXPECT_FALSE(scroll->isBounceable());
        EXPECT_FALSE(scroll->isSwallowTouches());

        lark::Sprite* black = strip(panel);
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(black->getBoundingBox(), lark::Rect(0, w.height - w.inset, w.width, w.inset));

        // Always 2.3 window heights to scroll, shown from the top; the page's top at
        // the top of the content.
        EXPECT_EQ(scroll->getContainer()->getContentSize(), Size(w.width, w.height * 2.3f));
        EXPECT_EQ(scroll->getContentOffset(), scroll->minContainerOffset());
        Node* page = panel->getUINode();
        EXPECT_FLOAT_EQ(page->getPositionY() + 1024.0f * page->getScaleY(), w.height * 2.3f);
    }
}

// The consent panel's link opens the panel over the consent, where no banner is up.
TEST_F(PolicyPanelTest, TheBannerStepsAsideOnlyOverTheGameScenes)
{
    YinSiZhengCeManager::getInstance()->setYinSiNeiRong("text\n");
    buildRoot(); // the consent panel: no scene yet
    ASSERT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_NONE);
    Panel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->removeFromParent();
    VexoScreenManager::getInstance()->currentScene = SCENE_LOGO;
    openPanel()->removeFromParent();
    EXPECT_EQ(javaCount("hideBanner"), 0);
    EXPECT_EQ(javaCount("showBanner"), 0);

    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    frames(40);
    const int hides = javaCount("hideBanner");
    const int shows = javaCount("showBanner");
    panel = openPanel();
    EXPECT_EQ(javaCount("hideBanner"), hides + 1);
    EXPECT_EQ(VexoData::getInstance()->getBannerVisible(), false);
    panel->removeFromParent();
    EXPECT_EQ(javaCount("showBanner"), shows + 1);
}

// A text longer than the page: the label holds whole lines of it down past the
// page's bottom and no more, so it is laid out in a moment and small enough to draw.
TEST_F(PolicyPanelTest, ALongTextFillsThePageAndNoMore)
{
    std::string lines;
    for (int i = 0; lines.size() < 200000; ++i) {
        lines += "Line " + std::to_string(i) + " of the policy\n";
    }
    std::string paragraph;
    while (paragraph.size() < 200000) {
        paragraph += "words, words ";
    }
    std::string accents;
    while (accents.size() < 200000) {
        accents += "\xc3\xa9t\xc3\xa9 \xe4\xbd\xa0\xe5\xa5\xbd ";
    }
    buildRootOnMap();
    for (const std::string& text : {lines, paragraph + "\n", accents + "\n"}) {
        YinSiZhengCeManager::getInstance()->setYinSiNeiRong(text);
        Panel* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        auto* info = panel->getUINode()->getChildByName<lark::Label>(Panel::kTextName);
        ASSERT_NE(info, nullptr);
        const std::string& shown = info->getString();
        EXPECT_LT(shown.size(), text.size() / 10);
        EXPECT_EQ(text.compare(0, shown.size(), shown), 0) << "the start of the text";
        EXPECT_EQ(shown.find("\xef\xbf\xbd"), std::string::npos) << "cut between whole characters";
        // Its lower edge lies below the content's bottom: the page is full.
        const Vec2 bottom = info->convertToWorldSpace(Vec2(0.0f, 0.0f));
        auto* scroll = panel->getChildByName<lark::ScrollView>(Panel::kScrollName);
        EXPECT_LT(scroll->getContainer()->convertToNodeSpace(bottom).y, 0.0f);
        EXPECT_NE(info->getTexture(), nullptr) << "small enough to draw";
        panel->removeFromParent();
    }
}

// [SECTION] waiting for the text

// Without a service address every request is answered as failed at the next frame:
// the spinner turns, a request goes every 0.5 s, and the page comes once text does.
TEST_F(PolicyPanelTest, WithoutTextItSpinsAndAsksEveryHalfSecondUntilTheTextComes)
{
    buildRootOnMap();
    Panel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* spinner = panel->getChildByName<lark::Sprite>(Panel::kSpinnerName);
    ASSERT_NE(spinner, nullptr);
    const Size win = lark::Director::getInstance()->getWinSize();
    EXPECT_EQ(spinner->getPosition(), Vec2(win.width * 0.5f, win.height * 0.5f));
    EXPECT_EQ(panel->getChildByName(Panel::kScrollName), nullptr);
    EXPECT_EQ(panel->getUINode(), nullptr);
    EXPECT_EQ(requests(), 1u);

    seconds(0.5f);
    EXPECT_EQ(requests(), 2u);
    seconds(1.0f);
    EXPECT_EQ(requests(), 4u);
    EXPECT_NEAR(spinner->getRotation(), 360.0f * 1.5f / 8.0f, 1.0f);

    const std::string body = R"({"data":{"p_content":"<p>Hello</p>"}})";
    const lark::HttpResponse text(lark::HttpError::None, 200, std::vector<char>(body.begin(), body.end()), "",
                                  YinSiZhengCeManager::kRequestTag, "");
    YinSiZhengCeManager::getInstance()->onResponseCallback(&text);
    seconds(0.5f);
    EXPECT_EQ(panel->getChildByName(Panel::kSpinnerName), nullptr);
    ASSERT_NE(panel->getUINode(), nullptr);
    EXPECT_EQ(panel->getUINode()->getChildByName<lark::Label>(Panel::kTextName)->getString(), "Hello\n");
    EXPECT_NE(panel->getChildByName(Panel::kScrollName), nullptr);
    const std::size_t asked = requests();
    seconds(2.0f);
    EXPECT_EQ(requests(), asked) << "no more requests once the page is up";
}

TEST_F(PolicyPanelTest, AClosedPanelAsksNoMore)
{
    buildRootOnMap();
    lark::RefPtr<Panel> panel(openPanel());
    ASSERT_TRUE(panel);
    seconds(0.5f);
    EXPECT_EQ(requests(), 2u);
    panel->removeFromParent();
    seconds(2.0f);
    EXPECT_EQ(requests(), 2u);
}

// A service that takes the connection and never answers: the retries find the first
// request still in flight and send nothing more, however long the panel waits.
TEST_F(PolicyPanelTest, AgainstAServiceThatNeverAnswersOneRequestStaysInFlight)
{
    lark::test::LoopbackPort silent(lark::test::LoopbackPort::Mode::Silent);
    ASSERT_NE(silent.port(), 0);
    lark::SettingsStore::getInstance().setStringForKey(kServiceSettingKey,
                                                       "http://127.0.0.1:" + std::to_string(silent.port()));
    buildRootOnMap();
    Panel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    seconds(5.0f);
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(lark::HttpClient::getInstance()->getPendingCount(), 1u);
    EXPECT_NE(panel->getChildByName(Panel::kSpinnerName), nullptr);
}

// [SECTION] touches

TEST_F(PolicyPanelTest, TheCloseButtonClosesAtOnceWhereverTheFingerIsLifted)
{
    buildRootOnMap();
    Below* below = Below::create(); // over every layer, under the panel
    root()->addChild(below);
    YinSiZhengCeManager::getInstance()->setYinSiNeiRong("text\n");
    Panel* panel = openPanel();
    const Vec2 close = centreOf(closeButton(panel));
    const Vec2 page(300.0f, 400.0f);

    tap(page);
    EXPECT_EQ(panelCount(), 1) << "a tap on the page closes nothing";
    lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
    events->handleTouchDown(0, close);
    frames(1);
    events->handleTouchMove(0, page);
    EXPECT_EQ(panelCount(), 1);
    events->handleTouchUp(0, page);
    EXPECT_EQ(panelCount(), 0) << "closed at the touch up, no animation";
    EXPECT_EQ(below->downs, 0) << "nothing below was touched while the panel was up";
    tap(page);
    EXPECT_EQ(below->downs, 1);
}

TEST_F(PolicyPanelTest, ADragOnThePageScrollsItWithinItsLimits)
{
    buildRootOnMap();
    YinSiZhengCeManager::getInstance()->setYinSiNeiRong("text\n");
    Panel* panel = openPanel();
    auto* scroll = panel->getChildByName<lark::ScrollView>(Panel::kScrollName);
    ASSERT_NE(scroll, nullptr);
    const Vec2 top = scroll->getContentOffset();
    lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
    events->handleTouchDown(0, {300.0f, 300.0f});
    frames(1);
    events->handleTouchMove(0, {300.0f, 500.0f});
    frames(1);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, top.y + 200.0f) << "the page follows the finger";
    events->handleTouchMove(0, {300.0f, 4000.0f});
    events->handleTouchUp(0, {300.0f, 4000.0f});
    seconds(2.0f);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, scroll->maxContainerOffset().y) << "no bounce past the end";
    EXPECT_EQ(panelCount(), 1);

    // Down on close, moved over the page: the page stays.
    const Vec2 before = scroll->getContentOffset();
    const Vec2 close = centreOf(closeButton(panel));
    events->handleTouchDown(0, close);
    events->handleTouchMove(0, close - Vec2(0.0f, 300.0f));
    EXPECT_EQ(scroll->getContentOffset(), before);
    events->handleTouchUp(0, close);
    EXPECT_EQ(panelCount(), 0);
}

// [SECTION] the home screen's button

TEST_F(PolicyPanelTest, TheHomeButtonShowsItsPortraitFormAndOpensThePanelOnATap)
{
    buildRootOnMap();
    Below* below = Below::create();
    VexoBgLayer::getInstance()->addChild(below);
    VexoScreenManager::getInstance()->currentScene = SCENE_HOME;
    VexoButtonLayer::getInstance()->changeScene();
    YinSiZhengCeShuPingView* button = YinSiZhengCeShuPingView::create();
    VexoMainLayer::getInstance()->addUINode(button);
    Node* group = button->getUINode()->getChildByName(YinSiZhengCeShuPingView::kGroupName);
    ASSERT_NE(group, nullptr);
    ASSERT_GE(group->getChildren().size(), 2u);
    Node* pill = nullptr;
    for (Node* child : group->getChildren()) {
        EXPECT_EQ(child->isVisible(), child->getTag() == 1) << child->getName();
        pill = child->getTag() == 1 ? child : pill;
    }
    ASSERT_NE(pill, nullptr);
    const Vec2 on = centreOf(pill);
    const Vec2 off(on.x, on.y + 300.0f);

    const struct {
        const char* what;
        Vec2 down, up;
        int panels, belowDowns;
    } cases[] = {
        {"down elsewhere: the view below has it", off, on, 0, 1},
        {"down on the button, lifted elsewhere", on, off, 0, 0},
        {"a tap on the button", on, on, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int downs = below->downs;
        const std::vector<std::string> sounds = soundCalls();
        touch(c.down, c.up);
        EXPECT_EQ(panelCount(), c.panels);
        EXPECT_EQ(below->downs - downs, c.belowDowns);
        const std::vector<std::string> after = soundCalls();
        const bool played = after.size() > sounds.size() && after.back().find("doudou.mp3") != std::string::npos;
        EXPECT_EQ(played, c.panels == 1);
    }
}

} // namespace
