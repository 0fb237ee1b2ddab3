// The demo scene: a few named and tagged nodes to try every driver command on.
// A row of buttons "shuzi" #1..#3 and a stack of "demo_card" #1..#3 (the top one
// hidden) count taps in the log ("demo tap N on NAME#TAG"); "demo_star" (picture
// "demo_star.png") follows a drag; "demo_secret" sits under the hidden "demo_hidden";
// "demo ready" is logged 0.5 s in and "demo back" on the back key.
#pragma once

#include "engine/core/Node.h"

namespace lark::player {

class DemoScene : public Scene {
public:
    static DemoScene* create();
    bool init() override;

private:
    // Makes `node` count the taps that start and end on it.
    void addTapListener(Node* node);
    void addDragListener(Node* node);
    void addBackKeyListener();

    int _taps = 0;
};

} // namespace lark::player
