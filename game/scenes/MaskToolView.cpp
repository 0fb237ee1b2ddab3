// The skin-care tool bar: what every tool does from the start of its drag to its
// end, the taps on tools, and the twelve completion flags with the next button.
#include "game/scenes/MaskToolView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/interaction/VexoDrawManager.h"
#include "game/platform/VexoLockManager.h"
#include "game/scenes/MaskView.h"

using namespace lark;

namespace game {

namespace {

// The patch names serve twice: as tool names compared in the drag handlers and as the names of the
// face nodes those tools lay. Both lookups must go on sharing one spelling.
constexpr const char* kLeftPatch = MaskView::kLeftPatchName;
constexpr const char* kRightPatch = MaskView::kRightPatchName;
constexpr const char* kLeftCircle = "heiyanquan_left";
constexpr const char* kRightCircle = "heiyanquan_right";
constexpr const char* kPimple = "doudou";
constexpr const char* kMark = MaskView::kMarkName;
constexpr const char* kDirt = "zangwu";

constexpr const char* kFinger = "wc_1/wc_shiyong/wc_xiahsou.png";
constexpr const char* kTweezersOpen = "wc_1/wc_shiyong/wc_nizi2.png";
constexpr const char* kTweezersShut = "wc_1/wc_shiyong/wc_nizi1.png";

constexpr const char* kPaintSound = "tumo.mp3";
constexpr const char* kSpraySound = "pentou.mp3";

// Stopped together at the end of a drag whichever tool was carried, so nothing has to remember
// which loop was started.
const char* const kLoopSounds[] = {"pentou.mp3", "chuifengji.mp3", "xingxing.mp3", "zhenglianqi.mp3"};

// How a dragged tool looks and where it acts: the copy's picture ("" for the tool's
// own), whether the tool stays in the bar meanwhile, and its tip as parts of the
// copy's drawn size (to the left, then up).
struct ToolLook {
    const char* tool;
    const char* copy;
    bool staysInBar;
    // Both parts are measured from the touch, not from a corner of the picture.
    float left;
    float up;
};

// The table is also the gate for dragging: onToolDropBegan refuses a tool that has no row here.
// The two eye patches have a tip of 0, 0 because they are tested at the touch itself.
const ToolLook kLooks[] = {
    {"ximiannai_shua", "", false, 0.0f, 0.5f},
    {"hufu", kFinger, true, 0.36f, 0.5f},
    {"runfulu", kFinger, true, 0.36f, 0.5f},
    {"mianmo_shua", "", false, 0.75f, 0.68f},
    {"huasa1", "wc_1/wc_shiyong/wc_huasa.png", false, 0.02f, 0.75f},
    {"yantie_left", "wc_1/wc_shiyong/wc_yanquantie1.png", false, 0.0f, 0.0f},
    {"yantie_right", "wc_1/wc_shiyong/wc_yanquantie2.png", false, 0.0f, 0.0f},
    {"fencizhen", "wc_1/wc_shiyong/wc_fenci1.png", false, 0.5f, 0.5f},
    {"mianbang", "", false, 0.5f, 0.5f},
    {"niezi", kTweezersOpen, false, 0.5f, 0.5f},
};

// Null means the tool has no row: onToolDropBegan then refuses the drag and getTip falls back to
// the bare touch.
const ToolLook* findLook(const std::string& tool)
{
    for (const ToolLook& look : kLooks) {
        if (tool == look.tool) {
            return &look;
        }
    }
    return nullptr;
}

// A painting tool: the face layer it paints, its start picture, the paint, its flag.
struct Brush {
    const char* tool;
    const char* layer;
    // This path also names the painted picture in the draw manager, so the same string must be
    // used in kWorkImages and in the onRinse calls, or paint would be left behind.
    const char* workImage;
    const char* paintImage;
    // Index into _flags, set as soon as the tip touches the layer; how much of the layer is
    // covered does not count.
    int flag;
};

// mianmo_shua and huasa1 share one layer and one work image, which is what lets the spray act on
// the paint the brush left.
const Brush kBrushes[] = {
    {"hufu", "hufu", "wc_1/wc_shiyong/wc_hufu0.png", "wc_1/wc_shiyong/wc_hufu.png", 0},
    {"runfulu", "runfulu", "wc_1/wc_shiyong/wc_runfulu0.png", "wc_1/wc_shiyong/wc_runfulu.png", 1},
    {"mianmo_shua", "mianmo", "wc_1/wc_shiyong/wc_mianmo0.png", "wc_1/wc_shiyong/wc_mianmo.png", 2},
    // The bare picture copied back: the spray washes the mask off where it passes.
    {"huasa1", "mianmo", "wc_1/wc_shiyong/wc_mianmo0.png", "wc_1/wc_shiyong/wc_mianmo0.png", 3},
    {"ximiannai_shua", "ximiannai", "wc_1/wc_shiyong/wc_ximiannai0.png", "wc_1/wc_shiyong/wc_ximiannai.png", 4},
};

// The start pictures of the painted layers, cleared whenever the scene is left.
const char* const kWorkImages[] = {"wc_1/wc_shiyong/wc_hufu0.png", "wc_1/wc_shiyong/wc_runfulu0.png",
                                   "wc_1/wc_shiyong/wc_mianmo0.png", "wc_1/wc_shiyong/wc_ximiannai0.png"};

// Null marks a tool that does not paint. Began and Moved both ask here, so a stroke is opened for
// exactly the tools that later draw.
const Brush* findBrush(const std::string& tool)
{
    for (const Brush& brush : kBrushes) {
        if (tool == brush.tool) {
            return &brush;
        }
    }
    return nullptr;
}

// A fixed copy of a node's children, so that a walk survives what it sets off.
std::vector<RefPtr<Node>> childrenOf(Node* node)
{
    // A missing page or group yields an empty list, so callers can loop without a check of their
    // own.
    if (node == nullptr) {
        return {};
    }
    return std::vector<RefPtr<Node>>(node->getChildren().begin(), node->getChildren().end());
}

bool isShown(Node* node) { return MaskView::getIsShown(node); }

} // namespace

// [SECTION] the tool bar: set-up --------------------------------------------------------

MaskToolView* MaskToolView::MaskToolViewInstance = nullptr;

MaskToolView* MaskToolView::create()
{
    return lark::createAndInit<MaskToolView>();
}

MaskToolView::~MaskToolView()
{
    // A newer bar may already have registered itself by the time an older one dies; the test keeps
    // the old one from wiping the new pointer.
    if (MaskToolViewInstance == this) {
        MaskToolViewInstance = nullptr;
    }
}

void MaskToolView::onRun()
{
    addUINodeFromStudio(kToolLayout, ALIGN_BOTTOM_CENTER, SCALE_FIT, 768, 1024);
    setMaxPage(kPages);
    onInitPage(false);
    // Gives the vector its full length with every flag down. Until this has run the vector is too
    // short, setFlag ignores its calls and getIsAllDone answers false.
    _flags.assign(kFlagCount, false);
    // Every node of every page is offered; only those in the lock table get a badge.
    for (const RefPtr<Node>& page : childrenOf(getToolNode())) {
        for (const RefPtr<Node>& tool : childrenOf(page.get())) {
            VexoLockManager::getInstance()->addNodeLock(tool.get());
        }
    }
    MaskToolViewInstance = this;
}

// The draw manager is a singleton and outlives this bar, so the paint has to be dropped here by
// hand, one work image at a time.
void MaskToolView::onExit()
{
    // The next visit starts with a clean face.
    for (const char* image : kWorkImages) {
        VexoDrawManager::getInstance()->onClearDrawImage(image);
    }
    MoveToolView::onExit();
}

void MaskToolView::onDecodePage() {}

// Null when the bar has no parent or the parent is another kind of node. onPatchMove, onPluck,
// onPop and onWipe use the result unchecked and rely on onToolDropMoved having tested it first.
MaskView* MaskToolView::getMaskView() const { return dynamic_cast<MaskView*>(getParent()); }

void MaskToolView::onCloseEye(bool open)
{
    if (MaskView* view = getMaskView()) {
        // The sense is turned round: this method is told whether the eyes are open, the view
        // whether they are to be closed. The drags pass false while working on the face and true
        // at the end.
        view->onCloseEye(!open);
    }
}

void MaskToolView::setFlag(int flag)
{
    // An index outside the vector is ignored. Flags only ever go up here; onRun alone lowers them.
    if (flag >= 0 && flag < static_cast<int>(_flags.size())) {
        _flags[static_cast<std::size_t>(flag)] = true;
    }
}

bool MaskToolView::getIsAllDone() const
{
    // Without this test an empty vector would pass the loop below and count as everything done.
    if (_flags.size() != static_cast<std::size_t>(kFlagCount)) {
        return false;
    }
    for (bool flag : _flags) {
        if (!flag) {
            return false;
        }
    }
    return true;
}

void MaskToolView::onCheckDone()
{
    VexoButtonLayer* bar = VexoButtonLayer::getInstance();
    // The button is switched on only while it is hidden, so later checks with all flags up do
    // nothing more.
    if (getIsAllDone() && bar->getNextButton() != nullptr && !bar->getNextButton()->isVisible()) {
        bar->onNextVisible(true);
    }
}

// Looks in the page group first, then for the tool inside it; null when the bar, the page or the
// tool is absent.
Node* MaskToolView::getTool(const std::string& page, const std::string& name) const
{
    Node* tools = getToolNode();
    Node* group = tools != nullptr ? tools->getChildByName(page) : nullptr;
    return group != nullptr ? group->getChildByName(name) : nullptr;
}

// Turns the touch into the point where the tool acts, using the size of the copy as drawn. For
// hufu (0.36 left, 0.5 up) with a copy of 100 by 80 at scale 1, a touch at (300, 400) gives (264,
// 440).
Vec2 MaskToolView::getTip(const std::string& tool, Vec2 touch) const
{
    const ToolLook* look = findLook(tool);
    Sprite* copy = getDropingView();
    if (look == nullptr || copy == nullptr) {
        return touch;
    }
    const Size size = copy->getContentSize();
    return touch + Vec2(-look->left * size.width * copy->getScaleX(), look->up * size.height * copy->getScaleY());
}

// [SECTION] the tool bar: drags ---------------------------------------------------------

bool MaskToolView::onToolDropBegan(Touch* touch)
{
    Node* tool = getClickNode();
    const ToolLook* look = tool != nullptr ? findLook(tool->getName()) : nullptr;
    if (look == nullptr) {
        return false;
    }
    const std::string name = tool->getName();
    // Moved and Ended read this node back to learn which tool is being carried.
    setDropNode(tool);
    onDropBegin(touch, look->copy, look->staysInBar);
    Sprite* copy = getDropingView();
    if (copy == nullptr) {
        // No picture for the copy: the tool stays where it is.
        tool->setVisible(true);
        setYingZiVisible(tool, true);
        // With no drop node, Moved and Ended return at once should they still be called for this
        // touch.
        setDropNode(nullptr);
        return false;
    }
    if (name == "huasa1") {
        if (ParticleSystem* mist = ParticleSystem::create("pentou.plist")) {
            // As a child of the copy, the mist follows the drag and goes when the copy goes.
            copy->addChild(mist, -1);
            mist->setPosition(Vec2(61, 203));
        }
        // getTip reads the scale afresh on each call, so shrinking the copy here needs no change
        // to its row in kLooks.
        copy->setScale(VexoScreenManager::getScreenSmallScale(768, 1024) * 0.8f);
        copy->setAnchorPoint(Vec2(0.52f, 0.25f));
        VexoSoundManager::getInstance()->onPlayLoopEffect(kSpraySound);
    } else if (name == "mianmo_shua") {
        copy->setAnchorPoint(Vec2(1.0f, 0.0f));
    } else if (name == "niezi") {
        VexoEffectLayer::getInstance()->removeClickHead();
        MaskView* view = getMaskView();
        Node* girl = view != nullptr ? view->getGirl() : nullptr;
        if (girl != nullptr && girl->getScale() <= 1.0f) {
            // The tag lets a zoom still under way be replaced without stopping other actions on
            // the girl.
            girl->stopAllActionsByTag(kZoomActionTag);
            Action* zoom = girl->runAction(ScaleTo::create(kZoomSeconds, kZoom));
            zoom->setTag(kZoomActionTag);
        }
    }
    if (findBrush(name) != nullptr) {
        VexoDrawManager::getInstance()->onDrawBegan(touch->getLocation());
    }
    return true;
}

// Works out the tip once, then hands the move to the one branch that fits the tool. Brushes are
// found through their table, the other tools by name, and a tool with no branch just follows the
// finger.
void MaskToolView::onToolDropMoved(Touch* touch)
{
    Node* tool = getDropNode();
    MaskView* view = getMaskView();
    if (tool == nullptr || view == nullptr) {
        return;
    }
    const std::string name = tool->getName();
    const Vec2 tip = getTip(name, touch->getLocation());
    if (const Brush* brush = findBrush(name)) {
        auto* layer = dynamic_cast<Sprite*>(view->getFaceNode(brush->layer));
        VexoDrawManager::getInstance()->onDrawImage(layer, tip, brush->workImage, brush->paintImage, DRAW_COPY,
                                                    kBrushRadius, true);
        // Painting is requested on every move, but the sound, the closed eyes and the flag come
        // only when the tip is on the layer.
        if (getIsClickNode(layer, tip)) {
            onPlayEffect(kPaintSound);
            onCloseEye(false);
            setFlag(brush->flag);
        }
    } else if (name == kLeftPatch || name == kRightPatch) {
        onPatchMove(touch, name == kLeftPatch);
    } else if (name == "niezi") {
        onPluck(tip);
    } else if (name == "fencizhen") {
        onPop(tip);
    } else if (name == "mianbang") {
        onWipe(tip);
    }
    onDropMove(touch);
}

void MaskToolView::onPatchMove(Touch* touch, bool left)
{
    MaskView* view = getMaskView();
    Node* patch = view->getFaceNode(left ? kLeftPatch : kRightPatch);
    Node* circle = view->getFaceNode(left ? kLeftCircle : kRightCircle);
    // A hidden circle means this side is already treated, so further moves over the patch do not
    // repeat the sound or the flag.
    if (!getIsClickNode(patch, touch->getLocation()) || !isShown(circle)) {
        return;
    }
    patch->setOpacity(MaskView::kShown);
    circle->setOpacity(MaskView::kGone);
    setFlag(left ? kFlagLeftLaid : kFlagRightLaid);
    onPlayEffect("tuodongchenggong.mp3");
    if (Sprite* copy = getDropingView()) {
        // The hidden copy doubles as a signal: onToolDropEnded takes it to mean that the patch was
        // laid during this drag.
        copy->setVisible(false);
    }
}

void MaskToolView::onPluck(Vec2 tip)
{
    MaskView* view = getMaskView();
    for (const RefPtr<Node>& hair : childrenOf(view->getZaMei())) {
        if (!getIsClickNode(hair.get(), tip)) {
            continue;
        }
        onCloseEye(false);
        Sprite* copy = getDropingView();
        // The tweezers close on one hair at a time. If two hairs lie under the tip, the first
        // starts the sequence and the second finds the copy busy, so it stays put until a later
        // move reaches it with the copy idle.
        if (copy != nullptr && copy->getNumberOfRunningActions() == 0) {
            VexoSoundManager::getInstance()->onPlayEffect("jiandao.mp3");
            // The callback runs as an action, when the hair may already be gone; a weak pointer
            // lets it skip the fall in that case.
            WeakPtr<Node> weakHair(hair.get());
            copy->runAction(Sequence::create(CallFuncN::create([weakHair](Node* node) {
                                                 // The node handed to the callback is the copy the
                                                 // sequence runs on, a Sprite, so the static cast
                                                 // holds.
                                                 static_cast<Sprite*>(node)->setTexture(std::string(kTweezersShut));
                                                 if (Node* falling = weakHair.get()) {
                                                     falling->runAction(
                                                         MoveBy::create(kHairFallSeconds, Vec2(0, -kHairFall)));
                                                 }
                                             }),
                                             DelayTime::create(kPluckSeconds), CallFuncN::create([](Node* node) {
                                                 static_cast<Sprite*>(node)->setTexture(std::string(kTweezersOpen));
                                             })));
        }
        // Raised for any hair touched, even when the tweezers were too busy to pull it.
        setFlag(kFlagPlucked);
    }
}

void MaskToolView::onPop(Vec2 tip)
{
    Node* pimples = getMaskView()->getDouDou();
    for (const RefPtr<Node>& pimple : childrenOf(pimples)) {
        // Hiding the pimple below makes this test fail on the next move, so each one pops and
        // sounds once.
        if (pimple->getName() != kPimple || !isShown(pimple.get()) || !getIsClickNode(pimple.get(), tip)) {
            continue;
        }
        setFlag(kFlagPopped);
        pimple->setOpacity(MaskView::kGone);
        onPlayEffect("qubanshuang.mp3");
        for (Node* mark : pimples->getChildren()) {
            // Pimple and mark are paired by tag: popping the pimple tagged 3 reveals the marks
            // tagged 3. Only opacities change, so walking the live child list is fine here.
            if (mark->getName() == kMark && mark->getTag() == pimple->getTag() &&
                mark->getOpacity() == MaskView::kGone) {
                mark->setOpacity(MaskView::kShown);
            }
        }
    }
}

void MaskToolView::onWipe(Vec2 tip)
{
    for (const RefPtr<Node>& mark : childrenOf(getMaskView()->getDouDou())) {
        // A mark can be wiped only while it shows, which is the state onPop puts it in.
        if (mark->getName() != kMark || !isShown(mark.get()) || !getIsClickNode(mark.get(), tip)) {
            continue;
        }
        setFlag(kFlagWiped);
        mark->runAction(FadeTo::create(kRinseSeconds, MaskView::kGone));
        onPlayEffect(kPaintSound);
    }
}

// Fades the layer out, then swaps in the bare picture and drops the paint while nothing can be
// seen, and only then restores the opacity. Restoring it earlier would flash the old paint;
// leaving it out would keep the next stroke invisible.
void MaskToolView::onRinse(Node* layer, const std::string& workImage)
{
    if (layer == nullptr) {
        return;
    }
    // The path is captured by value because the callback runs after this method has returned.
    layer->runAction(Sequence::create(FadeTo::create(kRinseSeconds, MaskView::kGone),
                                      CallFuncN::create([workImage](Node* node) {
                                          if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                                              sprite->setTexture(workImage);
                                          }
                                          VexoDrawManager::getInstance()->onClearDrawImage(workImage);
                                          node->setOpacity(MaskView::kShown);
                                      })));
}

void MaskToolView::onToolDropEnded(Touch* touch)
{
    // Holds a reference so that the bar lives to the end of this method even if a call below
    // releases it elsewhere.
    RefPtr<MaskToolView> keep(this);
    Node* tool = getDropNode();
    MaskView* view = getMaskView();
    if (tool == nullptr || view == nullptr) {
        return;
    }
    const std::string name = tool->getName();
    // Comes before the early return for a laid patch, so that the eyes open after that drag too.
    onCloseEye(true);
    if (name == "niezi") {
        Node* girl = view->getGirl();
        // A release halfway through the zoom in also lands here: the running zoom is stopped by
        // its tag and the girl shrinks from the scale she had reached.
        if (girl != nullptr && girl->getScale() > 1.0f) {
            girl->stopAllActionsByTag(kZoomActionTag);
            Action* zoom = girl->runAction(ScaleTo::create(kZoomSeconds, 1.0f));
            zoom->setTag(kZoomActionTag);
        }
    }
    if (name == kLeftPatch || name == kRightPatch) {
        Node* left = view->getFaceNode(kLeftPatch);
        Node* right = view->getFaceNode(kRightPatch);
        // Both patches must be on before the view is armed; the drag that lays the second one gets
        // here with both shown.
        if (isShown(left) && isShown(right)) {
            VexoEffectLayer::getInstance()->addClickHead(left, HEAD_CENTER);
            view->setIsPatchArmed(true);
        }
        Node* laid = name == kLeftPatch ? left : right;
        Sprite* copy = getDropingView();
        // A patch laid in an earlier drag leaves the present copy visible, and that drag ends in
        // the ordinary way below.
        if (isShown(laid) && copy != nullptr && !copy->isVisible()) {
            // Laid in this drag: the patch is used up and stays out of the bar.
            copy->removeFromParent();
            // The copy has just been taken off its parent, so both drag pointers are cleared
            // before leaving, and onDropEnd is passed by.
            setDropingView(nullptr);
            setDropNode(nullptr);
            return;
        }
    }
    // These three products vanish when their tool is let go. The mianmo layer is not rinsed here;
    // it stays until huasa1 draws the bare picture over it.
    if (name == "ximiannai_shua") {
        onRinse(view->getFaceNode("ximiannai"), "wc_1/wc_shiyong/wc_ximiannai0.png");
    } else if (name == "hufu") {
        if (Node* dirt = view->getFaceNode(kDirt)) {
            dirt->runAction(FadeTo::create(kRinseSeconds, MaskView::kGone));
        }
        onRinse(view->getFaceNode("hufu"), "wc_1/wc_shiyong/wc_hufu0.png");
    } else if (name == "runfulu") {
        onRinse(view->getFaceNode("runfulu"), "wc_1/wc_shiyong/wc_runfulu0.png");
    }
    // Flags are raised during the moves, so the end of the drag is the time to see whether the
    // last one has been reached.
    onCheckDone();
    for (const char* loop : kLoopSounds) {
        VexoSoundManager::getInstance()->onStopLoopEffect(loop);
    }
    onDropEnd(touch);
}

// [SECTION] the tool bar: taps ----------------------------------------------------------

void MaskToolView::onToolClick(Touch*)
{
    RefPtr<MaskToolView> keep(this);
    Node* tool = getClickNode();
    if (tool == nullptr) {
        return;
    }
    onInitTool();
    onHideWornPatches();
    const std::string name = tool->getName();
    // These two tools change from grey to white when tapped, while all others hop.
    if (name == "mianmo" || name == "ximiannai") {
        changeGRAYNodeToWhite(tool);
    } else {
        onToolClickJump();
        // Repeated after the hop, so that a worn patch ends up hidden whatever the steps before it
        // did to the bar.
        onHideWornPatches();
    }
    if (name == "zhaoxiangji") {
        // The bar is out of sight only for the length of the onSave call.
        setVisible(false);
        VexoButtonLayer::getInstance()->onSave(nullptr);
        setVisible(true);
        onCheckDone();
    }
}

// A patch counts as worn when its node on the face is shown. This only hides tools and never
// brings one back, so it can be called as often as needed.
void MaskToolView::onHideWornPatches()
{
    MaskView* view = getMaskView();
    if (view == nullptr) {
        return;
    }
    for (const char* patch : {kLeftPatch, kRightPatch}) {
        Node* tool = getTool(kPatchPage, patch);
        if (tool != nullptr && isShown(view->getFaceNode(patch))) {
            tool->setVisible(false);
        }
    }
}

} // namespace game
