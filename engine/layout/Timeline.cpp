// Playing keyframe tracks on the nodes of a layout. Track data is shared between
// clones; the nodes a running timeline drives are retained, so a child removed from
// the layout mid-play is animated off the stage instead of being touched after it died.
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace lark {

namespace {

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// The value of a track at a (fractional) frame: x, y of the interpolated key.
TimelineKey sample(const TimelineTrack& track, double frame)
{
    const auto& keys = track.keys;
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](double f, const TimelineKey& key) { return f < static_cast<double>(key.frame); });
    if (after == keys.begin()) {
        return keys.front();
    }
    if (after == keys.end()) {
        return keys.back();
    }
    const TimelineKey& from = *(after - 1);
    if (track.property == TimelineProperty::Visible) {
        return from;
    }
    const TimelineKey& to = *after;
    // Here from.frame <= frame < to.frame, so the divisor is never zero, even when several keys
    // share a frame: the value runs towards the first of them and then jumps to the last.
    const float t = static_cast<float>((frame - from.frame) / static_cast<double>(to.frame - from.frame));
    TimelineKey value = from;
    value.x = lerp(from.x, to.x, t);
    value.y = lerp(from.y, to.y, t);
    return value;
}

// "name#tag" → name and tag; a '#' not followed by a whole number belongs to the name.
void splitSegment(const std::string& segment, std::string& name, int& tag, bool& hasTag)
{
    name = segment;
    hasTag = false;
    // Searching from the right lets a name hold '#' itself: "a#b#2" gives name "a#b" and tag 2,
    // while "coin#" stays a plain name.
    const std::size_t hash = segment.rfind('#');
    if (hash == std::string::npos || hash + 1 >= segment.size()) {
        return;
    }
    const std::string digits = segment.substr(hash + 1);
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || value < -2147483647L || value > 2147483647L) {
        return;
    }
    name = segment.substr(0, hash);
    tag = static_cast<int>(value);
    hasTag = true;
}

} // namespace

Timeline* Timeline::create(std::vector<TimelineTrack> tracks, int durationFrames)
{
    int lastKey = 0;
    for (TimelineTrack& track : tracks) {
        // A stable sort keeps keys of the same frame in the order given, which decides which of
        // them sample() takes.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
        if (!track.keys.empty()) {
            lastKey = std::max(lastKey, track.keys.back().frame);
        }
    }
    // A track without keys has nothing to say.
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [](const TimelineTrack& t) { return t.keys.empty(); }),
                 tracks.end());
    auto* timeline = new Timeline();
    // Sorting and dropping tracks must be finished before this point: the list is const from here
    // on because clones point to the same one.
    timeline->_tracks = std::make_shared<const std::vector<TimelineTrack>>(std::move(tracks));
    // An explicit 0 is kept as a length; only a negative value falls back to the last key, which
    // is itself at least 0. The clamps to 0.._duration rely on this.
    timeline->_duration = durationFrames >= 0 ? durationFrames : lastKey;
    timeline->autorelease();
    return timeline;
}

Timeline* Timeline::clone() const
{
    auto* copy = new Timeline();
    copy->_tracks = _tracks;
    copy->_duration = _duration;
    copy->_startFrame = _startFrame;
    copy->_loop = _loop;
    copy->_playing = _playing;
    copy->_frame = _startFrame;
    copy->_tag = _tag;
    copy->autorelease();
    return copy;
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop)
{
    // Before the timeline has a target this only records state; startWithTarget() then shows the
    // start frame.
    _startFrame = std::clamp(startFrame, 0, _duration);
    _loop = loop;
    _playing = true;
    _done = false;
    _elapsed = 0.0;
    _frame = _startFrame;
    if (_target) {
        applyFrame(_frame);
    }
}

void Timeline::gotoFrameAndPause(int frame)
{
    // Step() ignores time while this is false, and startWithTarget() then keeps _frame instead of
    // going back to the start frame.
    _playing = false;
    _done = false;
    _frame = std::clamp(frame, 0, _duration);
    if (_target) {
        applyFrame(_frame);
    }
}

int Timeline::getCurrentFrame() const
{
    // The small addition keeps rounding error from showing the previous number: 29.9999999 reads
    // as 30.
    return static_cast<int>(std::floor(_frame + 1e-6));
}

void Timeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
    if (_playing) {
        _frame = _startFrame;
    }
    _nodes.clear();
    _nodes.reserve(_tracks->size());
    // Paths are looked up once per start, so children added or renamed later are not noticed until
    // the next start.
    for (const TimelineTrack& track : *_tracks) {
        Node* node = resolve(target, track.target);
        if (!node) {
            logf("Timeline: no node at \"%s\"", track.target.c_str());
        }
        // A null is stored too, because applyFrame() pairs nodes and tracks by index.
        _nodes.emplace_back(node);
    }
    applyFrame(_frame);
}

void Timeline::stop()
{
    // Lets go of the retained nodes; with the list empty, applyFrame() only records the frame.
    _nodes.clear();
    Action::stop();
}

void Timeline::step(float dt)
{
    if (!_playing || _done) {
        return;
    }
    _elapsed += dt;
    // The frame comes from the total time since the start, not from adding to the last frame, so
    // rounding does not pile up per step.
    const double played = _elapsed * kFramesPerSecond;
    double frame = _startFrame + played;
    if (_loop) {
        const double span = _duration - _startFrame;
        // With start 20 and duration 80 the span is 60; after 1.5 s, 90 frames have played, the
        // remainder is 30 and frame 50 shows. The end frame itself wraps to the start. A span of 0
        // stands still and avoids a remainder by zero.
        frame = span > 0.0 ? _startFrame + std::fmod(played, span) : _startFrame;
    } else if (frame >= _duration - kActionTimeEpsilon * kFramesPerSecond) {
        // Frame times summed in floats land a hair short of the end: the last frame
        // still belongs to this step.
        frame = _duration;
        _done = true;
    }
    applyFrame(frame);
}

// Maps 0..1 over the whole duration, without regard to the start frame, looping or pausing, and
// leaves _elapsed alone. With duration 120, a time of 0.25 shows frame 30.
void Timeline::update(float time)
{
    applyFrame(std::clamp(static_cast<double>(time), 0.0, 1.0) * _duration);
}

void Timeline::applyFrame(double frame)
{
    _frame = frame;
    const std::size_t count = std::min(_nodes.size(), _tracks->size());
    // Tracks apply in list order, so when two drive the same property of one node, the later one
    // wins.
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = _nodes[i].get();
        if (!node) {
            continue;
        }
        const TimelineTrack& track = (*_tracks)[i];
        const TimelineKey value = sample(track, frame);
        switch (track.property) {
        case TimelineProperty::Position:
            node->setPosition(value.x, value.y);
            break;
        case TimelineProperty::Scale:
            node->setScale(value.x, value.y);
            break;
        case TimelineProperty::Rotation:
            node->setRotation(value.x);
            break;
        case TimelineProperty::Opacity:
            // Rounded and clamped before the cast, so a key of 300 gives 255 instead of wrapping
            // around.
            node->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value.x), 0L, 255L)));
            break;
        case TimelineProperty::Visible:
            node->setVisible(value.x != 0.0f);
            break;
        }
    }
}

// Walks one path segment per round and stops at the first missing child. There is no backtracking:
// if the first "a" has no "b", "a/b" fails even when a later sibling "a" has one, so a tag is
// needed to tell them apart.
Node* Timeline::resolve(Node* root, const std::string& path) const
{
    Node* node = root;
    std::size_t begin = 0;
    while (node && begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) {
            end = path.size();
        }
        // Empty segments are skipped, so "" and "/" give the root and "a//b" equals "a/b".
        if (end > begin) {
            std::string name;
            int tag = Node::kInvalidTag;
            bool hasTag = false;
            splitSegment(path.substr(begin, end - begin), name, tag, hasTag);
            Node* found = nullptr;
            for (Node* child : node->getChildren()) {
                if (child->getName() == name && (!hasTag || child->getTag() == tag)) {
                    found = child;
                    break;
                }
            }
            node = found;
        }
        begin = end + 1;
    }
    return node;
}

} // namespace lark
