// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace lark {

Ref::~Ref() = default;

void Ref::retain()
{
    LARK_ASSERT(_referenceCount > 0, "retain of a dead object");
    ++_referenceCount;
}

void Ref::release()
{
    LARK_ASSERT(_referenceCount > 0, "release of a dead object");
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object)
{
    _objects.push_back(object);
}

void AutoreleasePool::drain()
{
    // Releasing can run destructors that autorelease new objects: take the list first.
    std::vector<Ref*> objects;
    objects.swap(_objects);
    for (Ref* object : objects) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace lark
