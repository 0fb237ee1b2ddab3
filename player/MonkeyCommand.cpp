// The monkey soak: a seeded generator of driver lines, and the command that runs them.
#include "player/MonkeyCommand.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "player/Driver.h"
#include "player/Dumps.h"
#include "player/Selector.h"

namespace lark::player {

namespace {

constexpr long long kMaxEvents = 100000000;
constexpr int kFreePointTries = 16;

// The share of each kind in a hundred events (closing a panel is not drawn: it is
// what the monkey does instead while a panel is up).
struct Weight {
    int kind;
    int weight;
};
constexpr Weight kWeights[] = {
    {MonkeyPlanner::kTap, 30},       {MonkeyPlanner::kNodeTap, 22}, {MonkeyPlanner::kDrag, 18},
    {MonkeyPlanner::kLongPress, 8},  {MonkeyPlanner::kBack, 5},     {MonkeyPlanner::kBackground, 3},
    {MonkeyPlanner::kJava, 14},
};

constexpr const char* kJavaEvents[] = {"bannerSuccess", "bannerClose", "rewardVideoSuccess", "rewardVideoClose",
                                       "rewardVideoCloseComplete"};

bool hasName(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Resident memory of this process in kB, 0 when the system does not say.
long residentKilobytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// What the allocator has handed out and not had back, in kB: apart from the resident
// memory, which also holds what was freed but not returned to the system. -1 when the
// allocator does not say (a sanitizer's answers nothing).
long heapInUseKilobytes()
{
    const struct mallinfo2 info = mallinfo2();
    const std::size_t bytes = info.uordblks + info.hblkhd;
    return bytes == 0 ? -1 : static_cast<long>(bytes / 1024);
}

} // namespace

const char* MonkeyPlanner::kindName(int kind)
{
    static const char* const names[kKindCount] = {"tap",  "nodeTap",    "drag", "longPress",
                                                  "back", "background", "java", "closePanel"};
    return kind >= 0 && kind < kKindCount ? names[kind] : "?";
}

MonkeyPlanner::MonkeyPlanner(std::uint32_t seed, Size world, MonkeyRules rules)
    : _state(0x9E3779B97F4A7C15ULL ^ seed), _world(world), _rules(std::move(rules))
{
}

std::uint32_t MonkeyPlanner::draw()
{
    // SplitMix64: the same numbers on every machine and library.
    _state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

int MonkeyPlanner::below(int n)
{
    return n <= 1 ? 0 : static_cast<int>(draw() % static_cast<std::uint32_t>(n));
}

Vec2 MonkeyPlanner::anywhere()
{
    // The centre of a random pixel of the window, as a mouse would give it.
    const int w = std::max(1, static_cast<int>(_world.width));
    const int h = std::max(1, static_cast<int>(_world.height));
    return Vec2(static_cast<float>(below(w)) + 0.5f, static_cast<float>(below(h)) + 0.5f);
}

bool MonkeyPlanner::inside(const std::vector<Rect>& boxes, Vec2 at)
{
    return std::any_of(boxes.begin(), boxes.end(), [at](const Rect& box) { return box.containsPoint(at); });
}

bool MonkeyPlanner::pickFreePoint(const std::vector<Rect>& avoided, Vec2& out)
{
    for (int i = 0; i < kFreePointTries; ++i) {
        const Vec2 at = anywhere();
        if (!inside(avoided, at)) {
            out = at;
            return true;
        }
    }
    return false;
}

MonkeyPlanner::Event MonkeyPlanner::next(Node* root)
{
    std::vector<Rect> avoided;
    std::vector<Vec2> targets;
    const Rect window(0.0f, 0.0f, _world.width, _world.height);
    if (root != nullptr) {
        // A panel that is up is closed first, through its own button.
        for (const MonkeyPanel& rule : _rules.panels) {
            Node* panel = root->getChildByName(rule.panel);
            if (panel == nullptr || !isShown(*panel)) {
                continue;
            }
            for (Node* node : nodesInDrawOrder(panel)) {
                if (node->getName() == rule.close && isShown(*node)) {
                    Event close;
                    close.kind = kClosePanel;
                    close.lines.push_back("tap " + scriptPoint(node->getWorldBoundingBox().center()));
                    close.lines.push_back("frames " + std::to_string(1 + below(40)));
                    return close;
                }
            }
        }
        const std::vector<Node*> nodes = nodesInDrawOrder(root);
        for (Node* node : nodes) {
            if (isShown(*node) && hasName(_rules.avoid, node->getName())) {
                avoided.push_back(node->getWorldBoundingBox());
            }
        }
        for (Node* node : nodes) {
            if (node == root || !isShown(*node)) {
                continue;
            }
            const Rect box = node->getWorldBoundingBox();
            const Vec2 centre = box.center();
            if (box.size.width > 0.0f && box.size.height > 0.0f && window.containsPoint(centre) &&
                !inside(avoided, centre)) {
                targets.push_back(centre);
            }
        }
    }

    int roll = below(100);
    int kind = kTap;
    for (const Weight& w : kWeights) {
        if (roll < w.weight) {
            kind = w.kind;
            break;
        }
        roll -= w.weight;
    }
    if (kind == kNodeTap && targets.empty()) {
        kind = kTap;
    }

    Event event;
    event.kind = kind;
    Vec2 at;
    switch (kind) {
    case kTap:
        if (!pickFreePoint(avoided, at)) {
            event.kind = kBack; // nowhere free to touch: the back key instead
            event.lines.push_back("key back");
            break;
        }
        event.lines.push_back("tap " + scriptPoint(at));
        break;
    case kNodeTap:
        event.lines.push_back("tap " + scriptPoint(targets[static_cast<std::size_t>(below(
                                           static_cast<int>(targets.size())))]));
        break;
    case kDrag: {
        Vec2 to;
        const bool fromNode = !targets.empty() && below(2) == 0;
        Vec2 from = fromNode ? targets[static_cast<std::size_t>(below(static_cast<int>(targets.size())))] : Vec2();
        if ((!fromNode && !pickFreePoint(avoided, from)) || !pickFreePoint(avoided, to)) {
            event.kind = kBack;
            event.lines.push_back("key back");
            break;
        }
        event.lines.push_back("drag " + scriptPoint(from) + " " + scriptPoint(to) + " " +
                              std::to_string(2 + below(24)));
        break;
    }
    case kLongPress: {
        if (!pickFreePoint(avoided, at)) {
            event.kind = kBack;
            event.lines.push_back("key back");
            break;
        }
        event.lines.push_back("down " + scriptPoint(at));
        event.lines.push_back("frames " + std::to_string(30 + below(60)));
        event.lines.push_back("up " + scriptPoint(at));
        break;
    }
    case kBack:
        event.lines.push_back("key back");
        break;
    case kBackground:
        event.lines.push_back("background");
        event.lines.push_back("frames " + std::to_string(1 + below(90)));
        event.lines.push_back("foreground");
        break;
    case kJava:
        event.lines.push_back(std::string("java ") + kJavaEvents[below(5)]);
        break;
    default:
        break;
    }
    // A short pause, now and then a longer one that lets a switch or a slide finish.
    const int pause = below(20) == 0 ? 30 + below(120) : below(12);
    if (pause > 0) {
        event.lines.push_back("frames " + std::to_string(pause));
    }
    return event;
}

void registerMonkeyCommand(Driver& driver, MonkeyRules rules)
{
    driver.registerCommand(
        "monkey", "monkey N [SEED [FILE]]", [rules](ArgReader& args) -> CommandAction {
            const long long count = args.integer("N", 1, kMaxEvents);
            const bool seeded = !args.atEnd();
            const long long seed = seeded ? args.integer("SEED", 0, 4294967295LL) : 0;
            const std::string file = args.atEnd() ? std::string() : args.word("FILE");
            return [rules, count, seeded, seed, file](Driver& d) {
                const std::uint32_t useSeed = static_cast<std::uint32_t>(seeded ? seed : d.options().seed);
                std::ofstream events;
                if (!file.empty()) {
                    events.open(file, std::ios::out | std::ios::trunc);
                    if (!events.is_open()) {
                        throw CommandFailed("cannot write the monkey's events to " + printable(file));
                    }
                    events << "# monkey " << count << ' ' << useSeed << ": its events as a script\n";
                }
                const Size world(static_cast<float>(d.options().width), static_cast<float>(d.options().height));
                MonkeyPlanner planner(useSeed, world, rules);
                long long kinds[MonkeyPlanner::kKindCount] = {};
                std::set<int> scenes;
                const long kbStart = residentKilobytes();
                const long long framesStart = d.clock().getFrames();
                const auto wallStart = std::chrono::steady_clock::now();
                if (rules.sceneNumber) {
                    scenes.insert(rules.sceneNumber());
                }
                // The memory once the first tenth has run: the caches the game fills on its
                // first visits are there by then, so growth after it is what a leak would show.
                const long long warmAt = std::max(1LL, count / 10);
                long kbWarm = 0;
                long heapWarm = 0;
                const long heapStart = heapInUseKilobytes();
                std::pair<long, long> heapByTenth[10] = {};
                long long done = 0;
                for (; done < count && !d.clock().isHalted(); ++done) {
                    if (done == warmAt) {
                        kbWarm = residentKilobytes();
                        heapWarm = heapInUseKilobytes();
                    }
                    MonkeyPlanner::Event event = planner.next(d.runningScene());
                    for (const std::string& text : event.lines) {
                        if (events.is_open()) {
                            events << text << '\n';
                        }
                        d.runLine(*splitScriptLine(text, 0));
                        if (d.isQuitRequested() && !d.clock().isHalted()) {
                            events.flush();
                            throw CommandFailed("the monkey's event " + std::to_string(done + 1) + " (" + text +
                                                ") ended the app");
                        }
                    }
                    ++kinds[event.kind];
                    // The least and the most in use in each tenth of the run: what the
                    // scene of the moment holds comes and goes, a leak lifts the least.
                    const long heap = heapInUseKilobytes();
                    auto& [least, most] = heapByTenth[std::min<long long>(9, done * 10 / count)];
                    least = least == 0 ? heap : std::min(least, heap);
                    most = std::max(most, heap);
                    if (rules.sceneNumber) {
                        scenes.insert(rules.sceneNumber());
                    }
                }
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
                const long kbEnd = residentKilobytes();
                const long heapEnd = heapInUseKilobytes();
                const long long frames = d.clock().getFrames() - framesStart;
                logf("monkey: %lld events, %lld frames in %.1f s (%.0f events/s); resident memory %ld kB at the "
                     "start, %ld kB after event %lld, %ld kB at the end",
                     done, frames, seconds, seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0, kbStart,
                     kbWarm, warmAt, kbEnd);
                if (heapStart < 0) {
                    log("monkey: the allocator does not say how much heap is in use");
                } else {
                    logf("monkey: heap in use %ld kB at the start, %ld kB after event %lld, %ld kB at the end",
                         heapStart, heapWarm, warmAt, heapEnd);
                    std::string tenths;
                    for (const auto& [least, most] : heapByTenth) {
                        tenths += (tenths.empty() ? "" : ", ") + std::to_string(least) + "-" + std::to_string(most);
                    }
                    logf("monkey: heap in use in each tenth of the run, least-most kB: %s", tenths.c_str());
                }

                rapidjson::StringBuffer buffer;
                JsonWriter w(buffer);
                w.StartObject();
                w.Key("events");
                w.Int64(done);
                w.Key("seed");
                w.Uint(useSeed);
                w.Key("frames");
                w.Int64(frames);
                w.Key("kinds");
                w.StartObject();
                for (int k = 0; k < MonkeyPlanner::kKindCount; ++k) {
                    w.Key(MonkeyPlanner::kindName(k));
                    w.Int64(kinds[k]);
                }
                w.EndObject();
                w.Key("scenes");
                w.StartArray();
                for (int scene : scenes) {
                    w.Int(scene);
                }
                w.EndArray();
                w.Key("scene");
                if (rules.sceneNumber) {
                    w.Int(rules.sceneNumber());
                } else {
                    w.Null();
                }
                w.EndObject();
                d.output().printLine(buffer.GetString());
            };
        });
}

} // namespace lark::player
