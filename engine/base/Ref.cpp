// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace lark {

void detail::dropWeakBlock(WeakBlock* block)
{
    if (--block->weakCount == 0 && !block->objectHolds) {
        delete block;
    }
}

Ref::~Ref()
{
    // Also reached by a plain delete (a failed init) that never went through release().
    markDead();
    if (_weakBlock != nullptr) {
        // Weak references dropped during the destructors left the block to us.
        _weakBlock->objectHolds = false;
        if (_weakBlock->weakCount == 0) {
            delete _weakBlock;
        }
    }
}

detail::WeakBlock* Ref::getWeakBlock()
{
    if (_weakBlock == nullptr) {
        _weakBlock = new detail::WeakBlock();
        _weakBlock->alive = _referenceCount > 0; // a first weak reference to a dying object
    }
    return _weakBlock;
}

void Ref::markDead()
{
    if (_weakBlock != nullptr) {
        _weakBlock->alive = false;
    }
}

void Ref::retain()
{
    LARK_ASSERT(_referenceCount > 0, "retain of a dead object");
    ++_referenceCount;
}

void Ref::release()
{
    LARK_ASSERT(_referenceCount > 0, "release of a dead object");
    if (--_referenceCount == 0) {
        // Weak references read as gone before any destructor runs: a child freed by
        // its dying parent must not find the parent through one.
        markDead();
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
