// The standard feedback after a choice: a short scale pulse on a node, and a
// particle burst with a chime when an item is put on. No state.
#pragma once

#include <functional>

namespace lark {
class Node;
}

namespace game {

class VexoEffectManager {
public:
    static VexoEffectManager* getInstance();
    static void destroyInstance();

    // 1.2 × and back in 0.2 s each, back-out eased; `callback` 0.4 s after the start.
    void playBigToSmall(lark::Node* node, std::function<void()> callback = {});
    void addDressUpPar(lark::Node* node);

private:
    VexoEffectManager() = default;
};

} // namespace game
