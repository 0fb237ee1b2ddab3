// The demo scene: the demo layout "demo/demo.csb" of the asset pack with its timeline
// looping, made touchable so that every driver command can be tried on it. Every
// node of the layout counts the taps that start and end on it ("demo tap N on
// NAME#TAG", the topmost shown node under the finger takes the touch); sprites also
// follow a drag ("demo drop NAME#TAG at X Y"). "demo ready" is logged 0.5 s in and
// "demo back" on the back key. Without the layout the scene stays empty.
#pragma once

#include "engine/core/Node.h"

namespace lark::player {

class DemoScene : public Scene {
public:
    static constexpr const char* kLayoutFile = "demo/demo.csb";

    static DemoScene* create();
    bool init() override;

private:
    void addTouchListener(Node* node);
    void addBackKeyListener();

    int _taps = 0;
};

} // namespace lark::player
