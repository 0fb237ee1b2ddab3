// The make-up scene's build, its colour list and cells, and its tool bar: the tips
// of the painting tools, the brush strokes, the resets of the clear cells and the
// hops of the tool whose colour was picked.
#include "game/scenes/MakeUpView.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/interaction/VexoDrawManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

// The canvas shared by all four layouts of this scene.
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

// The pictures every layer starts from; the brush paints into their work images.
constexpr const char* kMeiMaoStart = "wc_2/wc_zhuangban/wc_meimao1.png";
// Brows, liner and lips start from picture 1; lashes, eyeshadow and blush from picture 0. Each
// path also names the layer's work image in VexoDrawManager, so painting and clearing must use the
// same constant.
constexpr const char* kYanXianStart = "wc_2/wc_zhuangban/wc_yanxian1.png";
constexpr const char* kJieMaoStart = "wc_2/wc_zhuangban/wc_jiemao0.png";
constexpr const char* kYanYingStart = "wc_2/wc_zhuangban/wc_yanying0.png";
constexpr const char* kSaiHongStart = "wc_2/wc_zhuangban/wc_saihong0.png";
constexpr const char* kKouHongStart = "wc_2/wc_zhuangban/wc_kouhong1.png";
// onExit clears exactly these. A new painted layer has to be entered here as well, or its paint
// would still be there at the next visit.
constexpr std::array<const char*, 6> kWorkImages{kMeiMaoStart, kYanXianStart, kJieMaoStart,
                                                 kYanYingStart, kSaiHongStart, kKouHongStart};

// [SECTION] the painting tools

// How the working end sits on the drag copy: the tip from the touch, the copy's
// content size (w, h) and scale (sx, sy).
enum class Tip { Pencil, Mascara, EyeshadowBrush, BlushBrush, Lipstick };

// Enters only the formulas of the tools held at a tilt: pencil, mascara and lipstick.
constexpr float kTipTurn = 0.66577375f;

// The paint must land at the tool's working end, not under the finger. With a copy 200 high at
// scale 1, the mascara's tip lies 0.5 × 200 × 0.6658 = 66.6 points left of and above the touch,
// while the blush brush's tip lies 100 points straight above it.
Vec2 tipOf(Tip tip, Vec2 touch, const Sprite* copy)
{
    const float w = copy->getContentSize().width;
    const float h = copy->getContentSize().height;
    const float sx = copy->getScaleX();
    const float sy = copy->getScaleY();
    const float c = kTipTurn;
    switch (tip) {
    case Tip::Pencil:
        // Measured along the width, as the pencils lie flat in their picture. For a width of 100
        // at scale 1 the tip is 28.8 points to the left and 43.3 up.
        return {touch.x - 0.65f * w * sx * c * c, touch.y + 0.65f * w * sy * c};
    case Tip::Mascara:
        return {touch.x - 0.5f * h * sx * c, touch.y + 0.5f * h * sy * c};
    case Tip::EyeshadowBrush:
        return {touch.x - w * sy, touch.y + h};
    case Tip::BlushBrush:
        return {touch.x, touch.y + 0.5f * h * sx};
    case Tip::Lipstick:
        return {touch.x - 0.5f * h * sy * c, touch.y + 0.5f * h * sx * c};
    }
    // Each enumerator returns above; only a value outside the enum gets here, and it paints right
    // under the finger.
    return touch;
}

// A row drives a whole stroke: onToolDropBegan takes the list and the pose from it,
// onToolDropMoved the tip, the layer, the pictures, the radius and the sound.
struct PaintTool {
    const char* name;
    // Opened as soon as the tool is picked up, so that a colour can be chosen for it.
    MAKE_UP_LIST list;
    // The copy's pose: turned by `rotation`, or held by its bottom-right corner.
    float rotation;
    // When set, `rotation` is not applied at all; the copy's anchor moves to its bottom-right
    // corner and the brush extends up and left from there.
    bool heldByCorner;
    // Belongs to the pose above. Changing the rotation or the hold without the matching formula in
    // tipOf makes the paint appear beside the visible tip.
    Tip tip;
    const char* layer;     // the face sprite painted
    // Must be the same start picture the layer's reset uses, or the clear cell would leave the
    // strokes in place.
    const char* workImage; // the picture whose work image takes the paint
    // The stored number and ".png" follow: blush number 3 paints from
    // "wc_2/wc_zhuangban/wc_saihong3.png".
    const char* paintPrefix;
    std::int32_t (VexoData::*number)() const;
    int radius;
    const char* sound;
};

// `name` is the tool's node name in the bar. The colour boxes such as "yanyinghe" have no row, so
// they can be tapped but not dragged.
constexpr std::array<PaintTool, 6> kPaintTools{{
    {"meibi", MAKE_UP_MEIMAO, 45.0f, false, Tip::Pencil, "meimao", kMeiMaoStart, "wc_2/wc_zhuangban/wc_meimao",
     &VexoData::getMeiMao1, 10, "shua.mp3"},
    {"yanxianbi", MAKE_UP_YANXIAN, 45.0f, false, Tip::Pencil, "yanxian", kYanXianStart,
     "wc_2/wc_zhuangban/wc_yanxian", &VexoData::getYanXian, 10, "shua.mp3"},
    {"jiemao_shua", MAKE_UP_JIEMAO, -45.0f, false, Tip::Mascara, "jiemao", kJieMaoStart,
     "wc_2/wc_zhuangban/wc_jiemao", &VexoData::getJieMao1, 30, "shua.mp3"},
    {"yanying_shua", MAKE_UP_YANYING, 0.0f, true, Tip::EyeshadowBrush, "yanying", kYanYingStart,
     "wc_2/wc_zhuangban/wc_yanying", &VexoData::getYanYing, 15, "tumo.mp3"},
    {"saihong_shua", MAKE_UP_SAIHONG, 0.0f, true, Tip::BlushBrush, "saihong", kSaiHongStart,
     "wc_2/wc_zhuangban/wc_saihong", &VexoData::getSaiHong, 30, "tumo.mp3"},
    {"kouhong", MAKE_UP_KOUHONG, -45.0f, false, Tip::Lipstick, "kouhong", kKouHongStart,
     "wc_2/wc_zhuangban/wc_kouhong", &VexoData::getKouHong, 30, "tumo.mp3"},
}};

const PaintTool* paintToolNamed(const std::string& name)
{
    for (const PaintTool& tool : kPaintTools) {
        if (name == tool.name) {
            return &tool;
        }
    }
    // Null tells onToolDropBegan that the node is no painting tool and its drag is to be refused.
    return nullptr;
}

// [SECTION] taps on tools

struct TapRule {
    const char* name;
    bool jumps; // a hop; else the grey-to-white flash
    MAKE_UP_LIST list;
};

// A box and its brush open the same list: "yanyinghe" and "yanying_shua" both lead to
// MAKE_UP_YANYING. The brushes hop and the boxes flash, but "meibi", a painting tool, flashes as
// well.
constexpr std::array<TapRule, 10> kTapRules{{
    {"tongkong", false, MAKE_UP_TONGKONG},
    {"meibi", false, MAKE_UP_MEIMAO},
    {"yanxianbi", true, MAKE_UP_YANXIAN},
    {"yanyinghe", false, MAKE_UP_YANYING},
    {"yanying_shua", true, MAKE_UP_YANYING},
    {"saihonghe", false, MAKE_UP_SAIHONG},
    {"saihong_shua", true, MAKE_UP_SAIHONG},
    {"kouhong", true, MAKE_UP_KOUHONG},
    {"jiemaohe", false, MAKE_UP_JIEMAO},
    {"jiemao_shua", true, MAKE_UP_JIEMAO},
}};

// [SECTION] the colour cells

struct Category {
    MAKE_UP_LIST list;
    const char* iconName;
    const char* cellPrefix; // the cell number and ".png" follow
};

// Looked up by `list`, so the order of the rows is free. Lip cell 4, for example, shows
// "wc_2/wc_ui/wc_kouhong_ui4.png".
constexpr std::array<Category, 7> kCategories{{
    {MAKE_UP_TONGKONG, "tongkong_icon", "wc_2/wc_ui/wc_tongkong_ui"},
    {MAKE_UP_MEIMAO, "meimao_icon", "wc_2/wc_ui/wc_meimao_ui"},
    {MAKE_UP_YANYING, "yanying_icon", "wc_2/wc_ui/wc_yanying_ui"},
    {MAKE_UP_YANXIAN, "yanxian_icon", "wc_2/wc_ui/wc_yanxian_ui"},
    {MAKE_UP_JIEMAO, "jiemao_icon", "wc_2/wc_ui/wc_jiemao_ui"},
    {MAKE_UP_SAIHONG, "saihong_icon", "wc_2/wc_ui/wc_saihong_ui"},
    {MAKE_UP_KOUHONG, "kouhong_icon", "wc_2/wc_ui/wc_kouhong_ui"},
}};

// What a colour cell of a painted category does: its number is stored and its tool
// hops; the clear cell resets the layer and stores the number the brush paints from
// then on (the brows store before the reset, the others after).
struct CellRule {
    // The pupils have no row, as they are put on rather than painted; onClick deals with them
    // before it reads this table.
    MAKE_UP_LIST list;
    void (VexoData::*store)(std::int32_t);
    const char* tool;
    void (MakeUpView::*reset)();
    // Not always the number of the start picture: clearing the eyeshadow shows wc_yanying0.png
    // again but stores 1, so the next stroke paints from wc_yanying1.png.
    std::int32_t clearedNumber;
    bool storeBeforeReset;
};

// The tool names are passed on to the tool bar and must match its node names, or no tool hops
// after a colour is picked.
constexpr std::array<CellRule, 6> kCellRules{{
    {MAKE_UP_MEIMAO, &VexoData::setMeiMao1, "meibi", &MakeUpView::addMeiMao, 1, true},
    {MAKE_UP_YANYING, &VexoData::setYanYing, "yanying_shua", &MakeUpView::addYanYing, 1, false},
    {MAKE_UP_YANXIAN, &VexoData::setYanXian, "yanxianbi", &MakeUpView::addYanXian, 1, false},
    {MAKE_UP_JIEMAO, &VexoData::setJieMao1, "jiemao_shua", &MakeUpView::addJieMao, 0, false},
    {MAKE_UP_SAIHONG, &VexoData::setSaiHong, "saihong_shua", &MakeUpView::addSaiHong, 0, false},
    {MAKE_UP_KOUHONG, &VexoData::setKouHong, "kouhong", &MakeUpView::addKouhong, 1, false},
}};

// The parent converts the position, which is relative to it; a node without a parent gives its own
// position unchanged.
Vec2 worldPositionOf(const Node* node)
{
    const Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

// [SECTION] the scene view

MakeUpView* MakeUpView::MakeUpViewInstance = nullptr;

MakeUpView* MakeUpView::create()
{
    return createAndInit<MakeUpView>();
}

MakeUpView::~MakeUpView()
{
    // Clears the entry only if it is still this view's, as a newer view may have taken it over
    // already.
    if (MakeUpViewInstance == this) {
        MakeUpViewInstance = nullptr;
    }
}

void MakeUpView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_CENTER, SCALE_COVER, kDesignWidth, kDesignHeight);
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    if (MakeUpToolView* tools = MakeUpToolView::create()) {
        addChild(tools);
    }
    if (MakeUpListView* list = MakeUpListView::create()) {
        _listView = list;
        addChild(list);
        // Stays out of sight until the first tool is tapped or picked up.
        list->setVisible(false);
    }
    MakeUpViewInstance = this;
    // The same call as the pupils' clear cell, with no cell to fly in, so the eyes are set up
    // before anything is chosen.
    addMakeUpYanJing(false, nullptr, Vec2());
    if (Node* ui = getUINode()) {
        if (Node* particle = ui->getChildByName(kParticleName)) {
            particle->setVisible(false);
        }
    }
}

Node* MakeUpView::getFaceNode() const
{
    Node* ui = getUINode();
    // The parent of all painted layers. Without it strokes and texture resets are skipped, but the
    // colour list still works.
    return ui != nullptr ? ui->getChildByName(kFaceName) : nullptr;
}

void MakeUpView::onAddList(MAKE_UP_LIST list)
{
    // Picking up and tapping tools both end here, often for the list already open; leaving early
    // keeps its cells and its scroll position.
    if (list == getCurrentList()) {
        return;
    }
    setCurrentList(list);
    if (MakeUpListView* colours = _listView.get()) {
        colours->onAddList(list);
    }
}

// A layer lives in two places, the sprite on the face and the work image the brush paints into,
// and both have to go back. With the sprite alone reset, the next stroke would bring the old paint
// up again.
void MakeUpView::resetLayer(std::initializer_list<const char*> layers, const std::string& startPicture)
{
    if (Node* face = getFaceNode()) {
        for (const char* name : layers) {
            if (auto* layer = dynamic_cast<Sprite*>(face->getChildByName(name))) {
                layer->setTexture(startPicture);
            }
        }
    }
    // Outside the face check, so the paint is dropped even when there is no face node to show it.
    VexoDrawManager::getInstance()->onClearDrawImage(startPicture);
}

// Like the five resets after it, this changes pictures only. The number in VexoData is left to the
// clear cell's rule, which stores it separately.
void MakeUpView::addMeiMao()
{
    resetLayer({"meimao"}, kMeiMaoStart);
}

// The lashes and the lips are painted on "jiemao" and "kouhong"; the nodes under
// them ("jiemaogao", "koukong") show the same start picture and go back to it too.
void MakeUpView::addJieMao()
{
    resetLayer({"jiemaogao", "jiemao"}, kJieMaoStart);
}

void MakeUpView::addSaiHong()
{
    resetLayer({"saihong"}, kSaiHongStart);
}

void MakeUpView::addKouhong()
{
    resetLayer({"koukong", "kouhong"}, kKouHongStart);
}

void MakeUpView::addYanYing()
{
    resetLayer({"yanying"}, kYanYingStart);
}

void MakeUpView::addYanXian()
{
    resetLayer({"yanxian"}, kYanXianStart);
}

// [SECTION] the colour list

MakeUpListView* MakeUpListView::create()
{
    return createAndInit<MakeUpListView>();
}

void MakeUpListView::onRun()
{
    addUINodeFromStudio(kLayoutFile, ALIGN_BOTTOM_RIGHT, SCALE_HEIGHT, kDesignWidth, kDesignHeight);
}

void MakeUpListView::onAddList(MAKE_UP_LIST list)
{
    std::vector<VexoListIconView*> cells;
    // A list without a row leaves `cells` empty, and the list then comes in with nothing in it.
    for (const Category& category : kCategories) {
        if (category.list != list) {
            continue;
        }
        for (int n = 0; n < kCells; ++n) {
            MakeUpListIconView* cell = MakeUpListIconView::create();
            if (cell == nullptr) {
                // The cell is left out, while the ones after it keep their numbers and so still
                // match their pictures.
                continue;
            }
            cell->setIconName(category.iconName);
            // The number serves twice: it picks the cell's picture below and is what a click
            // stores.
            cell->setIconNum(n);
            cell->setIconStyle(list);
            cell->setListView(this);
            cell->addFile(category.cellPrefix + std::to_string(n) + ".png", nullptr);
            cell->retain(); // handed over to the list
            cells.push_back(cell);
        }
    }
    addIconView(&cells, LIST_VERTICAL);
    onListVisible(true, 0);
    onRunEndSlideStart();
}

// [SECTION] a colour cell

void MakeUpListIconView::onClick()
{
    Node* list = getListView();
    // The cell works on the scene that holds its list; with any other parent a click does nothing.
    auto* view = list != nullptr ? dynamic_cast<MakeUpView*>(list->getParent()) : nullptr;
    if (view == nullptr) {
        return;
    }
    // Starts from the cell itself, or from the dragged copy if there is one. Only the pupils use
    // this point, since painted colours do not fly.
    Vec2 start = worldPositionOf(this);
    if (auto* colours = dynamic_cast<VexoDropView*>(list)) {
        if (Sprite* copy = colours->getDropingView()) {
            start = worldPositionOf(copy);
        }
    }

    VexoData* data = VexoData::getInstance();
    const int n = getIconNum();
    // Pupils change on the face at once and need no tool. Cell 0 stores 1, so it has the same
    // stored number as cell 1 but does without the flight.
    if (getIconStyle() == MAKE_UP_TONGKONG) {
        if (n == 0) {
            data->setTongKong(1);
            view->addMakeUpYanJing(false, nullptr, Vec2());
        } else {
            data->setTongKong(n);
            view->addMakeUpYanJing(true, this, start);
        }
        return;
    }
    for (const CellRule& rule : kCellRules) {
        if (rule.list != getIconStyle()) {
            continue;
        }
        // Picking a colour leaves the face as it is. Only the number changes, and the hopping tool
        // shows what to drag; its next stroke reads the number and paints with it.
        if (n != 0) {
            (data->*rule.store)(n);
            if (MakeUpToolView* tools = MakeUpToolView::MakeUpToolViewInstance) {
                tools->addForeverJumpTool(rule.tool);
            }
        } else if (rule.storeBeforeReset) {
            (data->*rule.store)(rule.clearedNumber);
            (view->*rule.reset)();
        } else {
            (view->*rule.reset)();
            (data->*rule.store)(rule.clearedNumber);
        }
        return;
    }
}

// [SECTION] the tool bar

MakeUpToolView* MakeUpToolView::MakeUpToolViewInstance = nullptr;

MakeUpToolView* MakeUpToolView::create()
{
    return createAndInit<MakeUpToolView>();
}

MakeUpToolView::~MakeUpToolView()
{
    if (MakeUpToolViewInstance == this) {
        MakeUpToolViewInstance = nullptr;
    }
}

void MakeUpToolView::onRun()
{
    addUINodeFromStudio(kLayoutFile, ALIGN_BOTTOM_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    setMaxPage(kPages);
    onInitPage(false);
    MakeUpToolViewInstance = this;
}

void MakeUpToolView::onExit()
{
    // The snapshot of the face has been taken by now; the next visit paints afresh.
    for (const char* work : kWorkImages) {
        // The draw manager is a shared instance that outlives this scene, and so do its work
        // images unless they are cleared here.
        VexoDrawManager::getInstance()->onClearDrawImage(work);
    }
    MoveToolView::onExit();
}

bool MakeUpToolView::onToolDropBegan(Touch* touch)
{
    Node* click = getClickNode();
    if (click == nullptr) {
        return false;
    }
    MakeUpView* view = MakeUpView::MakeUpViewInstance;
    // Dragging the pupil tool only opens its list. If a tap follows for the same touch,
    // MakeUpView::onAddList finds the list already open and returns.
    if (click->getName() == kPupilTool) {
        if (view != nullptr) {
            view->onAddList(MAKE_UP_TONGKONG);
        }
        return false;
    }
    const PaintTool* tool = paintToolNamed(click->getName());
    // Besides having a row in the table, the node has to be a sprite; otherwise the drag is
    // refused and nothing has been changed yet.
    if (tool == nullptr || dynamic_cast<Sprite*>(click) == nullptr) {
        return false;
    }
    // Set before the drag begins: onToolDropMoved knows its tool only by this node's name.
    setDropNode(click);
    onDropBegin(touch, "", false);
    if (view != nullptr) {
        view->onAddList(tool->list);
    }
    if (Sprite* copy = getDropingView()) {
        // The copy exists only after onDropBegin, so it is posed here. The formulas in tipOf count
        // on exactly this pose.
        if (tool->heldByCorner) {
            copy->setAnchorPoint(Vec2(1.0f, 0.0f));
        } else {
            copy->setRotation(tool->rotation);
        }
    }
    VexoDrawManager::getInstance()->onDrawBegan(touch->getLocation());
    return true;
}

void MakeUpToolView::onToolDropMoved(Touch* touch)
{
    Node* dropped = getDropNode();
    if (dropped == nullptr) {
        return;
    }
    const PaintTool* tool = paintToolNamed(dropped->getName());
    Sprite* copy = getDropingView();
    MakeUpView* view = MakeUpView::MakeUpViewInstance;
    Node* face = view != nullptr ? view->getFaceNode() : nullptr;
    // Painting needs the tool's row, the copy and the face. If one is missing the drag still goes
    // on, as onDropMove is called below in either case.
    if (tool != nullptr && copy != nullptr && face != nullptr) {
        // Worked out before the copy follows the finger, which does no harm: tipOf uses the touch
        // and the copy's size and scale, not its position.
        const Vec2 tip = tipOf(tool->tip, touch->getLocation(), copy);
        auto* layer = dynamic_cast<Sprite*>(face->getChildByName(tool->layer));
        // Read at every move: a colour picked during the drag applies at once.
        const std::int32_t number = (VexoData::getInstance()->*tool->number)();
        VexoDrawManager::getInstance()->onDrawImage(layer, tip, tool->workImage,
                                                    tool->paintPrefix + std::to_string(number) + ".png", DRAW_COPY,
                                                    tool->radius, true);
        // The stroke is passed on wherever the tip is, but the sound plays only while the tip is
        // over the layer.
        if (getIsClickNode(layer, tip)) {
            onPlayEffect(tool->sound);
        }
    }
    onDropMove(touch);
}

void MakeUpToolView::onToolDropEnded(Touch* touch)
{
    // Comes before the random branch, so the loop is silenced at every release and not just at
    // those that sparkle.
    VexoSoundManager::getInstance()->onStopLoopEffect(kLoopSound);
    // About every second release earns a burst, whether or not the stroke touched the face.
    if (std::rand() % 2 == 0) {
        MakeUpView* view = MakeUpView::MakeUpViewInstance;
        if (Node* face = view != nullptr ? view->getFaceNode() : nullptr) {
            if (ParticleSystem* sparkles = ParticleSystem::create(kSparkleFile)) {
                const Size size = face->getContentSize();
                // The burst becomes a child of the face, so the middle is given in the face's own
                // coordinates: (200, 250) for a face of 400 by 500.
                sparkles->setPosition(size.width * 0.5f, size.height * 0.5f);
                // Spent bursts go: a long session would otherwise pile them up on the face.
                sparkles->setAutoRemoveOnFinish(true);
                face->addChild(sparkles);
            }
        }
        onPlayEffect(kSparkleSound);
    }
    onDropEnd(touch);
}

void MakeUpToolView::onDropEndCallBack(Touch*)
{
    onRemoveDropView(DROP_NODE_SHOW);
}

void MakeUpToolView::onToolClick(Touch*)
{
    onInitTool();
    Node* click = getClickNode();
    if (click == nullptr) {
        return;
    }
    // Holds the tool until the method ends, so it is still valid for the flash after the other
    // calls.
    RefPtr<Node> keep(click);
    const std::string name = click->getName();
    // Names occur once in the table, so at most one rule applies; a node without a rule gets no
    // reaction and opens no list.
    for (const TapRule& rule : kTapRules) {
        if (name != rule.name) {
            continue;
        }
        if (rule.jumps) {
            onToolClickJump();
        } else {
            changeGRAYNodeToWhite(click);
        }
        if (MakeUpView* view = MakeUpView::MakeUpViewInstance) {
            view->onAddList(rule.list);
        }
    }
}

// The way in for the colour cells: MakeUpListIconView::onClick passes the tool name of its rule
// here after storing a colour.
void MakeUpToolView::addForeverJumpTool(const std::string& name)
{
    onForeverJumpTool(name);
}

} // namespace game
