// The privacy-policy text panel, above everything on the root scene.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/SUIView.h"

namespace game {

class YinSiZhengCeKuangView : public SUIView {
public:
    static YinSiZhengCeKuangView* create();
    void onRun() override;
    const char* getTypeName() const override { return "YinSiZhengCeKuangView"; }

private:
    lark::Node* _closeBar = nullptr;
};

} // namespace game
