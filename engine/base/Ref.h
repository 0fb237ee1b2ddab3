// Reference counting for every engine object: a parent holds its children, the
// autorelease pool holds new objects until the end of the frame; weak references
// that read as gone once their object dies. Not thread-safe: engine objects live on
// the main thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace lark {

template <typename T>
class WeakPtr;

namespace detail {
// Shared by an object and its weak references, and outliving the object while any
// weak reference remains.
struct WeakBlock {
    std::uint32_t weakCount = 0;
    bool alive = true;       // false from the moment the object starts to die
    bool objectHolds = true; // until the object's last destructor is over
};
// One weak reference lets go; the last one after the object is gone frees the block.
void dropWeakBlock(WeakBlock* block);
} // namespace detail

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Take one reference.
    void retain();
    // Drop the reference; the object is deleted when the last one goes.
    void release();
    // Hand the object to the pool: it is released when the current frame ends.
    Ref* autorelease();

    std::uint32_t getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    template <typename T>
    friend class WeakPtr;
    // Made on the first weak reference.
    detail::WeakBlock* getWeakBlock();
    void markDead();

    std::uint32_t _referenceCount = 1;
    detail::WeakBlock* _weakBlock = nullptr;
};

// Objects made by create() factories sit here until drain() at the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Owning handle for engine code and tests: retains on copy, releases on destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) { if (_object) _object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ~RefPtr() { if (_object) _object->release(); }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(_object, other._object);
        return *this;
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(_object, other._object); }

private:
    T* _object = nullptr;
};

// A reference that does not keep its object alive: it reads as null from the moment
// the object starts to die (its last release), so a callback that finds it set may
// use it; lock() holds the object for the length of a call that might free it.
template <typename T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* object)
        : _object(object), _block(object != nullptr ? static_cast<Ref*>(object)->getWeakBlock() : nullptr)
    {
        acquire();
    }
    WeakPtr(const WeakPtr& other) : _object(other._object), _block(other._block) { acquire(); }
    WeakPtr(WeakPtr&& other) noexcept
        : _object(std::exchange(other._object, nullptr)), _block(std::exchange(other._block, nullptr))
    {
    }
    ~WeakPtr() { drop(); }

    WeakPtr& operator=(WeakPtr other) noexcept
    {
        swap(other);
        return *this;
    }

    T* get() const { return _block != nullptr && _block->alive ? _object : nullptr; }
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    explicit operator bool() const { return get() != nullptr; }
    // Set once and since freed (a never-set reference is not expired).
    bool expired() const { return _block != nullptr && !_block->alive; }
    void reset() { WeakPtr().swap(*this); }
    void swap(WeakPtr& other) noexcept
    {
        std::swap(_object, other._object);
        std::swap(_block, other._block);
    }

private:
    void acquire()
    {
        if (_block != nullptr) {
            ++_block->weakCount;
        }
    }
    void drop()
    {
        if (_block != nullptr) {
            detail::dropWeakBlock(_block);
        }
    }

    T* _object = nullptr;
    detail::WeakBlock* _block = nullptr;
};

// A pointer to an interface (a delegate, a data source) that may be implemented by
// an engine object: when it is, the pointer reads as null once that object dies.
// Any other implementer is its owner's to clear before it goes.
template <typename I>
class WeakInterfacePtr {
public:
    WeakInterfacePtr() = default;
    WeakInterfacePtr(I* pointer) : _pointer(pointer), _object(dynamic_cast<Ref*>(pointer)) {}

    I* get() const { return _object.expired() ? nullptr : _pointer; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* _pointer = nullptr;
    WeakPtr<Ref> _object; // unset when the implementer is no Ref
};

// `function` made to run only while `guard` lives, holding it for the call: for a
// callback (a CallFunc on one node's action, a timer) that acts on another object,
// which may be freed first. A null guard never runs it.
template <typename F>
auto whileAlive(Ref* guard, F function)
{
    return [guard = WeakPtr<Ref>(guard), function = std::move(function)](auto&&... args) mutable {
        if (RefPtr<Ref> held = guard.lock()) {
            function(std::forward<decltype(args)>(args)...);
        }
    };
}

// create() factories: construct, init, autorelease; a failed init yields null.
template <typename T, typename... Args>
T* createAndInit(Args&&... args)
{
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace lark
