// Calls from the game into the Java side of the app: static methods found by class,
// name and JNI signature at every call, and the five callbacks the Java side makes
// back. One interface with two sides: real JNI on a device (JniJavaBridge) and the
// desktop stand-in the player uses (DesktopJavaSide).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lark {

// The Java side's callbacks into the game, by the names the driver's `java` command uses.
enum class JavaEvent {
    BannerSuccess,
    BannerClose,
    RewardVideoSuccess,
    RewardVideoClose,
    RewardVideoCloseComplete,
};

// "bannerSuccess", "bannerClose", "rewardVideoSuccess", "rewardVideoClose",
// "rewardVideoCloseComplete".
const char* javaEventName(JavaEvent event);
std::optional<JavaEvent> javaEventFromName(std::string_view name);

using JavaEventHandler = std::function<void(JavaEvent)>;

class JavaBridge {
public:
    // The three call shapes and the signatures they accept.
    static constexpr const char* kVoidSignature = "()V";
    static constexpr const char* kVoidStringSignature = "(Ljava/lang/String;)V";
    static constexpr const char* kStringSignature = "()Ljava/lang/String;";

    virtual ~JavaBridge() = default;

    // A method that cannot be found (class, name or signature) is skipped with one log
    // line; a string call then returns "". Strings are UTF-8 on this side. A signature
    // that does not fit the call shape is a programmer error and is not called.
    virtual void callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature) = 0;
    virtual void callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::string& arg) = 0;
    virtual std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                               const std::string& signature) = 0;

    // The process-wide bridge. Never null: without one set, a bridge that finds no
    // method at all answers. `set` does not take ownership; nullptr goes back to it.
    static JavaBridge* get();
    static void set(JavaBridge* bridge);

    // The game's handler of the Java side's callbacks. Each side delivers a callback by
    // calling deliverEvent on the render thread; the handler acts at once, there.
    static void setEventHandler(JavaEventHandler handler);
    static void deliverEvent(JavaEvent event);

protected:
    // Checks a signature against its call shape; false (after the assert) when it does not fit.
    static bool checkSignature(const std::string& signature, const char* expected, const std::string& method);
};

} // namespace lark
