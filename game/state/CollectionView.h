// The card album opened by the button bar's collect button, on VexoUiLayer: twelve
// cards, the open ones showing their picture (two of them sparkling) and the closed
// ones a card back. An open card tapped grows into the middle over a gray veil; the
// next tap anywhere sends it back. The album takes every touch while it is up.
#pragma once

#include <string>
#include <vector>

#include "game/frame/VexoBaseView.h"

namespace lark {
class Node;
class Sprite;
} // namespace lark

namespace game {

class CollectionView : public VexoBaseView {
public:
    static constexpr const char* kLayoutFile = "collect/collection.csb";
    static constexpr const char* kCardName = "card";
    static constexpr const char* kCloseName = "btn_close";
    static constexpr const char* kCardBack = "collect/card_0.png";
    static constexpr const char* kSparkles = "collect/kapian.plist";
    static constexpr const char* kVeilName = "huiceng";
    static constexpr const char* kEnlargedName = "selectView";
    // The enlarged card, in the 680 × 1024 layout space.
    static constexpr float kVeilX = 340.0f;
    static constexpr float kVeilY = 512.0f;
    static constexpr float kEnlargedX = 340.0f;
    static constexpr float kEnlargedY = 440.0f;
    static constexpr float kEnlargedScale = 0.6f;
    static constexpr float kEnlargeTime = 0.5f;
    // Marks an enlarged card on its way back: taps are ignored until it is gone.
    static constexpr int kClosingOpacity = 254;

    static CollectionView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "CollectionView"; }

    // The picture a card shows: its own when open, the card back when closed.
    static std::string getCardPicture(int id, bool open);

private:
    void addSparkles(const std::vector<lark::Node*>& openCards);
    lark::Node* findEnlarged() const;
    // The tapped card grows into the middle over the veil.
    void enlargeCard(lark::Node* card);
    // The enlarged copy goes back onto its card, then copy and veil go.
    void shrinkCard(lark::Node* card, lark::Node* copy);
};

} // namespace game
