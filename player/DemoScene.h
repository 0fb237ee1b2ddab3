// The demo scene: the demo layout "demo/demo.csb" of the asset pack with its timeline
// looping and its widget places filled (DemoWidgets.h), made touchable so that every
// driver command can be tried on it. Without the layout the scene stays empty.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace lark {
class ParticleSystem;
}

namespace lark::player {

// Every node of the layout counts the taps that start and end on it ("demo tap N on
// NAME#TAG", the topmost shown node under the finger takes the touch); sprites also
// follow a drag ("demo drop NAME#TAG at X Y"). A tapped star fires the layout's
// particle burst from where it stands ("demo burst at star#TAG"; "demo burst over: N
// particles at most" once the last one has died). What the person did last shows on
// the "status" label. "demo ready" is logged 0.5 s in and "demo back" on the back key.
class DemoScene : public Scene {
public:
    static constexpr const char* kLayoutFile = "demo/demo.csb";

    static DemoScene* create();
    bool init() override;
    void update(float dt) override;

private:
    void addTouchListener(Node* node);
    void addBackKeyListener();
    // Logs "demo EVENT" and shows the event on the status label.
    void report(const std::string& event);
    void burstAt(Node* star);

    int _taps = 0;
    RefPtr<Node> _status;
    RefPtr<ParticleSystem> _particles;
    // A burst is under way; the most particles alive at once so far.
    bool _burstRunning = false;
    std::size_t _burstPeak = 0;
};

} // namespace lark::player
