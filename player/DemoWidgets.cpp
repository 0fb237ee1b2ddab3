// Building the demo's menu, lists, board, animation and snapshot into the layout's
// places. Callbacks hold what they act on, so a node taken off the tree meanwhile
// is still safe to touch.
#include "player/DemoWidgets.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Panel.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/ScrollView.h"
#include "player/DemoTable.h"

namespace lark::player {

namespace {

// Looks up named places in a layout and hangs newly built nodes under those it finds; a missing
// name is passed over. addDemoWidgets makes the scroll view and the table first, because the menu
// bar's callbacks capture both; either may be null, and the callbacks test for that. Events reach
// the caller later, through copies of the report function held in the callbacks. addDemoSnapshot
// is a separate step that draws the scene as it stands, so nodes added afterwards are not in the
// picture.
constexpr Color3B kInk{40, 40, 60};

// The anchor decides which point of the text lands on `position`: the default centres it there,
// while (0, 1) hangs it from its top-left corner, as the board's title needs.
Label* makeLabel(const std::string& text, float size, Vec2 position, Vec2 anchor = Vec2(0.5f, 0.5f))
{
    Label* label = Label::create(text, size);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setColor(kInk);
    return label;
}

// The board behind the scroll view: pictures on a grid twice as wide and twice as
// high as the view, so that every corner needs a drag.
Node* makeBoard(Size view)
{
    // A view of 300 x 200 gets a board of 660 x 440. The top 80 are kept for the title, so the
    // cells below come to 660 / 3 = 220 wide and (440 - 80) / 2 = 180 high.
    const Size size(view.width * 2.2f, view.height * 2.2f);
    Panel* board = Panel::create(size);
    board->setName("board");
    board->setBackgroundColor(Color4B(255, 248, 225, 255));

    board->addChild(makeLabel("a board larger than its view:\ndrag it every way", 20.0f,
                              Vec2(16.0f, size.height - 14.0f), Vec2(0.0f, 1.0f)));
    const std::array<const char*, 6> pictures = {"cake", "dress", "camera", "house", "star", "hand"};
    const int columns = 3;
    const float cellW = size.width / columns;
    const float cellH = (size.height - 80.0f) / 2.0f;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Remainder and whole division turn the index into column and row, and the 0.5 aims at the
        // cell's middle. Rows count down from the top while y grows upwards: on a 660 x 440 board,
        // picture 4 is column 1, row 1, at x = 220 * 1.5 = 330 and y = 440 - 80 - 180 * 1.5 = 90.
        const float x = cellW * (static_cast<float>(i % columns) + 0.5f);
        const float y = size.height - 80.0f - cellH * (static_cast<float>(i / columns) + 0.5f);
        // Tiles in two tones, so that a drag shows even where no picture is.
        Panel* tile = Panel::create(Size(cellW - 16.0f, cellH - 16.0f));
        tile->setAnchorPoint(Vec2(0.5f, 0.5f));
        tile->setPosition(x, y);
        tile->setBackgroundColor((i + i / columns) % 2 == 0 ? Color4B(255, 224, 178, 255) : Color4B(200, 230, 201, 255));
        board->addChild(tile);
        // A picture that cannot be made is skipped, but its tile and caption still appear. The
        // sprites share one name; the tag, their index in `pictures`, tells them apart.
        if (Sprite* sprite = Sprite::create(std::string("demo/") + pictures[i] + ".png")) {
            sprite->setName("board_picture");
            sprite->setTag(static_cast<int>(i));
            sprite->setPosition(x, y + 16.0f);
            board->addChild(sprite);
        }
        board->addChild(makeLabel(pictures[i], 20.0f, Vec2(x, y - cellH / 2.0f + 26.0f)));
    }
    return board;
}

ScrollView* addScrollView(Node* slot)
{
    const Size view = slot->getContentSize();
    ScrollView* scroll = ScrollView::create(view, makeBoard(view));
    scroll->setName("scroll");
    scroll->setDirection(ScrollView::Direction::Both);
    // The board's top-left corner first.
    scroll->setContentOffset(scroll->clampOffset(Vec2(0.0f, scroll->minContainerOffset().y)));
    slot->addChild(scroll);
    return scroll;
}

DemoTable* addTable(Node* slot, const DemoReport& report)
{
    // The callback takes its own copy of `report`, since it runs long after this call has
    // returned. A null table is not added, and the null goes on to addMenuBar, which accepts it.
    DemoTable* table = DemoTable::create(slot->getContentSize(), [report](ssize_t index, const std::string& item) {
        report("table cell " + std::to_string(index) + ": " + item);
    });
    if (table != nullptr) {
        slot->addChild(table);
    }
    return table;
}

// The item is only collected in `items`; it joins the tree when addMenuBar makes the menu from
// that list. Its y of 0 is the menu's own line, halfway up the bar.
MenuItemImage* addButton(std::vector<MenuItem*>& items, const char* name, const std::string& picture, float x,
                         MenuItem::Callback callback)
{
    MenuItemImage* item = MenuItemImage::create(picture, "", std::move(callback));
    item->setName(name);
    item->setPosition(x, 0.0f);
    items.push_back(item);
    return item;
}

// Next pages the table down, home brings both lists back to their start, settings
// turns the clipping of the layout's window panel off and on, and the sound buttons
// stand in for each other.
void addMenuBar(Node* bar, DemoTable* table, ScrollView* scroll, Panel* window, const DemoReport& report)
{
    const Size size = bar->getContentSize();
    LayerColor* band = LayerColor::create(Color4B(255, 255, 255, 120), size.width, size.height);
    band->setName("menu_band");
    bar->addChild(band, -1);

    RefPtr<DemoTable> heldTable(table);
    RefPtr<ScrollView> heldScroll(scroll);
    RefPtr<Panel> heldWindow(window);
    std::vector<MenuItem*> items;
    addButton(items, "menu_next", "demo/btn_next.png", 70.0f, [heldTable, report](Ref*) {
        if (heldTable) {
            heldTable->scrollPageDown();
        }
        report("menu next");
    });
    addButton(items, "menu_home", "demo/btn_home.png", 180.0f, [heldTable, heldScroll, report](Ref*) {
        if (heldTable) {
            heldTable->scrollToTop();
        }
        if (heldScroll) {
            heldScroll->setContentOffsetInDuration(
                heldScroll->clampOffset(Vec2(0.0f, heldScroll->minContainerOffset().y)), 0.3f);
        }
        report("menu home");
    });
    addButton(items, "menu_settings", "demo/btn_settings.png", 290.0f, [heldWindow, report](Ref*) {
        if (!heldWindow) {
            report("menu settings");
            return;
        }
        heldWindow->setClippingEnabled(!heldWindow->isClippingEnabled());
        report(heldWindow->isClippingEnabled() ? "menu settings: clipping on" : "menu settings: clipping off");
    });
    // Both start without a callback because each callback needs both items to exist. They share x
    // = 400, and each press hides one and shows the other, so one is visible at a time.
    MenuItemImage* soundOn = addButton(items, "menu_sound_on", "demo/btn_sound_on.png", 400.0f, nullptr);
    MenuItemImage* soundOff = addButton(items, "menu_sound_off", "demo/btn_sound_off.png", 400.0f, nullptr);
    soundOff->setVisible(false);
    // Plain pointers: both are children of one menu, so neither outlives a press of the other.
    Node* on = soundOn;
    Node* off = soundOff;
    // A counted reference here would have the item's own callback hold the item, a cycle that
    // would keep it from being freed.
    soundOn->setCallback([on, off, report](Ref*) {
        on->setVisible(false);
        off->setVisible(true);
        report("menu sound off");
    });
    soundOff->setCallback([on, off, report](Ref*) {
        off->setVisible(false);
        on->setVisible(true);
        report("menu sound on");
    });

    Menu* menu = Menu::createWithArray(items);
    menu->setName("menu");
    menu->setPosition(0.0f, size.height / 2.0f);
    bar->addChild(menu);
}

void animateHand(Sprite* hand)
{
    std::vector<std::string> frames;
    // The two closing 1s and the opening 1 of the next round show the first picture three times
    // running, a rest between taps.
    for (int frame : {1, 2, 3, 4, 1, 1}) {
        frames.push_back("demo/hand_tap" + std::to_string(frame) + ".png");
    }
    Animation* animation = Animation::create(std::move(frames), 0.15f);
    hand->runAction(RepeatForever::create(Animate::create(animation)));
}

} // namespace

void addDemoWidgets(Node* layout, const DemoReport& report)
{
    ScrollView* scroll = nullptr;
    if (Node* slot = layout->findDescendantByName("scroll_slot")) {
        scroll = addScrollView(slot);
    }
    DemoTable* table = nullptr;
    if (Node* slot = layout->findDescendantByName("table_slot")) {
        table = addTable(slot, report);
    }
    if (Node* bar = layout->findDescendantByName("menu_bar")) {
        // A missing window and one that is not a Panel both arrive as null; the settings button
        // then only reports.
        addMenuBar(bar, table, scroll, dynamic_cast<Panel*>(layout->findDescendantByName("window")), report);
    }
    if (auto* hand = dynamic_cast<Sprite*>(layout->findDescendantByName("hand"))) {
        animateHand(hand);
    }
}

void addDemoSnapshot(Node* scene, Node* layout)
{
    Node* slot = layout->findDescendantByName("snapshot_slot");
    if (slot == nullptr) {
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* picture = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (picture == nullptr) {
        return;
    }
    // Drawn before the sprite joins the slot, so the picture does not contain itself.
    picture->beginWithClear(Color4B(0, 0, 0, 255));
    picture->visit(scene);
    picture->end();

    // The sprite keeps the texture; the render texture itself may go.
    Sprite* shot = Sprite::createWithTexture(picture->getTexture());
    if (shot == nullptr) {
        return;
    }
    shot->setName("snapshot");
    const Size box = slot->getContentSize();
    const float margin = 5.0f;
    // The smaller ratio fits the whole picture inside the margins with its proportions kept. A 480
    // x 800 window in a 130 x 170 slot gives min(120 / 480, 160 / 800) = 0.2, so 96 x 160.
    shot->setScale(std::min((box.width - 2 * margin) / win.width, (box.height - 2 * margin) / win.height));
    shot->setPosition(box.width / 2.0f, box.height / 2.0f);
    slot->addChild(shot);
}

} // namespace lark::player
