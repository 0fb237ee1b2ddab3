// The demo's table view: a dozen cells, each a picture and its name on a striped
// background, lit while a finger is on them. The table is its own data source and
// delegate, so both live exactly as long as it does; a tap goes to the owner's
// callback with the cell's index and picture name.
#pragma once

#include <functional>
#include <string>

#include "engine/widgets/TableView.h"

namespace lark::player {

class DemoTable : public TableView, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr ssize_t kCellCount = 12;
    static constexpr float kCellHeight = 68.0f;

    using TapCallback = std::function<void(ssize_t index, const std::string& item)>;

    static DemoTable* create(Size viewSize, TapCallback onTap);
    bool initWithCallback(Size viewSize, TapCallback onTap);

    // What cell `index` shows, e.g. "cake".
    static const std::string& itemName(ssize_t index);

    // Scrolls one view height further down the list, stopping at its end / back to its top.
    void scrollPageDown();
    void scrollToTop();

    Size tableCellSizeForIndex(TableView* table, ssize_t idx) override;
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(TableView* table) override;

    void tableCellTouched(TableView* table, TableViewCell* cell) override;
    void tableCellHighlight(TableView* table, TableViewCell* cell) override;
    void tableCellUnhighlight(TableView* table, TableViewCell* cell) override;

private:
    TapCallback _onTap;
};

} // namespace lark::player
