// An image button: a menu item that draws one of three pictures (normal, pressed
// while the finger is on it, disabled), sized by the normal picture and anchored at
// its centre. It remembers the normal picture's name as the game gave it, which is
// how the driver's `@PICTURE` selector finds it.
#pragma once

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/widgets/MenuItem.h"

namespace lark {

class MenuItemImage : public MenuItem {
public:
    // Pictures resolve through the search paths. An empty or missing pressed or
    // disabled picture falls back to the normal one. A missing normal picture still
    // gives a button, an empty one: no size, draws nothing, never hit (the texture
    // cache logs the name), so that a game holding it never meets a null.
    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 const std::string& disabledFile, Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 Callback callback);
    bool init() override;
    bool initWithFiles(const std::string& normalFile, const std::string& pressedFile,
                       const std::string& disabledFile, Callback callback);
    const char* getTypeName() const override { return "MenuItemImage"; }

    const std::string& getNormalImageFile() const { return _normalFile; }
    const std::string& getPressedImageFile() const { return _pressedFile; }
    const std::string& getDisabledImageFile() const { return _disabledFile; }

    // The picture drawn now: disabled over pressed over normal; null when none loaded.
    Texture2D* getCurrentTexture() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed) override;

private:
    std::string _normalFile;
    std::string _pressedFile;
    std::string _disabledFile;
    RefPtr<Texture2D> _normal;
    RefPtr<Texture2D> _pressed;
    RefPtr<Texture2D> _disabled;
};

} // namespace lark
