// Reference counting for every engine object: a parent holds its children, the
// autorelease pool holds new objects until the end of the frame. Not thread-safe:
// engine objects live on the main thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace lark {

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
    std::uint32_t _referenceCount = 1;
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
