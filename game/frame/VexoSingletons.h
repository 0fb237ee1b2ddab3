// The one owner of the game's singletons. A getInstance() that makes its instance
// hands its destroyInstance here at once; the reset between runs destroys every
// instance made since the last reset, the last made first, so that nothing goes
// before what was built on it, and a new singleton is in the reset by being made.
// The composition root's wiring (process-wide slots the frame calls) is recorded
// the same way, so that a reset leaves nothing wired.
#pragma once

#include <string>
#include <vector>

namespace game {

class VexoSingletons {
public:
    using Destroy = void (*)();

    // Records an instance made now, with the function that destroys it. One already
    // recorded keeps its place: it was made first then.
    static void add(const char* name, Destroy destroy);
    // Destroys every recorded instance, the last made first. One made while another is
    // destroyed (a view that reaches a manager as it leaves) is recorded anew and goes
    // too; nothing is left recorded at the end.
    static void destroyAll();
    // The names of the recorded instances, in the order they were made.
    static std::vector<std::string> getNames();
};

} // namespace game
