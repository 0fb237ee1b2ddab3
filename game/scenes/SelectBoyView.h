// The groom selection scene. The button bar's next button reaches it through
// SelectBoyViewInstance and SclectBoylAction.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class SelectBoyView : public VexoBaseView {
public:
    // The live view, set in onRun and cleared when it dies.
    static SelectBoyView* SelectBoyViewInstance;

    static SelectBoyView* create();
    ~SelectBoyView() override;
    void onRun() override;
    // The exit after "next": the chosen groom to the centre, the other off the stage.
    void SclectBoylAction();
    const char* getTypeName() const override { return "SelectBoyView"; }
};

} // namespace game
