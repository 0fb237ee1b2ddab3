// The rows of the scene table, one per scene number.
#include "game/frame/VexoSceneTable.h"

#include <algorithm>
#include <utility>

namespace game {

void VexoSceneTable::add(VexoSceneRow row)
{
    // Replacing in place keeps one row per scene number, so find() never has to choose between
    // duplicates.
    auto same =
        std::find_if(_rows.begin(), _rows.end(), [&row](const VexoSceneRow& r) { return r.scene == row.scene; });
    if (same != _rows.end()) {
        *same = std::move(row);
    } else {
        _rows.push_back(std::move(row));
    }
}

const VexoSceneRow* VexoSceneTable::find(CURRENTSCENE scene) const
{
    auto it = std::find_if(_rows.begin(), _rows.end(), [scene](const VexoSceneRow& r) { return r.scene == scene; });
    // Points into the vector: a later add() may move or overwrite the row, so don't keep the
    // pointer across one.
    return it != _rows.end() ? &*it : nullptr;
}

} // namespace game
