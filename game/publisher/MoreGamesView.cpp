// The home screen's more-games button: build, animations and tap.
#include "game/publisher/MoreGamesView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSingletons.h"
#include "game/publisher/AppView.h"

using namespace lark;

namespace game {

namespace {

// Shared by every button of the run; the next change shows the number after it.
int gIconNumber = 1;

// Handed to VexoSingletons by nextIconNumber. After it has run, the next picture change shows
// number 2 again, as at the start.
void resetIconNumber()
{
    gIconNumber = 1;
}

} // namespace

MoreGamesView* MoreGamesView::create()
{
    return createAndInit<MoreGamesView>();
}

// The counter is shared, so two buttons alive together split the sequence: when one takes 3, the
// other's next change shows 4.
int MoreGamesView::nextIconNumber()
{
    VexoSingletons::add("MoreGamesView picture counter", &resetIconNumber);
    // A count of 6 gives 7 and a count of 7 gives 1, so the result stays within 1 to kIconCount,
    // the numbers that have a picture.
    gIconNumber = gIconNumber >= kIconCount ? 1 : gIconNumber + 1;
    return gIconNumber;
}

std::string MoreGamesView::getIconPicture(int number)
{
    return "moregames/" + std::to_string(number) + ".png";
}

// Both branches pass on the same file, align and scale; panelDesign only picks the loader. On
// failure nothing is attached and the UI node stays as it was, so callers stop their build there.
bool MoreGamesView::addButtonLayout(const std::string& file, ALIGNTYPE align, SCALETYPE scale, bool panelDesign)
{
    Node* ui = panelDesign ? VexoReaderManager::getNodeFromStudio680_1024(file, align, scale)
                           : VexoReaderManager::getNodeFromStudio(file, align, scale, 680.0f, 1024.0f);
    if (ui == nullptr) {
        return false;
    }
    setUINode(ui);
    addChild(ui);
    return true;
}

Node* MoreGamesView::getButton() const
{
    return getUINode() != nullptr ? getUINode()->getChildByName(kButton) : nullptr;
}

void MoreGamesView::onRun()
{
    if (!addButtonLayout(kLayoutFile, ALIGN_BOTTOM_RIGHT, SCALE_FIT, false)) {
        return;
    }
    addAction();
    if (Node* button = getButton()) {
        // The icon and the spark are children of the button and swell with it. One beat takes 1 s:
        // 0.5 s up to 1.1 and 0.5 s back to 1.0. These are scales of the button itself, so a
        // button built at another size, such as the bar's 0.72, would lose that size to the pulse.
        button->runAction(RepeatForever::create(
            Sequence::create(EaseBackOut::create(ScaleTo::create(kPulseTime, kPulseScale)),
                             EaseBackOut::create(ScaleTo::create(kPulseTime, 1.0f)))));
    }
}

// Needs the layout loaded first, as it works on what getButton finds. A button that is missing or
// not a Sprite gets no picture, icon or spark.
void MoreGamesView::addAction()
{
    auto* button = dynamic_cast<Sprite*>(getButton());
    if (button == nullptr) {
        return;
    }
    button->setTexture(kButtonPicture);
    // Read once, after the button's picture is set; the icon's centre and the spark's path both
    // rest on it.
    const Size size = button->getContentSize();
    if (Sprite* icon = Sprite::create(getIconPicture(1))) {
        icon->setName(kIconName);
        icon->setTag(kIconTag);
        icon->setPosition(size.width * 0.5f, size.height * 0.5f);
        icon->setScale(kIconScale);
        // The negative order draws the icon behind the button's own picture, so it shows through
        // the frame's window.
        button->addChild(icon, -1);
    }
    // The picture changes on the button's own clock, so it stops with the button.
    button->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kIconInterval), CallFunc::create([button] {
                             // The icon is looked up by tag at each tick. If it was never created,
                             // the tick does nothing and the shared number does not advance.
                             if (auto* icon = dynamic_cast<Sprite*>(button->getChildByTag(kIconTag))) {
                                 icon->setTexture(getIconPicture(nextIconNumber()));
                             }
                         }))));

    if (ParticleSystem* spark = ParticleSystem::create(kSpark)) {
        button->addChild(spark);
        spark->setPosition(0.0f, 0.0f);
        const float w = size.width;
        const float h = size.height;
        // Starting at (0, 0), the spark visits (w, 0), (w, h), (0, h) and returns to (0, 0), so
        // the loop restarts without a jump. A lap takes 4 s, and each side 1 s whatever its
        // length.
        spark->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(kSparkSideTime, Vec2(w, 0.0f)), MoveTo::create(kSparkSideTime, Vec2(w, h)),
            MoveTo::create(kSparkSideTime, Vec2(0.0f, h)), MoveTo::create(kSparkSideTime, Vec2(0.0f, 0.0f)))));
    }
}

// The hit test is the whole claim: no click node is stored, and onTouchEnded opens the page
// without a check of its own because it follows only a claimed touch.
bool MoreGamesView::onTouchBegan(Touch* touch, Event*)
{
    return getIsClickNode(getButton(), touch->getLocation());
}

void MoreGamesView::onTouchEnded(Touch*, Event*)
{
    AppView* page = AppView::create();
    Scene* root = Director::getInstance()->getRunningScene();
    if (page == nullptr || root == nullptr) {
        return;
    }
    page->setTouchEnabled(true);
    root->addChild(page);
}

} // namespace game
