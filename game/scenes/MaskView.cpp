// The skin-care scene view: the face and its blink, and the eye patches peeled by
// taps once both are on. The tools live in MaskToolView.
#include "game/scenes/MaskView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/scenes/MaskToolView.h"

using namespace lark;

namespace game {

namespace {

// The layout tree as the getters walk it: "girl" sits under the UI node; "face", "doudou" and
// "zamei" sit under "girl"; "biyan" and the patches sit under "face". Each lookup searches direct
// children only, so moving a node to another parent in the layout makes its getter return null.
constexpr const char* kGirl = "girl";
constexpr const char* kFace = "face";
constexpr const char* kClosedEyes = "biyan";
constexpr const char* kPimples = "doudou";
constexpr const char* kHairs = "zamei";

// Preloaded on entry, so that the first stroke sounds at once.
const char* const kSounds[] = {"pentou.mp3",      "hecai.mp3",       "tumo.mp3",
                               "qubanshuang.mp3", "shua.mp3",        "zhenglianqi.mp3",
                               "tuodongchenggong.mp3", "paopao.mp3"};

} // namespace

MaskView* MaskView::MaskViewInstance = nullptr;

MaskView* MaskView::create()
{
    return lark::createAndInit<MaskView>();
}

MaskView::~MaskView()
{
    // A view that dies after a newer one has finished onRun must not clear the newer one's
    // pointer, hence the comparison.
    if (MaskViewInstance == this) {
        MaskViewInstance = nullptr;
    }
}

void MaskView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundLayout, ALIGN_CENTER, SCALE_COVER, 768, 1024);
    addUINodeFromStudio(kFaceLayout, ALIGN_CENTER, SCALE_FIT, 768, 1024);
    MaskToolView* tools = MaskToolView::create();
    if (tools != nullptr) {
        addChild(tools);
        // The child list keeps the tool bar alive; this weak reference turns null once the bar is
        // gone, so each use checks it.
        _toolView = tools;
    }
    onInitSound();
    // Needs the face layout added above, since every node is looked up through the UI node.
    onInit();
    onEye();
    MaskViewInstance = this;
}

void MaskView::onInitSound()
{
    for (const char* sound : kSounds) {
        VexoSoundManager::getInstance()->onPreloadEffect(sound);
    }
}

// Puts the face in its starting state. The patches are faded to opacity 1 rather than hidden, and
// their layout positions are noted now, before a peel can move them.
void MaskView::onInit()
{
    if (Node* left = getFaceNode(kLeftPatchName)) {
        left->setOpacity(kGone);
        _leftPatchHome = left->getPosition();
    }
    if (Node* right = getFaceNode(kRightPatchName)) {
        right->setOpacity(kGone);
        _rightPatchHome = right->getPosition();
    }
    if (Node* pimples = getDouDou()) {
        for (Node* child : pimples->getChildren()) {
            if (child->getName() == kMarkName) {
                child->setOpacity(kGone);
            }
        }
    }
}

// Runs one endless blink as an action of the view. A cycle lasts 2.1 s, and its first step opens
// the eyes at once unless _isEyeClosed is set.
void MaskView::onEye()
{
    // Open for 2 s, shut for 0.1 s; a tool at work keeps them shut.
    auto open = CallFunc::create([this] {
        // Only the opening step needs this test: while a tool holds the eyes shut, the shutting
        // step merely repeats the state they are already in.
        if (!_isEyeClosed) {
            if (Node* eyes = getFaceNode(kClosedEyes)) {
                eyes->setVisible(false);
            }
        }
    });
    auto shut = CallFunc::create([this] {
        if (Node* eyes = getFaceNode(kClosedEyes)) {
            eyes->setVisible(true);
        }
    });
    runAction(RepeatForever::create(Sequence::create(open, DelayTime::create(kBlinkOpenSeconds), shut,
                                                     DelayTime::create(kBlinkClosedSeconds))));
}

// Acts at once instead of waiting for the next blink step. The flag is stored even when the layout
// has no closed eyes, and passing false lets the blink open them again.
void MaskView::onCloseEye(bool closed)
{
    if (Node* eyes = getFaceNode(kClosedEyes)) {
        eyes->setVisible(closed);
    }
    _isEyeClosed = closed;
}

Node* MaskView::getGirl() const
{
    Node* ui = getUINode();
    return ui != nullptr ? ui->getChildByName(kGirl) : nullptr;
}

Node* MaskView::getFace() const
{
    Node* girl = getGirl();
    return girl != nullptr ? girl->getChildByName(kFace) : nullptr;
}

Node* MaskView::getFaceNode(const std::string& name) const
{
    Node* face = getFace();
    return face != nullptr ? face->getChildByName(name) : nullptr;
}

Node* MaskView::getDouDou() const
{
    Node* girl = getGirl();
    return girl != nullptr ? girl->getChildByName(kPimples) : nullptr;
}

Node* MaskView::getZaMei() const
{
    Node* girl = getGirl();
    return girl != nullptr ? girl->getChildByName(kHairs) : nullptr;
}

// Peels in a fixed order, left patch first. The right one reacts only after the left peel has
// finished and given it the tag kRightPatchFree, so a single tap where both overlap cannot take
// both off.
bool MaskView::onTouchBegan(Touch* touch, Event*)
{
    if (!_isPatchArmed) {
        return false;
    }
    const Vec2 finger = touch->getLocation();
    Node* left = getFaceNode(kLeftPatchName);
    Node* right = getFaceNode(kRightPatchName);
    // A patch counts as shown only at opacity 255, so once its fade has begun further taps on it
    // are ignored.
    if (getIsShown(left) && getIsClickNode(left, finger)) {
        VexoEffectLayer::getInstance()->removeClickHead();
        // The callback runs half a second later, so the right patch is held weakly; if it has died
        // by then, the left flag is still set.
        WeakPtr<Node> weakRight(right);
        onPeel(left, _leftPatchHome, [this, weakRight] {
            if (Node* other = weakRight.get()) {
                VexoEffectLayer::getInstance()->addClickHead(other, HEAD_CENTER);
                other->setTag(kRightPatchFree);
            }
            if (MaskToolView* tools = _toolView.get()) {
                tools->setFlag(MaskToolView::kFlagLeftPeeled);
                if (Node* tool = tools->getTool(MaskToolView::kPatchPage, kLeftPatchName)) {
                    tool->setVisible(true);
                }
            }
        });
    }
    // getIsShown rejects null first, which makes the getTag call after it valid.
    if (getIsShown(right) && right->getTag() == kRightPatchFree && getIsClickNode(right, finger)) {
        VexoEffectLayer::getInstance()->removeClickHead();
        onPeel(right, _rightPatchHome, [this] {
            if (MaskToolView* tools = _toolView.get()) {
                tools->setFlag(MaskToolView::kFlagRightPeeled);
                if (Node* tool = tools->getTool(MaskToolView::kPatchPage, kRightPatchName)) {
                    tool->setVisible(true);
                }
            }
        });
    }
    return false;
}

// Fade and drop run together for 0.5 s, then the callback restores the position. A patch at y 300
// sinks to 100 and returns to 300 with opacity 1, ready to be laid again. `done` runs last, and
// whileAlive ties the callback to this view because `done` uses its members.
void MaskView::onPeel(Node* patch, Vec2 home, std::function<void()> done)
{
    patch->runAction(Sequence::create(
        Spawn::create(FadeTo::create(kPeelSeconds, kGone), MoveBy::create(kPeelSeconds, Vec2(0, -kPeelDrop))),
        CallFuncN::create(lark::whileAlive(this, [home, done = std::move(done)](Node* node) {
            node->setPosition(home);
            done();
        }))));
}

void MaskView::onTouchMoved(Touch* touch, Event*)
{
    if (getDropNode() != nullptr) {
        onDropMove(touch);
    }
}

void MaskView::onTouchEnded(Touch* touch, Event*)
{
    if (getDropNode() != nullptr) {
        onDropEnd(touch);
    }
}

} // namespace game
