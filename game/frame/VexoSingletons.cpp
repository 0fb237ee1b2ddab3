// The record of the singletons made, in creation order.
#include "game/frame/VexoSingletons.h"

#include <algorithm>

namespace game {

namespace {

struct Entry {
    std::string name;
    VexoSingletons::Destroy destroy;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> made;
    return made;
}

} // namespace

void VexoSingletons::add(const char* name, Destroy destroy)
{
    if (destroy == nullptr) {
        return;
    }
    std::vector<Entry>& made = entries();
    const bool known =
        std::any_of(made.begin(), made.end(), [destroy](const Entry& e) { return e.destroy == destroy; });
    if (!known) {
        made.push_back({name != nullptr ? name : "", destroy});
    }
}

void VexoSingletons::destroyAll()
{
    std::vector<Entry>& made = entries();
    while (!made.empty()) {
        // Off the record before it runs: what it makes on the way is recorded again.
        const Destroy destroy = made.back().destroy;
        made.pop_back();
        destroy();
    }
}

std::vector<std::string> VexoSingletons::getNames()
{
    std::vector<std::string> names;
    for (const Entry& e : entries()) {
        names.push_back(e.name);
    }
    return names;
}

} // namespace game
