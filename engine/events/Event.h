// Events delivered by the dispatcher: touches and keys.
#pragma once

#include <vector>

namespace lark {

class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    // Listeners after the current one do not get the event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    bool _stopped = false;
};

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    explicit EventTouch(EventCode code) : Event(Type::Touch), _code(code) {}
    EventCode getEventCode() const { return _code; }

private:
    EventCode _code;
};

enum class KeyCode : int {
    None = 0,
    Back = 6, // the Android back key; Escape maps onto it
    Escape = 6,
    Backspace = 7,
    Enter = 35,
    Space = 59,
    Menu = 15,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

} // namespace lark
