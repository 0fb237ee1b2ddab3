// What every promotion panel does with the app catalogue: fill an icon slot with an
// entry (visible, white, its name on the label and as the node's name, the icon
// picture stretched over the slot), keep the slots whose picture has not come yet
// and fill them when it has, wait for the catalogue while it is incomplete, pick
// entries at random from a pool, open a tapped entry's link, and slide a panel in
// from the left and out to the right.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/publisher/AppManager.h"

namespace lark {
class Image;
class Node;
} // namespace lark

namespace game {

// One of AppManager's lists.
using AppList = std::vector<APP_TYPE> AppManager::*;

// A slot filled before its entry's picture had come. The entry is reached through
// its list and position, so that the picture the catalogue attaches later is seen;
// lists only ever grow.
struct APP_AUTO_TYPE {
    lark::Node* slot = nullptr; // in the panel's own tree, which keeps it
    AppList list = nullptr;
    std::size_t index = 0;

    // Null when the list does not reach the position.
    const APP_TYPE* getEntry() const;
};

class AppIconSlots {
public:
    // The pending slots are looked at again this long after a look that left some.
    static constexpr float kAutoIconDelay = 0.5f;
    // The catalogue wait's step.
    static constexpr float kWaitInterval = 0.1f;
    // The opening and closing slides.
    static constexpr float kSlideTime = 0.5f;
    // The child label of a slot that shows the entry's name.
    static constexpr const char* kNameLabel = "name";

    // Fills `slot` with entry `index` of `list` (nothing without a slot or an entry):
    // visible, white, named after the entry, its label showing the name; the icon
    // now when the entry has its picture, else the slot waits in the pending list.
    void addIcon(lark::Node* slot, AppList list, std::size_t index);
    // Gives every pending slot whose picture has come its icon; while some still
    // wait, looks again on `panel` kAutoIconDelay later.
    void addAutoIcon(lark::Node* panel);
    const std::vector<APP_AUTO_TYPE>& getPending() const { return _pending; }

    // The icon sprite, at depth -1 under the slot, centred and stretched so that it
    // covers the slot's content size.
    static void putIcon(lark::Node* slot, const lark::Image* picture);

    // All four lists have entries.
    static bool isCatalogueComplete();
    // One request for each list still unloaded: exit, new, popular, activity.
    static void askMissingLists();
    // Runs `step` on `panel` every kWaitInterval, for ever, as the action `tag`.
    static void startCatalogueWait(lark::Node* panel, int tag, std::function<void()> step);
    // One step of that wait: while the catalogue is incomplete, asks for the missing
    // lists and answers false; once complete, records it, stops the wait on `panel`
    // and answers true.
    static bool catalogueWaitStep(lark::Node* panel, int tag);

    // The first entry of `list` named `name`: its link goes to the Java side. False
    // (nothing done) when no entry has that name.
    static bool openApp(AppList list, const std::string& name);

    // The positions 0 … size − 1 of `list`.
    static std::vector<int> makePool(AppList list);
    // A random position taken out of the pool (rand() mod its size); -1 when empty.
    static int takeFromPool(std::vector<int>& pool);
    // Every child of `slots` in turn gets a random entry of `list` from the pool until
    // the pool is used up; the remaining slots stay hidden.
    void fillAtRandom(lark::Node* slots, AppList list, std::vector<int>& pool);

    // From x = -(window width) to (0, 0), with back-out easing.
    static void slideIn(lark::Node* panel);
    // To (window width, 0) with back-in easing, then `beforeRemoval` (when set), then
    // the panel leaves its parent.
    static void slideOut(lark::Node* panel, std::function<void()> beforeRemoval = {});

private:
    std::vector<APP_AUTO_TYPE> _pending;
};

} // namespace game
