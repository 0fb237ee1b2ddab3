// The current bridge, the bridge used when none is set, and callback delivery.
#include "engine/services/JavaBridge.h"

#include <array>
#include <atomic>
#include <mutex>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace lark {

namespace {

// Holds the two process-wide ends of the Java link: the bridge that calls go out through and the
// handler that callbacks arrive at. A caller takes whatever get() returns, which is g_absent until
// a bridge is set, and callbacks enter through deliverEvent. The bridge pointer is atomic and the
// handler sits behind a mutex, so either may be replaced while other threads use them. The table
// below serves both directions of the name lookup.
constexpr std::array<std::pair<JavaEvent, const char*>, 5> kEventNames{{
    {JavaEvent::BannerSuccess, "bannerSuccess"},
    {JavaEvent::BannerClose, "bannerClose"},
    {JavaEvent::RewardVideoSuccess, "rewardVideoSuccess"},
    {JavaEvent::RewardVideoClose, "rewardVideoClose"},
    {JavaEvent::RewardVideoCloseComplete, "rewardVideoCloseComplete"},
}};

// A process without a Java side: every method is missing, as it is on a device
// whose Java class lacks it.
class AbsentJavaBridge final : public JavaBridge {
public:
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override
    {
        missing(className, method, signature);
    }
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::string&) override
    {
        missing(className, method, signature);
    }
    std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                       const std::string& signature) override
    {
        missing(className, method, signature);
        return {};
    }

private:
    static void missing(const std::string& className, const std::string& method, const std::string& signature)
    {
        logf("java: no Java side for %s.%s%s", className.c_str(), method.c_str(), signature.c_str());
    }
};

AbsentJavaBridge g_absent;
std::atomic<JavaBridge*> g_current{nullptr};

std::mutex& handlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Touch the slot only with handlerMutex() held. Both are function-local statics, so they exist as
// soon as another static initializer asks for them.
JavaEventHandler& handlerSlot()
{
    static JavaEventHandler handler;
    return handler;
}

} // namespace

// An event without a row in kEventNames yields "", so a new enumerator needs a row there too.
const char* javaEventName(JavaEvent event)
{
    for (const auto& [value, name] : kEventNames) {
        if (value == event) {
            return name;
        }
    }
    return "";
}

// The match is exact, case included: "bannerClose" is found, "BannerClose" gives nullopt.
std::optional<JavaEvent> javaEventFromName(std::string_view name)
{
    for (const auto& [value, text] : kEventNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

JavaBridge* JavaBridge::get()
{
    JavaBridge* bridge = g_current.load();
    return bridge != nullptr ? bridge : &g_absent;
}

// The bridge must outlive its time as the current one and any call still running through it.
void JavaBridge::set(JavaBridge* bridge)
{
    g_current.store(bridge);
}

void JavaBridge::setEventHandler(JavaEventHandler handler)
{
    std::lock_guard<std::mutex> lock(handlerMutex());
    // An empty handler is allowed: later events are then logged and dropped.
    handlerSlot() = std::move(handler);
}

void JavaBridge::deliverEvent(JavaEvent event)
{
    JavaEventHandler handler;
    {
        // A copy, so that the handler may replace itself and the lock is not held
        // while the game acts.
        std::lock_guard<std::mutex> lock(handlerMutex());
        handler = handlerSlot();
    }
    if (!handler) {
        logf("java: no handler for %s", javaEventName(event));
        return;
    }
    // A delivery past its copy still runs the old handler after setEventHandler has returned, so
    // what a handler captures must stay valid that long.
    handler(event);
}

bool JavaBridge::checkSignature(const std::string& signature, const char* expected, const std::string& method)
{
    if (signature == expected) {
        return true;
    }
    logf("java: signature %s does not fit %s (expected %s)", signature.c_str(), method.c_str(), expected);
    LARK_ASSERT(false, "JNI signature does not fit the call shape");
    return false;
}

} // namespace lark
