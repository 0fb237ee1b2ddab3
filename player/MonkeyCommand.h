// `monkey N [SEED [FILE]]`: a soak of N seeded random events (taps anywhere and on
// shown nodes, drags, long presses, the back key, a trip to the background, the Java
// side's five callbacks) with short waits between them. Every event is an ordinary
// driver line run through the driver itself, so the events of a run can be written to
// FILE as a script that plays them again. The monkey keeps the app alive: it closes
// the panels named in its rules instead of tapping at random on them, and never puts
// a finger down or lifts it on the nodes it is told to avoid (a button that ends the
// app). A run that ends the app anyway cannot act. Prints one line of JSON: the events
// by kind, the scenes seen and the final scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace lark {
class Node;
}

namespace lark::player {

class Driver;

struct MonkeyPanel {
    std::string panel; // node name of the panel, a child of the running scene
    std::string close; // its close button, somewhere below it
};

struct MonkeyRules {
    // The app's current scene number, or null when it has none (the engine's demo).
    std::function<int()> sceneNumber;
    // Shown nodes of these names are never touched down or lifted on.
    std::vector<std::string> avoid;
    // While one of these is up it is closed through its close button.
    std::vector<MonkeyPanel> panels;
};

// The seeded choice of events, apart from the driver so that it can be tested on a
// tree of its own. One event is one or more script lines.
class MonkeyPlanner {
public:
    enum Kind { kTap, kNodeTap, kDrag, kLongPress, kBack, kBackground, kJava, kClosePanel, kKindCount };
    static const char* kindName(int kind);

    MonkeyPlanner(std::uint32_t seed, Size world, MonkeyRules rules);

    struct Event {
        int kind = kTap;
        std::vector<std::string> lines;
    };
    // The next event for the running scene `root` (may be null).
    Event next(Node* root);

    // A point of the window that lies on none of the avoided nodes' boxes, or none
    // after a few tries (the avoided nodes cover the window).
    bool pickFreePoint(const std::vector<Rect>& avoided, Vec2& out);

private:
    std::uint32_t draw();           // the next raw number of the generator
    int below(int n);               // 0 .. n-1
    Vec2 anywhere();
    static bool inside(const std::vector<Rect>& boxes, Vec2 at);

    std::uint64_t _state;
    Size _world;
    MonkeyRules _rules;
};

void registerMonkeyCommand(Driver& driver, MonkeyRules rules);

} // namespace lark::player
