// The screenshot's owner: one window-sized picture reused by every capture (the
// background, main and pop-up layers; never the button bar nor the effect layer),
// written once per capture as a PNG to the path the Java side gives, and handed to
// the Java side to save in the gallery or to mail. The panel that shows the picture
// is PrintScreenView's.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/render/RenderTexture.h"

namespace game {

class VexoPrintScreenManager {
public:
    // What the Java side is asked once the picture is written.
    static constexpr std::int32_t kSaveAction = 1;
    static constexpr std::int32_t kEmailAction = 3;
    // Between the write (at the frame's end) and the Java call.
    static constexpr float kJavaDelay = 0.3f;

    static VexoPrintScreenManager* getInstance();
    static void destroyInstance();

    // Captures the screen into the picture (made on the first capture) and answers
    // it; the picture counts as not written yet.
    lark::RenderTexture* printScreen();
    // Save to the gallery / send by mail: writes the picture first if this capture
    // has not been written, then asks the Java side kJavaDelay later.
    void savePrintScreen();
    void sendEmailPrintScreen();
    void beginSavePrintScreen();
    // Asks the Java side for the pending action now.
    void savePrintScreening();

    lark::RenderTexture* getPicture() const { return _picture.get(); }
    bool getIsSave() const { return _isSave; }
    std::int32_t getSaveType() const { return _saveType; }

private:
    VexoPrintScreenManager() = default;

    lark::RefPtr<lark::RenderTexture> _picture;
    bool _isSave = false;
    std::int32_t _saveType = kSaveAction;
};

} // namespace game
