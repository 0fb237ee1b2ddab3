// The desktop stand-in of the app's Java side, used by the player: it answers the
// sixteen static methods of "org/playbox/lib/PlayboxHelper" from the player's
// options, records every call for the driver's `java` dump, and raises the ad
// callbacks itself with `--ads auto`, on the render thread, in virtual time. It does
// not draw: a window shows banners, interstitials and videos through the overlay hook.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/JavaBridge.h"

namespace lark {

struct DesktopJavaSideOptions {
    // true: banners load and reward videos get ready and play by themselves.
    bool autoAds = false;
    // What "getBannerHeight" returns, as given.
    std::string bannerHeight = "50";
    // The player's data folder: pictures, the gallery and mails go below it. Empty:
    // "getSDPictures" has no path to give.
    std::string dataDir;
};

enum class DesktopOverlay { Banner, Interstitial, RewardVideo };

struct JavaCall {
    double t = 0.0;
    std::string method;
    std::vector<std::string> args;
    std::optional<std::string> result; // none for a void method
};

class DesktopJavaSide final : public JavaBridge {
public:
    static constexpr const char* kHelperClass = "org/playbox/lib/PlayboxHelper";
    static constexpr double kBannerLoadSeconds = 1.0;
    static constexpr double kVideoReadySeconds = 2.0; // after start() and after each video
    static constexpr double kVideoPlaySeconds = 3.0;
    static constexpr double kInterstitialSeconds = 2.0; // how long its overlay stays up

    explicit DesktopJavaSide(DesktopJavaSideOptions options);
    ~DesktopJavaSide() override;
    DesktopJavaSide(const DesktopJavaSide&) = delete;
    DesktopJavaSide& operator=(const DesktopJavaSide&) = delete;

    // The launch: forgets what was pending and what was recorded and, with auto ads,
    // has a reward video ready kVideoReadySeconds from now. Call it after the
    // director is set up (a director reset drops the stand-in's timer).
    void start();

    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override;
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::string& arg) override;
    std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                       const std::string& signature) override;

    // The Java side calls the entry point now (the driver's `java EVENT`). The
    // stand-in's own state follows: a closed banner is no longer loaded, a close ends
    // a video that is playing.
    void deliverNow(JavaEvent event);

    // "onExit" runs this (the player quits); it must not destroy the stand-in.
    void setExitHandler(std::function<void()> handler) { _exitHandler = std::move(handler); }
    // Called just before the stand-in raises a callback by itself (`--ads auto`),
    // not for deliverNow: a recording writes these down as `java EVENT` lines.
    using ReportHook = std::function<void(JavaEvent event)>;
    void setReportHook(ReportHook hook) { _reportHook = std::move(hook); }
    // Called when an overlay appears or goes; the window draws them.
    using OverlayHook = std::function<void(DesktopOverlay overlay, bool shown)>;
    void setOverlayHook(OverlayHook hook) { _overlayHook = std::move(hook); }
    bool isOverlayShown(DesktopOverlay overlay) const;
    // The last value given to "setBannerY", in design units below the top edge.
    int getBannerY() const { return _bannerY; }

    const std::vector<JavaCall>& getCalls() const { return _calls; }
    // The driver's `java` dump: one line of JSON, an array of
    // {"t", "method", "args": [...], "result"}.
    std::string dumpJson() const;

private:
    enum class Due { BannerLoaded, VideoReady, VideoWatched, VideoRefused, InterstitialGone };
    struct Pending {
        double time;
        Due what;
    };

    std::optional<std::string> dispatch(const std::string& className, const std::string& method,
                                        const std::string& signature, const std::string* arg);
    std::string nextPicturePath();
    void savePicture();
    void mailPicture();

    // Due `delay` after `from` (the current virtual time when not given).
    void schedule(double delay, Due what, std::optional<double> from = std::nullopt);
    void cancel(Due what);
    bool isPending(Due what) const;
    void tick(float dt);
    void fire(const Pending& due);
    void report(JavaEvent event);
    void setOverlay(DesktopOverlay overlay, bool shown);
    void refreshBannerOverlay();
    void endVideo(double when);

    DesktopJavaSideOptions _options;
    std::vector<JavaCall> _calls;
    std::vector<Pending> _pending;
    std::function<void()> _exitHandler;
    OverlayHook _overlayHook;
    ReportHook _reportHook;
    bool _overlays[3] = {false, false, false};

    bool _bannerWanted = false;
    bool _bannerLoaded = false;
    bool _videoReady = false;
    bool _videoPlaying = false;
    int _bannerY = 0;
    int _pictureNumber = 0;
    int _mailNumber = 0;
    std::string _lastPicture;
};

} // namespace lark
