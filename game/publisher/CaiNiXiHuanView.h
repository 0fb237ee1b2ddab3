// The "you may also like" panel the show scene brings up a second after it starts.
// For now an empty view: it shows nothing and takes no touch.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class CaiNiXiHuanView : public VexoBaseView {
public:
    static CaiNiXiHuanView* create();
    const char* getTypeName() const override { return "CaiNiXiHuanView"; }
};

} // namespace game
