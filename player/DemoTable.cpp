// Cells of the demo table: made once, refilled when a recycled one comes back.
#include "player/DemoTable.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/nodes/Label.h"
#include "engine/nodes/Panel.h"
#include "engine/nodes/Sprite.h"

namespace lark::player {

namespace {

// The order fixes what each row shows, and the names double as picture file names, such as
// "demo/star.png" in fillCell.
const std::array<std::string, 6> kItems = {"star", "house", "cake", "dress", "camera", "hand"};

constexpr float kPictureBox = 54.0f;
constexpr Color4B kStripeEven{255, 255, 255, 230};
constexpr Color4B kStripeOdd{226, 240, 252, 230};
constexpr Color4B kLit{255, 224, 138, 255};

Color4B stripeOf(ssize_t index)
{
    return index % 2 == 0 ? kStripeEven : kStripeOdd;
}

// A recycled cell keeps its children; only what they show changes.
void fillCell(TableViewCell* cell, ssize_t index, float width)
{
    // The touch callbacks read this index back from the cell, so a recycled cell must get its new
    // one here.
    cell->setIdx(index);
    cell->setTag(static_cast<int>(index));
    cell->setContentSize(Size(width, DemoTable::kCellHeight));
    auto* background = cell->getChildByName<Panel>("cell_bg");
    // Two points shorter than the cell, which keeps neighbouring stripes apart.
    background->setContentSize(Size(width, DemoTable::kCellHeight - 2.0f));
    background->setBackgroundColor(stripeOf(index));

    const std::string& item = DemoTable::itemName(index);
    auto* picture = cell->getChildByName<Sprite>("cell_picture");
    if (picture->setTexture("demo/" + item + ".png")) {
        const Size size = picture->getContentSize();
        // The smaller ratio fits the whole picture in the box with its proportions kept: 108 by 54
        // gives min(0.5, 1) = 0.5, so 54 by 27. If the texture can't be set, the scale stays as it
        // was.
        picture->setScale(std::min(kPictureBox / size.width, kPictureBox / size.height));
    }
    cell->getChildByName<Label>("cell_number")->setString(std::to_string(index));
    cell->getChildByName<Label>("cell_label")->setString(item);
}

// Builds the fixed parts only. fillCell finds them by the names given here and uses them without a
// null check, so a name must change in both places.
TableViewCell* makeCell()
{
    TableViewCell* cell = TableViewCell::create();
    cell->setName("cell");
    Panel* background = Panel::create();
    background->setName("cell_bg");
    background->setPosition(0.0f, 1.0f);
    cell->addChild(background, -1);

    Sprite* picture = Sprite::create();
    picture->setName("cell_picture");
    // Centre of the picture box: 14 + 27 = 41, so the box spans x 14 to 68, left of the number and
    // name.
    picture->setPosition(14.0f + kPictureBox / 2.0f, DemoTable::kCellHeight / 2.0f);
    cell->addChild(picture);

    // The numbers end at one edge and the names start at another, whatever their widths.
    Label* number = Label::create("", 24.0f, TextAlignment::Right);
    number->setName("cell_number");
    number->setAnchorPoint(Vec2(1.0f, 0.5f));
    number->setPosition(116.0f, DemoTable::kCellHeight / 2.0f);
    number->setColor(Color3B(110, 110, 130));
    cell->addChild(number);

    Label* label = Label::create("", 24.0f);
    label->setName("cell_label");
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(134.0f, DemoTable::kCellHeight / 2.0f);
    label->setColor(Color3B(40, 40, 60));
    cell->addChild(label);
    return cell;
}

} // namespace

DemoTable* DemoTable::create(Size viewSize, TapCallback onTap)
{
    auto* table = new DemoTable();
    // Until autorelease the table belongs to this function, so a failed init deletes it here and
    // the caller gets null.
    if (!table->initWithCallback(viewSize, std::move(onTap))) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

bool DemoTable::initWithCallback(Size viewSize, TapCallback onTap)
{
    _onTap = std::move(onTap);
    // The cells are asked for during the first layout, so the table is its own
    // source before it is laid out.
    if (!initWithViewSize(this, viewSize)) {
        return false;
    }
    setDelegate(this);
    setName("table");
    return true;
}

const std::string& DemoTable::itemName(ssize_t index)
{
    // Wraps round the six names: index 7 gives 7 % 6 = 1, "house". The index must not be negative,
    // as the cast would turn it into a huge number.
    return kItems[static_cast<std::size_t>(index) % kItems.size()];
}

void DemoTable::scrollPageDown()
{
    Vec2 offset = getContentOffset();
    // The top of the list is the minimum offset, so going down raises y. Clamping before the
    // animation makes the last step shorter instead of overshooting.
    offset.y += getViewSize().height;
    setContentOffsetInDuration(clampOffset(offset), 0.3f);
}

void DemoTable::scrollToTop()
{
    setContentOffsetInDuration(minContainerOffset(), 0.3f);
}

Size DemoTable::tableCellSizeForIndex(TableView*, ssize_t)
{
    return Size(getViewSize().width, kCellHeight);
}

TableViewCell* DemoTable::tableCellAtIndex(TableView* table, ssize_t idx)
{
    TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = makeCell();
    }
    // New and recycled cells both pass through here, which also clears a highlight left from
    // earlier use.
    fillCell(cell, idx, getViewSize().width);
    return cell;
}

ssize_t DemoTable::numberOfCellsInTableView(TableView*)
{
    return kCellCount;
}

void DemoTable::tableCellTouched(TableView*, TableViewCell* cell)
{
    // An empty callback is allowed, and taps then do nothing.
    if (_onTap) {
        _onTap(cell->getIdx(), itemName(cell->getIdx()));
    }
}

void DemoTable::tableCellHighlight(TableView*, TableViewCell* cell)
{
    cell->getChildByName<Panel>("cell_bg")->setBackgroundColor(kLit);
}

void DemoTable::tableCellUnhighlight(TableView*, TableViewCell* cell)
{
    // The stripe is worked out again from the index, so no colour has to be saved when the cell
    // lights up.
    cell->getChildByName<Panel>("cell_bg")->setBackgroundColor(stripeOf(cell->getIdx()));
}

} // namespace lark::player
