// What the demo layout has no kind for, built in code into the places the layout
// keeps for it: the menu of image buttons on a colour layer ("menu_bar"), the table
// view ("table_slot"), the scroll view over a board larger than itself
// ("scroll_slot"), the frame animation of the guide hand ("hand") and the render
// texture snapshot ("snapshot_slot"). A layout without these places gets none of it.
#pragma once

#include <functional>
#include <string>

namespace lark {
class Node;
}

namespace lark::player {

// Tells the person and the log what just happened ("menu home", "table cell 4: cake").
using DemoReport = std::function<void(const std::string& event)>;

// Fills every place the layout has; events go to `report`.
void addDemoWidgets(Node* layout, const DemoReport& report);

// Draws `scene` as it stands into a picture of the window's size and shows it, scaled
// down, in the layout's "snapshot_slot". Taken once, so the picture keeps the start.
void addDemoSnapshot(Node* scene, Node* layout);

} // namespace lark::player
