// The base of every view the player drags something in: the drop node is hidden in
// place while a floating copy ("drop_view", on the effect layer) follows the finger,
// then flies back for 0.3 s and goes. What a drop means is the subclass's business.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h" // complete for the inline WeakPtr<Sprite> setter
#include "game/frame/VexoBaseView.h"

namespace lark {
class Touch;
} // namespace lark

namespace game {

// What becomes of the drop node once its copy has flown back.
enum DROP_NODE_VISIBLE : std::int32_t {
    DROP_NODE_SHOW = 0, // the node and its "yingzi" shadows are shown
    DROP_NODE_HIDE = 1, // the node stays hidden; shadows are left as they are
};

class VexoDropView : public VexoBaseView {
public:
    static constexpr int kDropViewDepth = 100;
    static constexpr float kReturnSeconds = 0.3f;
    static constexpr const char* kShadowName = "yingzi";

    ~VexoDropView() override;

    // ---- virtual slots, after those of VexoBaseView ------------------------------------
    // Called by onDropEnd; by default the copy flies back and the node shows again.
    virtual void onDropEndCallBack(lark::Touch* touch);
    virtual lark::Node* getDropNode() const { return _dropNode.get(); }
    virtual void setDropNode(lark::Node* node) { _dropNode = node; }
    virtual lark::Sprite* getDropingView() const { return _dropingView.get(); }
    virtual void setDropingView(lark::Sprite* sprite) { _dropingView = sprite; }

    // Starts a drag of the drop node: `file` is the copy's picture, or empty for the
    // drop node's own texture (it must then be a sprite); `isVisible` whether the node
    // stays visible in place.
    void onDropBegin(lark::Touch* touch, const std::string& file, bool isVisible);
    void onDropMove(lark::Touch* touch);
    void onDropEnd(lark::Touch* touch);
    // Flies the copy back to the drop node and disposes of it; nothing without a copy.
    void onRemoveDropView(DROP_NODE_VISIBLE mode);

    // The first sibling of `node` named "yingzi" with the node's tag, or null.
    static lark::Node* getYingZi(lark::Node* node);
    // Shows or hides every sibling of `node` named "yingzi" with the node's tag.
    static void setYingZiVisible(lark::Node* node, bool visible);

    const char* getTypeName() const override { return "VexoDropView"; }

protected:
    VexoDropView() = default;

private:
    // Both live in the scene graph, which may free them first (a scene switch clears
    // the effect layer and frees the scene's nodes): they read as gone then.
    lark::WeakPtr<lark::Node> _dropNode;
    lark::WeakPtr<lark::Sprite> _dropingView;
};

} // namespace game
