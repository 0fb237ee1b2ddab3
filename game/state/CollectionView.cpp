// The album's build, the sparkles on open cards and the enlarged-card view.
#include "game/state/CollectionView.h"

#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/state/CollectionManager.h"

using namespace lark;

namespace game {

// Shows the card album and enlarges one open card at a time. onRun gives each card its picture
// from CollectionManager, using the node's tag as the card id, and hands the open ones to
// addSparkles. onTouchBegan picks the target and onTouchEnded acts on it: close, enlarge or
// shrink. The state between taps lies in the scene itself: the click node remembers the card, the
// presence of the named copy means enlarged, and the copy's opacity tells whether it is already on
// its way back.
CollectionView* CollectionView::create()
{
    return createAndInit<CollectionView>();
}

std::string CollectionView::getCardPicture(int id, bool open)
{
    // An open card 3 gives "collect/card_3.png"; a closed card gives the shared back whatever its
    // id.
    return open ? "collect/card_" + std::to_string(id) + ".png" : kCardBack;
}

// [SECTION] build

void CollectionView::onRun()
{
    addGrayLayer();
    if (Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_BOTTOM_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    Node* ui = getUINode();
    if (ui == nullptr) {
        return;
    }
    std::vector<Node*> openCards;
    for (Node* child : ui->getChildren()) {
        auto* card = dynamic_cast<Sprite*>(child);
        // The layout's other children, such as the close button, are passed over. Only sprites can
        // take the new texture.
        if (card == nullptr || card->getName() != kCardName) {
            continue;
        }
        // A tag without a record yields a closed record, so that card shows its back.
        const bool open = CollectionManager::getInstance()->getCollect(card->getTag()).open;
        card->setTexture(getCardPicture(card->getTag(), open));
        if (open) {
            openCards.push_back(card);
        }
    }
    addSparkles(openCards);
}

void CollectionView::addSparkles(const std::vector<Node*>& openCards)
{
    std::vector<Node*> picked;
    // Up to two open cards all sparkle. This branch also takes the empty list, which keeps a zero
    // count away from the remainder below.
    if (openCards.size() <= 2) {
        picked = openCards;
    } else {
        // Two draws that may land on the same card: then only one sparkles, twice.
        const int count = static_cast<int>(openCards.size());
        for (int i = 0; i < 2; ++i) {
            picked.push_back(openCards[static_cast<std::size_t>(std::rand() % count)]);
        }
    }
    for (Node* card : picked) {
        if (ParticleSystem* sparkles = ParticleSystem::create(kSparkles)) {
            const Size size = card->getContentSize();
            // The sparkles become a child of the card, so its middle is half its own size: (100,
            // 150) on a card of 200 × 300.
            sparkles->setPosition(size.width * 0.5f, size.height * 0.5f);
            card->addChild(sparkles);
        }
    }
}

Node* CollectionView::findEnlarged() const
{
    return getUINode() != nullptr ? getUINode()->getChildByName(kEnlargedName) : nullptr;
}

// [SECTION] touches

bool CollectionView::onTouchBegan(Touch* touch, Event*)
{
    Node* clicked = getClickNode();
    // While a card is enlarged every tap belongs to it, wherever it lands.
    if (clicked != nullptr && clicked->getName() == kCardName && findEnlarged() != nullptr) {
        return true;
    }
    setClickNode(nullptr);
    Node* ui = getUINode();
    if (ui == nullptr) {
        return true;
    }
    const Vec2 point = touch->getLocation();
    if (Node* close = ui->getChildByName(kCloseName); getIsClickNode(close, point)) {
        setClickNode(close);
        return true;
    }
    for (Node* child : ui->getChildren()) {
        // A closed card does not end the search and is never stored. If nothing else is hit, the
        // click node stays null and onTouchEnded does nothing.
        if (child->getName() == kCardName && getIsClickNode(child, point) &&
            CollectionManager::getInstance()->getCollect(child->getTag()).open) {
            setClickNode(child);
            VexoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
            break;
        }
    }
    return true;
}

void CollectionView::onTouchEnded(Touch*, Event*)
{
    Node* clicked = getClickNode();
    if (clicked == nullptr) {
        return;
    }
    if (clicked->getName() == kCloseName) {
        // Removal may destroy the album, so nothing of it may be used afterwards; hence the
        // immediate return.
        removeFromParent();
        return;
    }
    if (clicked->getName() != kCardName) {
        return;
    }
    // No copy means a first tap, so the card grows. A copy at full opacity goes back, even if it
    // is still growing. A copy at 254 is already returning, and the tap is ignored.
    Node* copy = findEnlarged();
    if (copy == nullptr) {
        enlargeCard(clicked);
    } else if (copy->getOpacity() == 255) {
        shrinkCard(clicked, copy);
    }
}

void CollectionView::enlargeCard(Node* card)
{
    Node* ui = getUINode();
    auto* picture = dynamic_cast<Sprite*>(card);
    if (ui == nullptr || picture == nullptr) {
        return;
    }
    if (Sprite* veil = Sprite::create("common/hui.png")) {
        const Size win = Director::getInstance()->getWinSize();
        const Size image = veil->getContentSize();
        veil->setName(kVeilName);
        veil->setPosition(kVeilX, kVeilY);
        // An image without a size keeps its scale, since the factors divide by its width and
        // height.
        if (!image.isEmpty()) {
            veil->setScale(2.0f * (win.width / image.width * ui->getScaleX()),
                           2.0f * (win.height / image.height * ui->getScaleY()));
        }
        ui->addChild(veil);
    }
    // The card is hidden, not moved. Its untouched position and scale are where the copy starts
    // and where shrinkCard sends it back.
    card->setVisible(false);
    // Made from the card's current file, so the copy shows the same picture that onRun assigned.
    Sprite* copy = Sprite::create(picture->getFileName());
    if (copy == nullptr) {
        return;
    }
    copy->setName(kEnlargedName);
    copy->setPosition(card->getPosition());
    copy->setScale(card->getScaleX(), card->getScaleY());
    ui->addChild(copy);
    copy->runAction(Spawn::create(MoveTo::create(kEnlargeTime, Vec2(kEnlargedX, kEnlargedY)),
                                  ScaleTo::create(kEnlargeTime, kEnlargedScale)));
}

void CollectionView::shrinkCard(Node* card, Node* copy)
{
    // Set before the way back starts, so that further taps find the mark. One step below 255 is
    // hardly visible.
    copy->setOpacity(kClosingOpacity);
    // A tap during the growth would otherwise leave the old move and scale running against the new
    // ones.
    copy->stopAllActions();
    copy->runAction(Spawn::create(MoveTo::create(kEnlargeTime, card->getPosition()),
                                  ScaleTo::create(kEnlargeTime, card->getScaleX(), card->getScaleY())));
    // On the album, not on the copy: the copy is removed by this very step. The card
    // may be gone by then; the copy and veil go all the same.
    runAction(Sequence::create(DelayTime::create(kEnlargeTime), CallFunc::create([this, card = WeakPtr<Node>(card)] {
                                   if (Node* shown = card.get()) {
                                       shown->setVisible(true);
                                   }
                                   // The click node is kept until now so that taps during the
                                   // return are still swallowed by onTouchBegan. Once cleared, the
                                   // next tap can choose a card or the close button.
                                   setClickNode(nullptr);
                                   if (Node* ui = getUINode()) {
                                       ui->removeChildByName(kEnlargedName);
                                       ui->removeChildByName(kVeilName);
                                   }
                               })));
}

} // namespace game
