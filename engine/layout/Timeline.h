// The keyframe animation stored in a layout file, as an action run on the layout's
// root node: each track drives one property of one node of the layout, found by its
// name path below the root, at 60 frames a second. Reading files is the loader's job.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace lark {

class Node;

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };

// One keyframe. Position and scale use x and y; rotation and opacity use x;
// visibility is x != 0.
struct TimelineKey {
    int frame = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct TimelineTrack {
    // Names from the root down, separated by '/', each optionally "name#tag"; the first
    // child that matches is taken at each step; "" is the root itself.
    std::string target;
    TimelineProperty property = TimelineProperty::Position;
    // Sorted by frame. Between two keys the value is interpolated linearly (visibility
    // steps); before the first and after the last the nearest key holds.
    std::vector<TimelineKey> keys;
};

class Timeline : public Action {
public:
    static constexpr int kFramesPerSecond = 60;

    // `durationFrames` < 0: up to the last keyframe of any track. The tracks' keys are
    // sorted here.
    static Timeline* create(std::vector<TimelineTrack> tracks, int durationFrames = -1);

    // Plays from `startFrame` (held inside 0..duration). A looping timeline runs from
    // the start frame to the end and back to the start frame for ever; one that does
    // not loop is done when it reaches its last frame. Works before and after the
    // timeline is run on a node; a fresh timeline plays once from frame 0.
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame) { gotoFrameAndPlay(startFrame, _loop); }
    // Shows one frame and stands there (not done, not advancing) until played again.
    void gotoFrameAndPause(int frame);

    // Length in frames.
    int getDuration() const { return _duration; }
    int getStartFrame() const { return _startFrame; }
    // The frame shown last, rounded down.
    int getCurrentFrame() const;
    bool isLooping() const { return _loop; }
    bool isPlaying() const { return _playing; }
    const std::vector<TimelineTrack>& getTracks() const { return *_tracks; }

    // Resolves every track's node below `target` (a track whose node is missing logs
    // one line and is skipped) and shows the current frame at once.
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    // Shows the frame at `time` × duration.
    void update(float time) override;
    Timeline* clone() const override;

private:
    Timeline() = default;

    void applyFrame(double frame);
    Node* resolve(Node* root, const std::string& path) const;

    std::shared_ptr<const std::vector<TimelineTrack>> _tracks;
    std::vector<RefPtr<Node>> _nodes; // one per track while running; null when unresolved
    int _duration = 0;
    int _startFrame = 0;
    bool _loop = false;
    bool _playing = true;
    bool _done = false;
    double _elapsed = 0.0; // seconds since the start frame
    double _frame = 0.0;   // the frame shown last
};

} // namespace lark
