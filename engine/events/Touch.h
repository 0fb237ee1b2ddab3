// One finger (or the mouse) on the screen, in world points.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace lark {

// Keeps three points of one touch: where it began, where it was and where it is. The delta spans
// only the latest move, so it is zero until moveTo is first called.
class Touch : public Ref {
public:
    explicit Touch(int id, Vec2 location) : _id(id), _start(location), _previous(location), _location(location) {}

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    void moveTo(Vec2 location)
    {
        // The old location must be saved before it is overwritten, or the delta would come out
        // zero.
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _start;
    Vec2 _previous;
    Vec2 _location;
};

} // namespace lark
