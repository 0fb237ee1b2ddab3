// The stand-in's method table, its pictures, gallery and mails on disk, and the
// auto-ads timeline. Reports fall due in virtual time and are raised from a
// per-frame timer, so a script that waits the same time sees the same callbacks.
#include "engine/services/DesktopJavaSide.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/services/Utf16.h"

namespace lark {

namespace fs = std::filesystem;

namespace {

// Frame times are sums of float intervals: 60 frames of 1/60 s may land a hair
// either side of 1 s, and must count as 1 s.
constexpr double kTimeSlack = 1e-6;

// Name and signature are a pair: a call matches only when both agree, so getBannerHeight asked for
// with the void signature is not found.
struct MethodEntry {
    const char* name;
    const char* signature;
};

// The whole Java side the game may call; anything else is missing, as on a device.
constexpr std::array<MethodEntry, 16> kMethods{{
    {"showBanner", JavaBridge::kVoidSignature},
    {"hideBanner", JavaBridge::kVoidSignature},
    {"getBannerHeight", JavaBridge::kStringSignature},
    {"setBannerY", JavaBridge::kVoidStringSignature},
    {"showInterstitial", JavaBridge::kVoidSignature},
    {"showRewardVideo", JavaBridge::kVoidSignature},
    {"showSplash", JavaBridge::kVoidSignature},
    {"onAllInit", JavaBridge::kVoidSignature},
    {"showCommon", JavaBridge::kVoidSignature},
    {"onCommon", JavaBridge::kVoidSignature},
    {"onMore", JavaBridge::kVoidSignature},
    {"onApp", JavaBridge::kVoidStringSignature},
    {"onExit", JavaBridge::kVoidSignature},
    {"getSDPictures", JavaBridge::kStringSignature},
    {"savePrintScreen", JavaBridge::kVoidSignature},
    {"sendEmailPrintScreen", JavaBridge::kVoidSignature},
}};

bool isKnown(const std::string& method, const std::string& signature)
{
    return std::any_of(kMethods.begin(), kMethods.end(), [&](const MethodEntry& entry) {
        return method == entry.name && signature == entry.signature;
    });
}

// Reads an optional minus and the digits after it, and stops at the first other character: "12.5"
// gives 12, "-40px" gives -40. Text that starts with no number, such as "", "abc" or "+5", gives
// 0.
int leadingInt(const std::string& text)
{
    long value = 0;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        ++i;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000000L; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}

// Base64 in the MIME layout: each three bytes become four characters, and lines end in CRLF. Empty
// data gives an empty string, without a line break.
std::string base64Lines(const std::string& data)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // The cast matters where char is signed: a byte of 0x80 or more would otherwise extend
            // its sign over the bytes already shifted in. Bytes past the end count as zero, so v
            // is always a full 24 bits.
            v = (v << 8) | (k < n ? static_cast<std::uint8_t>(data[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n input bytes need n + 1 characters and the rest is padding. The single byte "M"
            // (0x4D) makes v = 0x4D0000, whose top two six-bit groups are 19 and 16, giving
            // "TQ==".
            out.push_back(k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 0x3F] : '=');
        }
        lineLength += 4;
        // 76 characters are 19 groups, or 57 input bytes.
        if (lineLength == 76) {
            out += "\r\n";
            lineLength = 0;
        }
    }
    // Closes a short last line. A full one already has its break, so whatever is appended next
    // starts on a line of its own either way.
    if (lineLength != 0) {
        out += "\r\n";
    }
    return out;
}

// Binary mode keeps picture bytes free of newline translation. When the file cannot be opened,
// `out` is left as it was.
bool readWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// [SECTION] construction and launch

DesktopJavaSide::DesktopJavaSide(DesktopJavaSideOptions options) : _options(std::move(options)) {}

// The scheduled update captures `this`, so it has to go before the object does. The bridge is
// cleared only while it still points here; another Java side installed meanwhile stays.
DesktopJavaSide::~DesktopJavaSide()
{
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    if (JavaBridge::get() == this) {
        JavaBridge::set(nullptr);
    }
}

// Puts the timeline, the call record and the ad state back to the beginning. The picture and mail
// counters run on. The old reports must be cleared before the first VideoReady is scheduled, or it
// would be dropped with them.
void DesktopJavaSide::start()
{
    _pending.clear();
    _calls.clear();
    _lastPicture.clear();
    _bannerWanted = false;
    _bannerLoaded = false;
    _videoReady = false;
    _videoPlaying = false;
    // Going through setOverlay tells the hook about just those overlays that were showing.
    for (DesktopOverlay overlay : {DesktopOverlay::Banner, DesktopOverlay::Interstitial, DesktopOverlay::RewardVideo}) {
        setOverlay(overlay, false);
    }
    if (_options.autoAds) {
        schedule(kVideoReadySeconds, Due::VideoReady);
    }
}

// [SECTION] calls from the game

void DesktopJavaSide::callStaticVoidMethod(const std::string& className, const std::string& method,
                                           const std::string& signature)
{
    // A call that fails the signature check does not reach dispatch, so it leaves no entry in the
    // record.
    if (checkSignature(signature, kVoidSignature, method)) {
        dispatch(className, method, signature, nullptr);
    }
}

void DesktopJavaSide::callStaticVoidMethod(const std::string& className, const std::string& method,
                                           const std::string& signature, const std::string& arg)
{
    if (checkSignature(signature, kVoidStringSignature, method)) {
        dispatch(className, method, signature, &arg);
    }
}

std::string DesktopJavaSide::callStaticStringMethod(const std::string& className, const std::string& method,
                                                    const std::string& signature)
{
    if (!checkSignature(signature, kStringSignature, method)) {
        return {};
    }
    return dispatch(className, method, signature, nullptr).value_or(std::string());
}

// Handles a call in a fixed order: record it, look it up in the table, act on the name, write the
// result into the record, and run the exit handler last. The answer is empty for a void method and
// a string, perhaps "", for the others.
std::optional<std::string> DesktopJavaSide::dispatch(const std::string& className, const std::string& method,
                                                     const std::string& signature, const std::string* arg)
{
    JavaCall call;
    call.t = Director::getInstance()->getTotalTime();
    call.method = method;
    if (arg != nullptr) {
        call.args.push_back(*arg);
    }
    const bool returnsString = signature == kStringSignature;
    if (returnsString) {
        // An engaged "" marks a method that returns a string; a void method keeps no result at
        // all, which the dump prints as null.
        call.result = std::string();
    }
    // Recorded before the lookup, so calls to unknown methods show in the dump too. The result is
    // filled in later through _calls.back(), so this entry must still be the last one by then.
    _calls.push_back(call);

    if (className != kHelperClass || !isKnown(method, signature)) {
        logf("java: no method %s.%s%s", className.c_str(), method.c_str(), signature.c_str());
        return call.result;
    }

    std::optional<std::string> result = call.result;
    if (method == "showBanner") {
        _bannerWanted = true;
        // One load serves many shows. A second showBanner during the load finds the report pending
        // and adds none; after the load, hiding and showing again needs no new report.
        if (_options.autoAds && !_bannerLoaded && !isPending(Due::BannerLoaded)) {
            schedule(kBannerLoadSeconds, Due::BannerLoaded);
        }
        // Shows a banner that is already loaded at once; one still loading appears when its report
        // fires.
        refreshBannerOverlay();
    } else if (method == "hideBanner") {
        // A load under way is not cancelled: its report still comes, but the overlay stays hidden
        // until the banner is wanted again.
        _bannerWanted = false;
        refreshBannerOverlay();
    } else if (method == "getBannerHeight") {
        result = _options.bannerHeight;
    } else if (method == "setBannerY") {
        // The table lists setBannerY only with the signature that carries an argument, so `arg` is
        // set here.
        _bannerY = leadingInt(*arg);
    } else if (method == "showInterstitial") {
        setOverlay(DesktopOverlay::Interstitial, true);
        // Showing it again restarts its time. Without the cancel, the first show's end would take
        // the second one down early. This timer runs with auto-ads off as well.
        cancel(Due::InterstitialGone);
        schedule(kInterstitialSeconds, Due::InterstitialGone);
    } else if (method == "showRewardVideo") {
        // With auto-ads on, a video needs a VideoReady report first, and a refusal comes from a
        // later tick, not from inside this call. With auto-ads off, the video starts regardless
        // and stays up until deliverNow brings a close event.
        if (_videoPlaying) {
            log("java: showRewardVideo while a video plays; ignored");
        } else if (_options.autoAds && !_videoReady) {
            // Nothing to play: the video is left at once, as a network without a fill does.
            schedule(0.0, Due::VideoRefused);
        } else {
            // Playing uses up the loaded video; the next one has to be reported ready again.
            _videoReady = false;
            _videoPlaying = true;
            setOverlay(DesktopOverlay::RewardVideo, true);
            if (_options.autoAds) {
                schedule(kVideoPlaySeconds, Due::VideoWatched);
            }
        }
    } else if (method == "onExit") {
        if (!_exitHandler) {
            log("java: onExit with nobody to quit");
        }
    } else if (method == "getSDPictures") {
        result = nextPicturePath();
    } else if (method == "savePrintScreen") {
        savePicture();
    } else if (method == "sendEmailPrintScreen") {
        mailPicture();
    }
    // showSplash, onAllInit, showCommon, onCommon, onMore and onApp have nothing to
    // show on a desktop: the record is their whole effect.
    _calls.back().result = result;
    // Last: the handler may end the run at once.
    if (method == "onExit" && _exitHandler) {
        // Nothing of this object is touched after the handler returns: `result` is a local.
        _exitHandler();
    }
    return result;
}

// [SECTION] pictures, gallery, mail

std::string DesktopJavaSide::nextPicturePath()
{
    // Only picks the name; the file itself is left for the caller to write. savePicture and
    // mailPicture later look for it under _lastPicture. On failure the answer is "" and the
    // previous _lastPicture stays.
    if (_options.dataDir.empty()) {
        log("java: getSDPictures has no data folder to put a picture in");
        return {};
    }
    const fs::path folder = fs::path(_options.dataDir) / "pictures";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        logf("java: getSDPictures cannot make %s: %s", folder.string().c_str(), error.message().c_str());
        return {};
    }
    // A new name every time, past pictures left by earlier runs.
    fs::path path;
    do {
        // The counter moves on every call, so two calls give two names even if nothing was written
        // between them. With picture_1.png and picture_2.png on disk, a fresh object answers
        // picture_3.png. If exists() fails it answers false, which ends the loop.
        path = folder / ("picture_" + std::to_string(++_pictureNumber) + ".png");
    } while (fs::exists(path, error));
    _lastPicture = fs::absolute(path, error).string();
    return _lastPicture;
}

void DesktopJavaSide::savePicture()
{
    std::error_code error;
    // A name may have been handed out without a file being written to it, so the file is checked
    // as well as the name.
    if (_lastPicture.empty() || !fs::is_regular_file(_lastPicture, error)) {
        logf("java: savePrintScreen finds no picture at \"%s\"", _lastPicture.c_str());
        return;
    }
    const fs::path gallery = fs::path(_options.dataDir) / "gallery";
    // An error here needs no test of its own: copy_file sets `error` afresh, and it fails when the
    // folder is missing.
    fs::create_directories(gallery, error);
    fs::copy_file(_lastPicture, gallery / fs::path(_lastPicture).filename(), fs::copy_options::overwrite_existing,
                  error);
    if (error) {
        logf("java: savePrintScreen cannot copy into %s: %s", gallery.string().c_str(), error.message().c_str());
    }
}

void DesktopJavaSide::mailPicture()
{
    std::string picture;
    // Read before anything is created, so a missing picture uses up no mail number.
    if (_lastPicture.empty() || !readWholeFile(_lastPicture, picture)) {
        logf("java: sendEmailPrintScreen finds no picture at \"%s\"", _lastPicture.c_str());
        return;
    }
    const fs::path folder = fs::path(_options.dataDir) / "mail";
    std::error_code error;
    fs::create_directories(folder, error);
    fs::path path;
    do {
        path = folder / ("mail_" + std::to_string(++_mailNumber) + ".eml");
    } while (fs::exists(path, error));
    const std::string name = fs::path(_lastPicture).filename().string();
    // The base64 alphabet has no hyphen, so no line of the attachment can be mistaken for a
    // boundary.
    const char* boundary = "lark-picture-boundary";
    std::string mail;
    mail += "Subject: A picture from the game\r\n";
    mail += "MIME-Version: 1.0\r\n";
    // The blank line ends the headers; each part below needs one after its own headers too.
    mail += std::string("Content-Type: multipart/mixed; boundary=\"") + boundary + "\"\r\n\r\n";
    mail += std::string("--") + boundary + "\r\n";
    mail += "Content-Type: text/plain; charset=utf-8\r\n\r\n";
    mail += "The picture is attached.\r\n";
    mail += std::string("--") + boundary + "\r\n";
    mail += "Content-Type: image/png; name=\"" + name + "\"\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n";
    mail += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
    mail += base64Lines(picture);
    // The two trailing hyphens mark the end of the last part.
    mail += std::string("--") + boundary + "--\r\n";
    std::ofstream out(path, std::ios::binary);
    out << mail;
    if (!out) {
        logf("java: sendEmailPrintScreen cannot write %s", path.string().c_str());
    }
}

// [SECTION] callbacks and the auto-ads timeline

void DesktopJavaSide::deliverNow(JavaEvent event)
{
    // Raises an event from outside the timeline. The matching scheduled report is cancelled so the
    // game does not hear the same news twice, and the state is changed before delivery so the
    // game's handler sees it. Unlike report(), this does not call _reportHook.
    switch (event) {
    case JavaEvent::BannerSuccess:
        cancel(Due::BannerLoaded);
        _bannerLoaded = true;
        break;
    case JavaEvent::BannerClose:
        cancel(Due::BannerLoaded);
        _bannerLoaded = false;
        // A closed banner is no longer wanted either: it takes another showBanner, and a new load,
        // to bring it back.
        _bannerWanted = false;
        break;
    case JavaEvent::RewardVideoSuccess:
        cancel(Due::VideoReady);
        _videoReady = true;
        break;
    case JavaEvent::RewardVideoClose:
    case JavaEvent::RewardVideoCloseComplete:
        // A close with no video playing is just passed on; it must not start the wait for another
        // video.
        if (_videoPlaying) {
            cancel(Due::VideoWatched);
            endVideo(Director::getInstance()->getTotalTime());
        }
        break;
    }
    refreshBannerOverlay();
    JavaBridge::deliverEvent(event);
}

// Shared by a video watched to its end and one closed from outside. `when` is the moment it ended,
// from which the wait for the next video is counted.
void DesktopJavaSide::endVideo(double when)
{
    _videoPlaying = false;
    setOverlay(DesktopOverlay::RewardVideo, false);
    if (_options.autoAds && !isPending(Due::VideoReady)) {
        schedule(kVideoReadySeconds, Due::VideoReady, when);
    }
}

// Adds a report `delay` seconds after `from`, or after the current time when none is given.
// Duplicates are not filtered: a caller that wants one of a kind checks isPending or cancels
// first.
void DesktopJavaSide::schedule(double delay, Due what, std::optional<double> from)
{
    _pending.push_back({from.value_or(Director::getInstance()->getTotalTime()) + delay, what});
    // Re-armed on demand (a director reset drops every update; a second arming is a
    // no-op). Ahead of the actions, at the very start of the frame: where a Java
    // side's callbacks posted to the render thread run, and where a driver line's
    // `java EVENT` between two frames lands, so that a recording of these reports
    // plays back the same.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { tick(dt); }, this,
                                                            Scheduler::kSystemPriority - 1, false);
}

void DesktopJavaSide::cancel(Due what)
{
    std::erase_if(_pending, [what](const Pending& p) { return p.what == what; });
}

bool DesktopJavaSide::isPending(Due what) const
{
    return std::any_of(_pending.begin(), _pending.end(), [what](const Pending& p) { return p.what == what; });
}

void DesktopJavaSide::tick(float dt)
{
    // The clock as it stands at the end of this frame.
    const double now = Director::getInstance()->getTotalTime() + dt;
    // Only what was pending when the frame began, earliest first: reports raised now
    // may schedule more (a video's end makes the next one due), which wait a frame.
    std::vector<Pending> due;
    for (const Pending& p : _pending) {
        // With the slack, a report due at 1.0 fires in a frame that ends at 0.9999998 instead of
        // one frame late.
        if (p.time <= now + kTimeSlack) {
            due.push_back(p);
        }
    }
    // Stable, so reports due at the same time keep the order they were scheduled in.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.time < b.time; });
    for (const Pending& p : due) {
        // A report fired earlier in this loop may have cancelled this one.
        auto it = std::find_if(_pending.begin(), _pending.end(),
                               [&](const Pending& q) { return q.what == p.what && q.time == p.time; });
        // Each copy in `due` needs its own entry still pending. Two refusals scheduled in the same
        // frame are equal, yet both fire, because each pass erases one entry.
        if (it == _pending.end()) {
            continue;
        }
        // Erased before firing: fire() may add to or remove from _pending, which would invalidate
        // `it`, and isPending must no longer count this report.
        _pending.erase(it);
        fire(p);
    }
}

// The hook hears of the event before the game does, so it runs ahead of whatever the game does in
// reply.
void DesktopJavaSide::report(JavaEvent event)
{
    if (_reportHook) {
        _reportHook(event);
    }
    JavaBridge::deliverEvent(event);
}

// State and overlays change before the report goes out, so a handler that calls straight back,
// such as showRewardVideo on RewardVideoSuccess, finds the video ready.
void DesktopJavaSide::fire(const Pending& due)
{
    switch (due.what) {
    case Due::BannerLoaded:
        _bannerLoaded = true;
        refreshBannerOverlay();
        report(JavaEvent::BannerSuccess);
        break;
    case Due::VideoReady:
        _videoReady = true;
        report(JavaEvent::RewardVideoSuccess);
        break;
    case Due::VideoWatched:
        // The next video counts from the moment this one ended, not from the frame.
        endVideo(due.time);
        // For a video due to end at 10.0 and noticed in a frame ending at 10.01, the next one is
        // already scheduled from 10.0 by now.
        report(JavaEvent::RewardVideoCloseComplete);
        break;
    case Due::VideoRefused:
        // No video was started, so there is no overlay to hide and no new wait to begin.
        report(JavaEvent::RewardVideoClose);
        break;
    case Due::InterstitialGone:
        // The game gets no event for this one; only the overlay goes.
        setOverlay(DesktopOverlay::Interstitial, false);
        break;
    }
}

// [SECTION] overlays

bool DesktopJavaSide::isOverlayShown(DesktopOverlay overlay) const
{
    return _overlays[static_cast<int>(overlay)];
}

void DesktopJavaSide::setOverlay(DesktopOverlay overlay, bool shown)
{
    bool& current = _overlays[static_cast<int>(overlay)];
    // The hook is told of real changes only, which lets callers set an overlay without asking
    // about its state first.
    if (current == shown) {
        return;
    }
    // Stored before the hook runs, so a hook that asks isOverlayShown gets the new answer.
    current = shown;
    if (_overlayHook) {
        _overlayHook(overlay, shown);
    }
}

void DesktopJavaSide::refreshBannerOverlay()
{
    // Wanting and loading come in either order; the banner shows once both hold. Whoever changes
    // one of the two flags calls this afterwards.
    setOverlay(DesktopOverlay::Banner, _bannerWanted && _bannerLoaded);
}

// [SECTION] dump

std::string DesktopJavaSide::dumpJson() const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    const auto writeText = [&writer](const std::string& text) {
        // The game's text may be any bytes; the dump stays valid JSON.
        const std::string clean = sanitizeUtf8(text);
        // The length is passed along, so a zero byte inside the text does not cut it short.
        writer.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()));
    };
    writer.StartArray();
    for (const JavaCall& call : _calls) {
        writer.StartObject();
        writer.Key("t");
        writer.Double(std::round(call.t * 1e6) / 1e6);
        writer.Key("method");
        writeText(call.method);
        writer.Key("args");
        writer.StartArray();
        for (const std::string& arg : call.args) {
            writeText(arg);
        }
        writer.EndArray();
        writer.Key("result");
        if (call.result) {
            writeText(*call.result);
        } else {
            writer.Null();
        }
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace lark
