// Timed changes of how a node looks: opacity, colour and blinking. Values are
// rounded to the nearest step and held inside 0..255 when an ease overshoots.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace lark {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo* clone() const override;

protected:
    std::uint8_t _to = 255;
    std::uint8_t _from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintTo* clone() const override;

private:
    Color3B _to;
    Color3B _from;
};

// Toggles visibility `times` times over the duration; the node ends as visible as
// it was at the start, also when stopped early.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Blink* clone() const override;

private:
    int _times = 1;
    bool _originalVisible = true;
};

} // namespace lark
