// One cell's content in an item list: the item's picture (named "icon") over an
// optional background, the item's number and kind, and the selection feedback (grey
// and pulsing). What a tap applies is the scene's icon class's; the list decides
// when that happens.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/interaction/VexoDropView.h"
#include "game/platform/VexoLockIcon.h"

namespace lark {
class Texture2D;
} // namespace lark

namespace game {

class VexoListIconView : public VexoDropView, public VexoLockIcon {
public:
    static constexpr int kBgTag = 111;
    static constexpr const char* kIconName = "icon";
    // The pulse of the selected icon: down to kPulseScale and back, each way this long.
    static constexpr float kPulseScale = 0.9f;
    static constexpr float kPulseSeconds = 0.5f;
    // A picture's icon is this much larger than the picture (room around it in the cell).
    static constexpr float kFileIconScale = 1.28f;
    static constexpr float kTextureIconScale = 0.125f;

    static VexoListIconView* create() { return lark::createAndInit<VexoListIconView>(); }

    // ---- virtual slots, after those of VexoDropView -----------------------------------
    // The item is chosen (a tap, or the release of a cell dragged out). Nothing here.
    virtual void onClick() {}
    int getIconNum() const override { return _iconNum; }
    virtual void setIconNum(int num) { _iconNum = num; }
    virtual int getIconStyle() const { return _iconStyle; }
    virtual void setIconStyle(int style) { _iconStyle = style; }
    // The owning list (a node of the scene graph, so held weakly).
    virtual lark::Node* getListView() const { return _listView.get(); }
    virtual void setListView(lark::Node* list) { _listView = list; }
    virtual const std::string& getFileName() const { return _fileName; }
    virtual void setFileName(const std::string& file) { _fileName = file; }
    const std::string& getIconName() const override { return _iconName; }
    virtual void setIconName(const std::string& name) { _iconName = name; }
    bool getIsLock() const override { return _isLock; }
    void setIsLock(bool isLock) override { _isLock = isLock; }
    lark::Node* getLockNode() override { return this; }

    // A background picture (tag kBgTag) centred on the icon, which takes its size.
    void addBgFile(const std::string& file);
    // The item's picture: from `texture` when given (a picture made at run time,
    // `file` then only names it), else from the file. Then the lock manager decides
    // whether the item is locked, so the icon's name and number must be set before.
    void addFile(const std::string& file, lark::Texture2D* texture);
    // Grey and pulsing when `selected`; white at scale 1 otherwise.
    void onClickEffect(bool selected);

    const char* getTypeName() const override { return "VexoListIconView"; }

private:
    int _iconNum = 0;
    int _iconStyle = 0;
    lark::WeakPtr<lark::Node> _listView;
    std::string _fileName;
    std::string _iconName;
    bool _isLock = false;
};

} // namespace game
