// The scrolling strip of item icons at the side of the dress-up, make-up and cake
// scenes: a table view in the layout's "quyu" area filled with the list's icons, taps
// and (where allowed) drags of an icon out of the strip, the grey pulse of the chosen
// icon, and the panel's slide in and out. Which icons a category has, and what
// choosing one does, is each scene's list and icon class's.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/widgets/TableView.h"
#include "game/interaction/VexoDropView.h"

namespace game {

class VexoListIconView;

// How a list scrolls and how an icon is dragged out of it.
enum LIST_DIRECTION : std::int32_t {
    LIST_VERTICAL = 1,   // scrolls up and down; drag out sideways, to either side
    LIST_HORIZONTAL = 2, // scrolls sideways; drag out upwards
    // Any other value: a horizontal list without drag-out.
};

class VexoListView : public VexoDropView, public lark::TableViewDataSource, public lark::TableViewDelegate {
public:
    // After the effect layer (a drag copy's guard), before every view.
    static constexpr int kTouchPriority = -1;
    // A finger that has come this far (points) in the drag-out direction, and further,
    // takes the icon out of the list.
    static constexpr float kDragOutDistance = 60.0f;
    // Cells are at least this long along the list, whatever their icon's size.
    static constexpr float kMinCellLength = 100.0f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSlideOutDelay = 0.1f;
    static constexpr float kRunBackSeconds = 0.5f;
    static constexpr const char* kAreaName = "quyu";
    static constexpr const char* kBgName = "bg";

    ~VexoListView() override;

    void onEnter() override;
    void onExit() override;

    // ---- virtual slots, after those of VexoDropView -----------------------------------
    // The selected icon leaves the list: it hides and a copy of its picture follows the
    // finger.
    virtual void onDropListBegan(lark::Touch* touch);
    virtual void onDropListMoved(lark::Touch* touch);
    // The dragged icon is released: it becomes the chosen one and its onClick runs while
    // the (hidden) copy still stands where it was let go; then the copy flies back.
    virtual void onDropListEnded(lark::Touch* touch);
    void scrollViewDidScroll(lark::ScrollView* view) override;
    void scrollViewDidZoom(lark::ScrollView* view) override;
    lark::Size tableCellSizeForIndex(lark::TableView* table, ssize_t idx) override;
    lark::TableViewCell* tableCellAtIndex(lark::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(lark::TableView* table) override;
    void tableCellTouched(lark::TableView* table, lark::TableViewCell* cell) override;
    virtual bool getIsDroped() const { return _isDroped; }
    virtual void setIsDroped(bool isDroped) { _isDroped = isDroped; }

    // Replaces the table and the icons. The caller has taken one reference on each
    // icon, which the list now holds (and drops when the icons are replaced or the list
    // goes). Needs the UI node with its "quyu" area.
    void addIconView(const std::vector<VexoListIconView*>* icons, LIST_DIRECTION direction);
    // Slides the panel back to where it entered the stage, or out: down by the height of
    // the UI node's "bg" (horizontal lists), left (`side` 1) or right (any other side)
    // by its width (vertical lists), hiding the view when it is out. Nothing without a
    // table.
    void onListVisible(bool visible, int side);
    // Reloads the table and lets the strip run from its end back to its first cell.
    void onRunEndSlideStart();
    // The cell of icon `index`: the area's breadth across the list, the icon's length
    // along it but at least kMinCellLength.
    lark::Size getIconSize(ssize_t index) const;

    lark::TableView* getTableView() const { return _tableView.get(); }
    const std::vector<lark::RefPtr<VexoListIconView>>& getIcons() const { return _icons; }
    LIST_DIRECTION getDirection() const { return _direction; }

    const char* getTypeName() const override { return "VexoListView"; }

protected:
    VexoListView() = default;

    // The list's own touch handling, heard through its fixed-priority listener. The
    // view's four touch handlers stay free for a subclass's scene-graph touches.
    bool onListTouchBegan(lark::Touch* touch, lark::Event* event);
    void onListTouchMoved(lark::Touch* touch, lark::Event* event);
    void onListTouchEnded(lark::Touch* touch, lark::Event* event);
    void onListTouchCancelled(lark::Touch* touch, lark::Event* event);

private:
    bool isVertical() const { return _direction == LIST_VERTICAL; }
    bool isDragOut(lark::Vec2 moved) const;
    lark::Node* getArea() const;
    VexoListIconView* iconAt(ssize_t index) const;
    // Makes `chosen` the grey, pulsing icon and every other one plain.
    void showChosen(VexoListIconView* chosen);

    // A child of the area, so the scene graph's; a rebuild or a scene switch frees it.
    lark::WeakPtr<lark::TableView> _tableView;
    std::vector<lark::RefPtr<VexoListIconView>> _icons;
    lark::Vec2 _homePosition;
    lark::Vec2 _touchStart;
    bool _dragging = false;
    LIST_DIRECTION _direction = LIST_HORIZONTAL;
    // The icon under the current touch, and the one last chosen (shown grey and
    // pulsing). Both may belong to icons a rebuild has let go.
    lark::WeakPtr<VexoListIconView> _selectedIcon;
    lark::WeakPtr<VexoListIconView> _chosenIcon;
    bool _isDroped = false;
    lark::RefPtr<lark::EventListenerTouchOneByOne> _listListener;
};

} // namespace game
