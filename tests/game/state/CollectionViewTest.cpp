// The card album on the UI layer: each card's picture or the card back, sparkles on
// one or two open cards, an album without open cards that only closes, the enlarged
// card over its veil and its way back on the next tap wherever it lands, and a quick
// second tap that shrinks it only once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoUiLayer.h"
#include "game/state/CollectionView.h"
#include "game/state/MapView.h"
#include "tests/game/state/StateViewStage.h"

namespace game::testing {
namespace {

// Drives the album with simulated taps and counted frames, and reads the outcome from the node
// tree, the recorded sounds and the map below. openAlbum has to come first in a test, since the
// card and child lookups go through the album it stores. Frames run at 60 a second, so the 30
// frames a card takes to grow or shrink are half a second.
class CollectionViewTest : public StateViewStage {
protected:
    // The album as the collect button opens it, over the map, with exactly these
    // cards open in the store.
    CollectionView* openAlbum(const std::set<int>& open)
    {
        // Closed cards are written as false too, because a test can open several albums on one
        // store: after {1, 4, 7, 12}, opening {3, 6, 8, 10, 11} must close those four again.
        for (int id = 1; id <= 12; ++id) {
            store().setBoolForKey("collection" + std::to_string(id) + "_open", open.count(id) != 0);
        }
        // The flags have to be stored before this line and the album created after it; otherwise
        // the cards would show an earlier state.
        _map = enter<MapView>(SCENE_MAP); // the switch reads the store
        _album = lark::RefPtr<CollectionView>(CollectionView::create());
        VexoUiLayer::getInstance()->addChild(_album.get());
        return _album.get();
    }
    // Finds a card by name and tag together and gives null when nothing matches or the match is
    // not a sprite.
    lark::Sprite* card(int id) const
    {
        for (lark::Node* child : _album->getUINode()->getChildren()) {
            if (child->getName() == "card" && child->getTag() == id) {
                return dynamic_cast<lark::Sprite*>(child);
            }
        }
        return nullptr;
    }
    lark::Node* uiChild(const char* name) const { return _album->getUINode()->getChildByName(name); }
    static int sparklesOn(lark::Node* node) { return countChildrenOfType<lark::ParticleSystem>(node); }

    MapView* _map = nullptr;
    // Holds a reference of its own, so the album can still be asked for its parent after the close
    // button has taken it off the layer.
    lark::RefPtr<CollectionView> _album;
};

TEST_F(CollectionViewTest, CardsShowTheirPictureOrTheBackAndAtMostTwoSparkle)
{
    // Sizes 0, 1, 2, 4 and 5 lie on both sides of the limit of two, so the expected totals are 0,
    // 1, 2, 2 and 2.
    for (const std::set<int>& open : std::vector<std::set<int>>{{}, {5}, {2, 9}, {1, 4, 7, 12}, {3, 6, 8, 10, 11}}) {
        SCOPED_TRACE(::testing::Message() << open.size() << " open");
        openAlbum(open);
        int sparkles = 0;
        for (int id = 1; id <= 12; ++id) {
            const bool isOpen = open.count(id) != 0;
            ASSERT_NE(card(id), nullptr);
            EXPECT_EQ(card(id)->getFileName(), isOpen ? "collect/card_" + std::to_string(id) + ".png"
                                                      : "collect/card_0.png")
                << "card " << id;
            // With up to two open cards, each of them must have exactly one sparkle. With more,
            // the choice of cards is left open and the total alone is compared.
            if (!isOpen) {
                EXPECT_EQ(sparklesOn(card(id)), 0) << "closed card " << id;
            } else if (open.size() <= 2) {
                EXPECT_EQ(sparklesOn(card(id)), 1) << "open card " << id;
            }
            sparkles += sparklesOn(card(id));
        }
        EXPECT_EQ(sparkles, std::min<int>(static_cast<int>(open.size()), 2));
        for (int id : open) {
            // A child's position is in its parent's space, so the centre is half the card's
            // content size, whatever the card's own place and scale.
            for (lark::Node* child : card(id)->getChildren()) {
                const lark::Size size = card(id)->getContentSize();
                EXPECT_EQ(child->getPosition(), lark::Vec2(size.width * 0.5f, size.height * 0.5f))
                    << "at the centre of card " << id;
            }
        }
        // Takes the album off before the next round adds its own, so that two albums do not lie on
        // the layer at once.
        _album->removeFromParent();
    }
}

TEST_F(CollectionViewTest, AlbumWithoutOpenCardsOnlyCloses)
{
    openAlbum({});
    // Forgets the sounds made while opening, so that the check below sees those of the taps alone.
    lark::AudioEngine::getInstance().reset();
    for (int id = 1; id <= 12; ++id) {
        EXPECT_TRUE(tap(centreOf(card(id)))) << "the album takes every touch";
        frames(1);
    }
    EXPECT_TRUE(tap(lark::Vec2(5, 5)));
    // One frame longer than a card needs to grow, so an enlargement started by one of the taps
    // would show by now.
    frames(31);
    EXPECT_TRUE(soundCalls().empty());
    EXPECT_EQ(uiChild("selectView"), nullptr);
    EXPECT_EQ(uiChild("huiceng"), nullptr);
    EXPECT_EQ(_map->getClickNode(), nullptr) << "nothing reached the map";
    EXPECT_EQ(_album->getParent(), VexoUiLayer::getInstance());

    EXPECT_TRUE(tap(centreOf(uiChild("btn_close"))));
    EXPECT_EQ(_album->getParent(), nullptr);
    EXPECT_EQ(_unclaimed, 0);
}

TEST_F(CollectionViewTest, EnlargedCardGrowsOverTheVeilAndTheNextTapAnywhereSendsItBack)
{
    struct Window {
        float w, h;
    };
    for (Window window : {Window{768, 1024}, Window{1080, 2340}}) {
        SCOPED_TRACE(::testing::Message() << window.w << " x " << window.h);
        // Has to precede openAlbum, so that the album is built under the size the veil is measured
        // against.
        lark::Director::getInstance()->setWinSize({window.w, window.h});
        openAlbum({5});
        lark::Sprite* five = card(5);
        // Place and scale are read at rest, before the tap; the copy has to start from these
        // values.
        const lark::Vec2 place = five->getPosition();
        const float restScale = five->getScaleX();
        lark::AudioEngine::getInstance().reset();

        EXPECT_TRUE(tap(centreOf(five)));
        EXPECT_EQ(soundCalls(), (std::vector<std::string>{"playEffect click_btn.mp3"}));
        // The card is hidden, not removed: it stays in the tree and is shown again when the copy
        // has gone back.
        EXPECT_FALSE(five->isVisible());
        auto* veil = dynamic_cast<lark::Sprite*>(uiChild("huiceng"));
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->getFileName(), "common/hui.png");
        EXPECT_EQ(veil->getPosition(), lark::Vec2(340, 512));
        const float uiScale = _album->getUINode()->getScaleX();
        // The scale stretches the picture to twice the window on each axis, times the UI node's
        // scale. A picture 100 wide under a UI scale of 1 would need 2 * 768 / 100 = 15.36 in the
        // first window.
        EXPECT_FLOAT_EQ(veil->getScaleX(), 2.0f * window.w / veil->getContentSize().width * uiScale);
        EXPECT_FLOAT_EQ(veil->getScaleY(), 2.0f * window.h / veil->getContentSize().height * uiScale);
        auto* copy = dynamic_cast<lark::Sprite*>(uiChild("selectView"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getFileName(), "collect/card_5.png");
        EXPECT_EQ(copy->getPosition(), place);
        EXPECT_FLOAT_EQ(copy->getScaleX(), restScale);

        frames(30);
        EXPECT_EQ(copy->getPosition(), lark::Vec2(340, 440));
        EXPECT_FLOAT_EQ(copy->getScaleX(), 0.6f);

        // On the close button: the enlarged card owns the tap, the album stays.
        lark::AudioEngine::getInstance().reset();
        EXPECT_TRUE(tap(centreOf(uiChild("btn_close"))));
        EXPECT_EQ(_album->getParent(), VexoUiLayer::getInstance());
        EXPECT_TRUE(soundCalls().empty());
        EXPECT_EQ(copy->getOpacity(), 254);
        // After 29 of the 30 frames the copy is still there and the card hidden; the next frame
        // swaps them, which pins the duration to the frame.
        frames(29);
        EXPECT_FALSE(five->isVisible());
        EXPECT_NE(uiChild("selectView"), nullptr);
        frames(1);
        EXPECT_TRUE(five->isVisible());
        EXPECT_EQ(uiChild("selectView"), nullptr);
        EXPECT_EQ(uiChild("huiceng"), nullptr);
        EXPECT_EQ(_album->getClickNode(), nullptr);

        EXPECT_TRUE(tap(centreOf(uiChild("btn_close"))));
        EXPECT_EQ(_album->getParent(), nullptr) << "now the close button closes";
    }
}

TEST_F(CollectionViewTest, QuickSecondTapOnAnEnlargedCardShrinksItOnce)
{
    openAlbum({2, 8});
    lark::Sprite* eight = card(8);
    ASSERT_TRUE(tap(centreOf(eight)));
    frames(30);
    // Keeps the copy alive past its removal, so that its parent can be read at the end.
    lark::RefPtr<lark::Node> copy(uiChild("selectView"));
    ASSERT_TRUE(tap(copy->getWorldBoundingBox().center()));
    frames(3);
    // The centre is read again because the copy has moved during the three frames. The tap is
    // claimed but must not start a second way back.
    ASSERT_TRUE(tap(copy->getWorldBoundingBox().center()));
    EXPECT_EQ(copy->getOpacity(), 254);
    // Halfway back 15 frames after the first release, as if the second tap never came.
    frames(11);
    // 3 + 11 frames and the one the second tap itself takes make 15 of 30, hence the mean of both
    // ends. A move restarted by the second tap would have run just 11 frames and lie short of this
    // point.
    const lark::Vec2 halfway = (lark::Vec2(340, 440) + eight->getPosition()) * 0.5f;
    EXPECT_NEAR(copy->getPositionX(), halfway.x, 0.01f);
    EXPECT_NEAR(copy->getPositionY(), halfway.y, 0.01f);
    frames(15);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_TRUE(eight->isVisible());
    // Twice the time of one enlargement, so a late one would show.
    frames(60);
    EXPECT_EQ(uiChild("selectView"), nullptr) << "the second tap did not enlarge it again";
    EXPECT_EQ(uiChild("huiceng"), nullptr);
    EXPECT_TRUE(eight->isVisible());
}

} // namespace
} // namespace game::testing
