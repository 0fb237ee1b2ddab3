// The title screen: the cake stand pops up, the couple slides in, the title drops and
// hops, and from 4 s the start button pulses; it leads to the map. The screen also
// hosts the publisher's small buttons (rate, more games, privacy policy, customer
// service), which take their own touches.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class HomeView : public VexoBaseView {
public:
    static constexpr const char* kBackgroundFile = "kaichang_bj.csb";
    static constexpr const char* kLayoutFile = "kaichang.csb";
    static constexpr const char* kNoticePicture = "zhuyi.png";

    // ---- the entrance, in seconds from the build -------------------------------------
    static constexpr float kCakeDelay = 1.0f;
    static constexpr float kCakeGrowTime = 0.5f; // the title's entrance follows
    static constexpr float kRoleDelay = 0.3f;
    static constexpr float kRoleSlideTime = 3.0f;
    static constexpr float kRoleElasticPeriod = 0.6f;
    static constexpr float kBoyStartOffset = 500.0f;
    // From the title's entrance on:
    static constexpr float kTitleRaise = 1000.0f;
    static constexpr float kTitleDropDelay = 1.0f;
    static constexpr float kTitleDropTime = 0.5f;
    static constexpr float kTitleSquashTime = 0.1f;
    static constexpr float kTitleRestScale = 0.8f;
    static constexpr float kTitleHopDelay = 2.0f;
    static constexpr float kTitleHopHeight = 20.0f;
    static constexpr float kTitleHopTime = 1.0f;
    static constexpr float kPulseDelay = 2.5f;
    // The start button, relative to its layout scale:
    static constexpr float kPulseTime = 0.5f;
    static constexpr float kPulseFactor = 1.1f;
    static constexpr float kPressTime = 0.1f;

    // ---- the publisher's buttons ------------------------------------------------------
    // Rate, more games and policy sit this far above their corners, clear of the
    // notice strip; rate a little right, more games a little left.
    static constexpr float kPanelRaise = 42.0f;
    static constexpr float kRateUsShift = 8.0f;
    static constexpr float kMoreGamesShift = 18.0f;
    static constexpr float kNoticeScale = 0.35f;

    static HomeView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "HomeView"; }

    // The cake stand grows in, then the title's entrance starts.
    void onAddDanGao();
    // The bride comes in from the left, the groom from the right.
    void onRoleStart();
    // The title drops in and squashes, then hops for ever; the start button's pulse
    // follows.
    void onTitleStart();
    // The start button's endless pulse.
    void Action();
    // A press of the start button: sound, sparkles, one squeeze, then the map.
    void onStart();

    // The start button's scale as the layout gives it: the rest size of every later
    // animation of the button.
    float getStartScale() const { return _startScale; }

private:
    // A node of the layout by name; null when the layout or the node is missing.
    lark::Node* findUINode(const char* name) const;
    void addPublisherButtons();

    float _startScale = 1.0f;
};

} // namespace game
