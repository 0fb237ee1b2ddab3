// The category operations over one table of rows (target, picture, stored number),
// the outfit rule between dress, top and skirt, the fly-in of a list icon, and the
// face photograph taken in make-up and pasted onto the bride.
#include "game/interaction/SaveFaceView.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/interaction/VexoEffectManager.h"
#include "game/interaction/VexoListIconView.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

// [SECTION] the category table

// Where an item goes and what it is: the target's path of names under the UI node,
// the picture's prefix (the item number and ".png" follow), the stored number, and
// whether the sprite stays at the target's origin instead of its centre.
struct ItemRow {
    const char* key;
    std::array<const char*, 3> path; // unused trailing names are null
    const char* picture;
    std::int32_t (VexoData::*number)() const;
    bool atOrigin;
};

constexpr ItemRow kTongKong{"makeup_tongkong", {"face", "tongkong"}, "wc_2/wc_zhuangban/wc_tongkong",
                            &VexoData::getTongKong, false};
constexpr ItemRow kTouFa{"dressup_toufa", {"girl", "toufa"}, "wc_3/wc_zhuangban/wc_toufa", &VexoData::getTouFa, true};
constexpr ItemRow kTouFaHou{"dressup_toufa", {"girl", "toufa_hou"}, "wc_3/wc_zhuangban/wc_toufahou",
                            &VexoData::getTouFa, true};
constexpr ItemRow kTouShi{"dressup_toushi", {"girl", "toushi"}, "wc_3/wc_zhuangban/wc_toushi", &VexoData::getTouShi,
                          false};
constexpr ItemRow kTouSha{"dressup_tousha", {"girl", "tousha"}, "wc_3/wc_zhuangban/wc_tousha", &VexoData::getTouSha,
                          false};
constexpr ItemRow kYiFu{"dressup_yifu", {"girl", "yifu"}, "wc_3/wc_zhuangban/wc_yifu", &VexoData::getYiFu, true};
constexpr ItemRow kShangYi{"dressup_shangyi", {"girl", "shangyi"}, "3/st/shangyi_", &VexoData::getShangYi, false};
constexpr ItemRow kXiaYi{"dressup_xiayi", {"girl", "xiayi"}, "3/st/xiayi_", &VexoData::getXiaYi, false};
constexpr ItemRow kXieZi{"dressup_xiezi", {"girl", "xiezi"}, "wc_3/wc_zhuangban/wc_xiezi", &VexoData::getShoe, false};
constexpr ItemRow kXiangLian{"dressup_xianglian", {"girl", "xianglian"}, "wc_3/wc_zhuangban/wc_xianglian",
                             &VexoData::getXiangLian, false};
constexpr ItemRow kErHuan{"dressup_erhuan", {"girl", "erhuan"}, "wc_3/wc_zhuangban/wc_erhuan", &VexoData::getErHuan,
                          false};
constexpr ItemRow kShouChi{"dressup_shouchi", {"girl", "shouchi"}, "wc_3/wc_zhuangban/wc_shouna",
                           &VexoData::getShouChi, false};
constexpr ItemRow kDanGao{"dangao", {"dangao", "dangao", "dangao"}, "wc_4/wc_dangao/wc_dangao", &VexoData::getDanGao,
                          false};
constexpr ItemRow kNaiYou{"naiyou", {"dangao", "dangao", "naiyou"}, "wc_4/wc_dangao/wc_naiyou", &VexoData::getNaiYou,
                          false};
constexpr ItemRow kZhuangShi{"zhuangshi", {"dangao", "dangao", "zhuangshi"}, "wc_4/wc_dangao/wc_zhuangshi",
                             &VexoData::getDanGaoZhuangShi, false};
constexpr ItemRow kHua{"hua", {"dangao", "dangao", "hua"}, "wc_4/wc_dangao/wc_hua", &VexoData::getHua, false};

// What a landing icon puts on, by its category key.
using Operation = void (SaveFaceView::*)(bool, Node*, Vec2);
struct Landing {
    const char* key;
    Operation operation;
};
constexpr std::array<Landing, 15> kLandings{{
    {kTongKong.key, &SaveFaceView::addMakeUpYanJing},
    {kTouFa.key, &SaveFaceView::addDressUpTouFa},
    {kTouShi.key, &SaveFaceView::addDressUpTouShi},
    {kTouSha.key, &SaveFaceView::addDressUpTouSha},
    {kYiFu.key, &SaveFaceView::addDressUpYiFu},
    {kShangYi.key, &SaveFaceView::addDressUpShangYi},
    {kXiaYi.key, &SaveFaceView::addDressUpXiaYi},
    {kXieZi.key, &SaveFaceView::addDressUpXieZi},
    {kXiangLian.key, &SaveFaceView::addDressUpXiangLian},
    {kErHuan.key, &SaveFaceView::addDressUpErHuan},
    {kShouChi.key, &SaveFaceView::addDressUpShouChi},
    {kDanGao.key, &SaveFaceView::addDaGao},
    {kNaiYou.key, &SaveFaceView::addNaiYou},
    {kZhuangShi.key, &SaveFaceView::addZhuangShi},
    {kHua.key, &SaveFaceView::addHua},
}};

constexpr const char* kFaceName = "face";
constexpr const char* kGirlName = "girl";
constexpr const char* kIconChildName = "icon";

// [SECTION] helpers

Node* findPath(Node* ui, std::initializer_list<const char*> names)
{
    Node* node = ui;
    for (const char* name : names) {
        if (node == nullptr || name == nullptr) {
            break;
        }
        node = node->getChildByName(name);
    }
    return node;
}

Node* findTarget(Node* ui, const ItemRow& row)
{
    return findPath(ui, {row.path[0], row.path[1], row.path[2]});
}

std::int32_t storedNumber(const ItemRow& row)
{
    return (VexoData::getInstance()->*row.number)();
}

std::string pictureOf(const ItemRow& row, std::int32_t number)
{
    return row.picture + std::to_string(number) + ".png";
}

void sparkle(Node* target)
{
    VexoEffectManager::getInstance()->addDressUpPar(target);
}

Vec2 worldPositionOf(const Node* node)
{
    const Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The sprite that shows a list icon's item picture: the icon itself, or its child
// "icon"; when that child is the cell's background, the item is the sprite laid on it.
Sprite* itemSpriteOf(Node* icon)
{
    if (auto* sprite = dynamic_cast<Sprite*>(icon)) {
        return sprite;
    }
    auto* child = dynamic_cast<Sprite*>(icon->getChildByName(kIconChildName));
    if (child == nullptr) {
        return nullptr;
    }
    for (auto it = child->getChildren().rbegin(); it != child->getChildren().rend(); ++it) {
        if (auto* laid = dynamic_cast<Sprite*>(*it)) {
            return laid;
        }
    }
    return child;
}

// A sprite of the icon's picture file: a list icon's own file name, else that of the
// sprite showing its picture; its texture when the picture was made at run time and
// has no file; an empty sprite (nothing to see, the flight still lands) when the icon
// shows no picture at all.
Sprite* flyingSpriteOf(Node* icon)
{
    Sprite* item = itemSpriteOf(icon);
    Sprite* flying = nullptr;
    auto* listIcon = dynamic_cast<VexoListIconView*>(icon);
    if (listIcon != nullptr && !listIcon->getFileName().empty() &&
        FileUtils::getInstance().isFileExist(listIcon->getFileName())) {
        flying = Sprite::create(listIcon->getFileName());
    }
    if (flying == nullptr && item != nullptr && !item->getFileName().empty()) {
        flying = Sprite::create(item->getFileName());
    }
    if (flying == nullptr && item != nullptr && item->getTexture() != nullptr) {
        flying = Sprite::createWithTexture(item->getTexture());
    }
    return flying != nullptr ? flying : Sprite::create();
}

} // namespace

// [SECTION] putting items on

namespace {

// Empties the target and, for a number of 1 or more, adds the item's sprite. The
// target when an item was put on (its picture may be missing: then it is left out),
// else null.
Node* putOnItem(Node* ui, const ItemRow& row)
{
    Node* target = findTarget(ui, row);
    if (target == nullptr) {
        logf("outfit: no node for %s", row.key);
        return nullptr;
    }
    target->removeAllChildren();
    const std::int32_t number = storedNumber(row);
    if (number < 1) {
        return nullptr;
    }
    if (Sprite* item = Sprite::create(pictureOf(row, number))) {
        target->addChild(item);
        const Size size = target->getContentSize();
        item->setPosition(row.atOrigin ? Vec2(0, 0) : Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    return target;
}

} // namespace

namespace {

// A category without special rules: the fly-in for an icon, else the item at once
// and its sparkle.
void putOnPlain(SaveFaceView* view, const ItemRow& row, bool isEffect, Node* icon, Vec2 point)
{
    if (icon != nullptr) {
        view->addListIcon(findTarget(view->getUINode(), row), icon, point, row.key);
        return;
    }
    Node* target = putOnItem(view->getUINode(), row);
    if (target != nullptr && isEffect) {
        sparkle(target);
    }
}

} // namespace

void SaveFaceView::addDressUpTouShi(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kTouShi, isEffect, icon, point);
}

void SaveFaceView::addDressUpTouSha(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kTouSha, isEffect, icon, point);
}

void SaveFaceView::addDressUpXieZi(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kXieZi, isEffect, icon, point);
}

void SaveFaceView::addDressUpXiangLian(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kXiangLian, isEffect, icon, point);
}

void SaveFaceView::addDressUpErHuan(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kErHuan, isEffect, icon, point);
}

void SaveFaceView::addDressUpShouChi(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kShouChi, isEffect, icon, point);
}

void SaveFaceView::addDaGao(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kDanGao, isEffect, icon, point);
}

void SaveFaceView::addNaiYou(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kNaiYou, isEffect, icon, point);
}

void SaveFaceView::addZhuangShi(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kZhuangShi, isEffect, icon, point);
}

void SaveFaceView::addHua(bool isEffect, Node* icon, Vec2 point)
{
    putOnPlain(this, kHua, isEffect, icon, point);
}

void SaveFaceView::addMakeUpYanJing(bool isEffect, Node* icon, Vec2 point)
{
    if (icon != nullptr) {
        addListIcon(findTarget(getUINode(), kTongKong), icon, point, kTongKong.key);
        return;
    }
    // The pupils are a sprite of the face: its picture changes, nothing is added.
    auto* pupils = dynamic_cast<Sprite*>(findTarget(getUINode(), kTongKong));
    if (pupils == nullptr) {
        logf("outfit: no sprite for %s", kTongKong.key);
        return;
    }
    const std::int32_t number = storedNumber(kTongKong);
    if (number < 1) {
        return;
    }
    pupils->setTexture(pictureOf(kTongKong, number));
    if (isEffect) {
        sparkle(pupils);
    }
}

void SaveFaceView::addDressUpTouFa(bool isEffect, Node* icon, Vec2 point)
{
    if (icon != nullptr) {
        addListIcon(findTarget(getUINode(), kTouFa), icon, point, kTouFa.key);
        return;
    }
    Node* front = putOnItem(getUINode(), kTouFa);
    Node* back = putOnItem(getUINode(), kTouFaHou);
    Node* shown = front != nullptr ? front : back;
    if (shown != nullptr && isEffect) {
        sparkle(shown);
    }
}

void SaveFaceView::addDressUpYiFu(bool isEffect, Node* icon, Vec2 point)
{
    if (icon != nullptr) {
        addListIcon(findTarget(getUINode(), kYiFu), icon, point, kYiFu.key);
        return;
    }
    Node* dress = putOnItem(getUINode(), kYiFu);
    if (dress == nullptr) {
        return;
    }
    VexoData* data = VexoData::getInstance();
    if (data->getShangYi() > 0) {
        data->setShangYi(0);
        addDressUpShangYi(true, nullptr, Vec2());
    }
    if (data->getXiaYi() > 0) {
        data->setXiaYi(0);
        addDressUpXiaYi(true, nullptr, Vec2());
    }
    if (isEffect) {
        sparkle(dress);
    }
}

void SaveFaceView::addDressUpShangYi(bool isEffect, Node* icon, Vec2 point)
{
    if (icon != nullptr) {
        addListIcon(findTarget(getUINode(), kShangYi), icon, point, kShangYi.key);
        return;
    }
    Node* top = putOnItem(getUINode(), kShangYi);
    if (top == nullptr) {
        return;
    }
    VexoData* data = VexoData::getInstance();
    if (data->getYiFu() > 0) {
        data->setYiFu(0);
        addDressUpYiFu(true, nullptr, Vec2());
        data->setXiaYi(1);
        addDressUpXiaYi(true, nullptr, Vec2());
    }
    if (isEffect) {
        sparkle(top);
    }
}

void SaveFaceView::addDressUpXiaYi(bool isEffect, Node* icon, Vec2 point)
{
    if (icon != nullptr) {
        addListIcon(findTarget(getUINode(), kXiaYi), icon, point, kXiaYi.key);
        return;
    }
    Node* skirt = putOnItem(getUINode(), kXiaYi);
    if (skirt == nullptr) {
        return;
    }
    VexoData* data = VexoData::getInstance();
    if (data->getYiFu() > 0) {
        data->setYiFu(0);
        addDressUpYiFu(true, nullptr, Vec2());
        data->setShangYi(1);
        addDressUpShangYi(true, nullptr, Vec2());
    }
    if (isEffect) {
        sparkle(skirt);
    }
}

void SaveFaceView::addDressedBride()
{
    addDressUpTouSha(false, nullptr, Vec2());
    addDressUpTouFa(false, nullptr, Vec2());
    addDressUpTouShi(false, nullptr, Vec2());
    addDressUpXiangLian(false, nullptr, Vec2());
    addDressUpXieZi(false, nullptr, Vec2());
    addDressUpErHuan(false, nullptr, Vec2());
    addDressUpShouChi(false, nullptr, Vec2());
    addDressUpYiFu(false, nullptr, Vec2());
    // A bride in separates has no dress: without these she would stand in her slip.
    addDressUpTopAndSkirt();
}

void SaveFaceView::addDressUpTopAndSkirt()
{
    if (VexoData::getInstance()->getYiFu() > 0) {
        return;
    }
    addDressUpShangYi(false, nullptr, Vec2());
    addDressUpXiaYi(false, nullptr, Vec2());
}

// [SECTION] the fly-in

void SaveFaceView::addListIcon(Node* target, Node* icon, Vec2 point, const std::string& categoryKey)
{
    if (target == nullptr || icon == nullptr) {
        logf("outfit: nothing to fly in for %s", categoryKey.c_str());
        return;
    }
    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    Sprite* flying = flyingSpriteOf(icon);
    layer->addChild(flying);
    flying->setPosition(layer->convertToNodeSpace(point));
    flying->setScale(VexoScreenManager::getScreenSmallScale(768, 1024));

    flying->runAction(Repeat::create(Sequence::create(RotateTo::create(kHalfTurnSeconds, 180.0f),
                                                      RotateTo::create(kHalfTurnSeconds, 360.0f),
                                                      CallFuncN::create([](Node* spun) { spun->setRotation(0.0f); })),
                                     kTurns));
    const Vec2 landing = layer->convertToNodeSpace(worldPositionOf(target));
    // The landing acts on this view, which a scene switch may free first; the sprite
    // goes either way.
    auto land = whileAlive(this, [this, categoryKey] {
        for (const Landing& row : kLandings) {
            if (categoryKey == row.key) {
                (this->*row.operation)(true, nullptr, Vec2());
                return;
            }
        }
    });
    flying->runAction(Sequence::create(MoveTo::create(kFlightSeconds, landing), CallFunc::create(std::move(land)),
                                       RemoveSelf::create()));
}

// [SECTION] the face photograph

void SaveFaceView::onSaveFace()
{
    Node* face = findPath(getUINode(), {kFaceName});
    if (face == nullptr || face->getParent() == nullptr) {
        lark::log("outfit: no face to photograph");
        return;
    }
    VexoData* data = VexoData::getInstance();
    if (RenderTexture* former = data->getSaveFace()) {
        // An earlier photograph of this same view shows nowhere else.
        if (former->getParent() == this) {
            former->removeFromParent();
        }
        data->setSaveFace(nullptr);
    }
    const Size window = Director::getInstance()->getWinSize();
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    RenderTexture* photo = RenderTexture::create(width, height);
    if (photo == nullptr) {
        return;
    }
    data->setSaveFace(photo);

    // The window maps onto the picture one point to a pixel; only the face is drawn.
    photo->begin();
    photo->visit(face);
    photo->end();

    const Vec2 world = worldPositionOf(face);
    photo->getSprite()->setAnchorPoint(Vec2(world.x / static_cast<float>(width), world.y / static_cast<float>(height)));
    const Size size = face->getContentSize();
    photo->setContentSize(Size(size.width * VexoScreenManager::getScreenNodeScaleX(face),
                               size.height * VexoScreenManager::getScreenNodeScaleY(face)));
    addChild(photo);
}

void SaveFaceView::addSaveFace()
{
    RefPtr<RenderTexture> photo(VexoData::getInstance()->getSaveFace());
    if (!photo) {
        return;
    }
    Node* face = findPath(getUINode(), {kGirlName, kFaceName});
    if (face == nullptr) {
        lark::log("outfit: no face to paste the photograph on");
        return;
    }
    face->removeAllChildren();
    // A node has one parent: a view that pasted it before lets it go.
    photo->removeFromParent();
    face->addChild(photo.get());
    const Size size = face->getContentSize();
    photo->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    const Size shot = photo->getContentSize();
    if (shot.width > 0.0f && shot.height > 0.0f) {
        photo->setScale(size.width / shot.width, size.height / shot.height);
    }
}

} // namespace game
