// Building the demo scene and its listeners.
#include "player/DemoScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "player/Selector.h"

namespace lark::player {

namespace {

// Listeners hear touches whatever their node's visibility; a hidden button must not
// take them.
bool touchIsOn(const Node* node, const Touch* touch)
{
    if (!isShown(*node)) {
        return false;
    }
    const Size size = node->getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(node->convertToNodeSpace(touch->getLocation()));
}

// A round golden badge drawn in code, so the demo needs no asset pack.
Texture2D* newStarTexture(int side)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 0);
    const float r = side * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            if (d > 1.0f) {
                continue;
            }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            p[0] = 250;
            p[1] = static_cast<std::uint8_t>(200 - 60 * d);
            p[2] = 40;
            p[3] = 255;
        }
    }
    auto* texture = new Texture2D();
    if (!texture->initWithData(rgba.data(), side, side)) {
        texture->release();
        return nullptr;
    }
    return texture;
}

LayerColor* addBox(Node* parent, const std::string& name, int tag, Color4B color, Rect frame, int z = 0)
{
    LayerColor* box = LayerColor::create(color, frame.size.width, frame.size.height);
    box->setName(name);
    box->setTag(tag);
    box->setPosition(frame.origin);
    parent->addChild(box, z);
    return box;
}

} // namespace

DemoScene* DemoScene::create()
{
    return createAndInit<DemoScene>();
}

bool DemoScene::init()
{
    if (!Scene::init()) {
        return false;
    }
    setName("demo_scene");
    const Size win = Director::getInstance()->getWinSize();

    addBox(this, "demo_bg", Node::kInvalidTag, Color4B(252, 228, 236, 255), Rect(0.0f, 0.0f, win.width, win.height), -1);

    // Three buttons in a row, a little above the middle.
    Node* row = Node::create();
    row->setName("demo_row");
    row->setContentSize(Size(480.0f, 140.0f));
    row->setAnchorPoint(Vec2::anchorMiddle());
    row->setPosition(win.width * 0.5f, win.height * 0.6f);
    addChild(row);
    for (int i = 0; i < 3; ++i) {
        addTapListener(addBox(row, "shuzi", i + 1, Color4B(236, 64, 122, 255), Rect(170.0f * i, 0.0f, 140.0f, 140.0f)));
    }

    // Three cards on one spot: a tap on "demo_card" reaches the topmost shown one (#2).
    const Rect cardFrame(win.width * 0.5f - 100.0f, win.height * 0.3f, 200.0f, 200.0f);
    for (int i = 0; i < 3; ++i) {
        LayerColor* card = addBox(this, "demo_card", i + 1, Color4B(171, 71, 188, 255), cardFrame, i);
        addTapListener(card);
        card->setVisible(i != 2);
    }

    // Visible itself, but under a hidden parent: found, not shown, not tappable.
    Node* hidden = Node::create();
    hidden->setName("demo_hidden");
    hidden->setVisible(false);
    addChild(hidden);
    addTapListener(addBox(hidden, "demo_secret", 7, Color4B(0, 0, 0, 255), Rect(20.0f, 20.0f, 100.0f, 100.0f)));

    if (Texture2D* texture = newStarTexture(96)) {
        Sprite* star = Sprite::createWithTexture(texture);
        texture->release();
        if (star != nullptr) {
            star->setName("demo_star");
            star->setFileName("demo_star.png");
            star->setPosition(win.width * 0.25f, win.height * 0.15f);
            addChild(star, 5);
            addDragListener(star);
        }
    }

    addBackKeyListener();
    scheduleOnce([](float) { log("demo ready"); }, 0.5f, "demo_ready");
    return true;
}

void DemoScene::addTapListener(Node* node)
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node](Touch* touch, Event*) { return touchIsOn(node, touch); };
    listener->onTouchEnded = [this, node](Touch* touch, Event*) {
        if (touchIsOn(node, touch)) {
            ++_taps;
            logf("demo tap %d on %s#%d", _taps, node->getName().c_str(), node->getTag());
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void DemoScene::addDragListener(Node* node)
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node](Touch* touch, Event*) { return touchIsOn(node, touch); };
    listener->onTouchMoved = [node](Touch* touch, Event*) { node->setPosition(node->getPosition() + touch->getDelta()); };
    listener->onTouchEnded = [node](Touch*, Event*) {
        logf("demo drop %s at %.1f %.1f", node->getName().c_str(), double(node->getPositionX()),
             double(node->getPositionY()));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void DemoScene::addBackKeyListener()
{
    auto* listener = EventListenerKeyboard::create();
    // Presses are ignored: the back key acts when it is released.
    listener->onKeyReleased = [](KeyCode code, Event*) {
        if (code == KeyCode::Back) {
            log("demo back");
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

} // namespace lark::player
