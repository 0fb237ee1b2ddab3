// The base of every scene that shows the bride or the cake: one operation per item
// category puts the item number stored in VexoData onto its node of the layout, a
// list icon's choice flies in first and lands as the item, and the made-up face is
// photographed on leaving make-up and pasted onto the bride later. It keeps no state
// of its own: the numbers and the photograph live in VexoData.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "game/interaction/VexoDropView.h"

namespace lark {
class Node;
} // namespace lark

namespace game {

class SaveFaceView : public VexoDropView {
public:
    static constexpr float kFlightSeconds = 0.6f;
    static constexpr float kHalfTurnSeconds = 0.15f;
    static constexpr int kTurns = 2;

    // ---- category operations, after the slots of VexoDropView ---------------------------
    // Each takes (isEffect, icon, point). With an icon the choice comes from a list
    // icon: only the fly-in starts, from the world point `point`, and the item is put
    // on when it lands. Without one the stored number is put on at once; with
    // isEffect the target sparkles after it. A number below 1 leaves the target empty,
    // without a sparkle. The scenes store the number before they call.
    virtual void addMakeUpYanJing(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpTouFa(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpTouShi(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpTouSha(bool isEffect, lark::Node* icon, lark::Vec2 point);
    // A dress takes off the top and the skirt; a top or a skirt takes off the dress
    // and puts on skirt 1 or top 1 with it, so a dress is never worn with either.
    virtual void addDressUpYiFu(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpShangYi(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpXiaYi(bool isEffect, lark::Node* icon, lark::Vec2 point);
    // The stored top and skirt, when no dress is worn; nothing with a dress on. For
    // the scenes that rebuild the bride: her dress alone does not bring them back.
    void addDressUpTopAndSkirt();
    // The bride as the stored choices dress her, without sparkles: veil, hair, head
    // ornament, necklace, shoes, earrings, bouquet, dress, then top and skirt.
    void addDressedBride();
    virtual void addDressUpXieZi(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpXiangLian(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpErHuan(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDressUpShouChi(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addDaGao(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addNaiYou(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addZhuangShi(bool isEffect, lark::Node* icon, lark::Vec2 point);
    virtual void addHua(bool isEffect, lark::Node* icon, lark::Vec2 point);

    // ---- face photograph ---------------------------------------------------------------
    // Photographs the UI node's "face" alone into a window-sized render texture that
    // replaces VexoData's photograph; called when the make-up scene is left.
    virtual void onSaveFace();
    // Pastes VexoData's photograph into "girl" → "face", fitted to its content size.
    virtual void addSaveFace();

    // The fly-in: a sprite of the icon's picture (the icon's own when it is a sprite,
    // else that of its item sprite "icon", as list cells lay it out) on the effect
    // layer at the small scale spins twice while it flies for 0.6 s from `point` to
    // `target`, then the category of `categoryKey` is put on with its sparkle and the
    // sprite goes. An unknown key puts on nothing; so does a view gone before the
    // landing.
    void addListIcon(lark::Node* target, lark::Node* icon, lark::Vec2 point, const std::string& categoryKey);

    const char* getTypeName() const override { return "SaveFaceView"; }

protected:
    SaveFaceView() = default;
};

} // namespace game
