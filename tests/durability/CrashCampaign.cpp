// The campaign's rounds: launch the child, let it play, kill it (or let it kill itself),
// then open the store as the next launch would and compare it with what the child
// acknowledged. The child's reports come on a pipe read all the while it runs, so it
// never waits on a full pipe.
#include "tests/durability/CrashCampaign.h"

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "tests/durability/StoreState.h"

namespace fs = std::filesystem;

namespace lark::durability {

namespace {

using Clock = std::chrono::steady_clock;

// What one launch of the child left behind. The status is the raw value from waitpid, so it has to
// be read with WIFEXITED, WIFSIGNALED and their kin. It means nothing when startFailed is set.
struct ChildRun {
    std::string output;
    int status = 0;
    bool timedOut = false;
    bool startFailed = false;
    // Wall time from just before the fork until the child was reaped, so process start and the
    // draining of the pipe are included.
    std::int64_t micros = 0;
};

// Runs the child with `args`; kills it `killAfterMicros` after the start (never when
// negative). A child still running after `limitMillis` is killed and counts as hung.
ChildRun runChild(const std::string& child, const std::vector<std::string>& args, std::int64_t killAfterMicros,
                  int limitMillis)
{
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.startFailed = true;
        return run;
    }
    // The argument array is built before the fork, so the forked copy has nothing left to allocate
    // and goes straight to dup2, close and execv. The pointers borrow from child and args, which
    // outlive the call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(child.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // Taken before the fork, so a small killAfterMicros can hit the child before it has even
    // reached its own main.
    const Clock::time_point start = Clock::now();
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        run.startFailed = true;
        return run;
    }
    // In the child, the pipe becomes standard output. If execv fails, _exit ends the copy without
    // running the parent's exit handlers, and status 127 later counts as a failure because it is
    // no SIGKILL.
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(child.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // With no timer the kill time is the far end of the clock, so the min below picks giveUp.
    const Clock::time_point killAt =
        killAfterMicros >= 0 ? start + std::chrono::microseconds(killAfterMicros) : Clock::time_point::max();
    const Clock::time_point giveUp = start + std::chrono::milliseconds(limitMillis);
    bool killed = false;
    char buffer[65536];
    for (;;) {
        Clock::time_point now = Clock::now();
        if (!killed && now >= killAt) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        if (!killed && now >= giveUp) {
            ::kill(pid, SIGKILL);
            killed = true;
            run.timedOut = true;
        }
        // After the kill the loop keeps reading, because reports written before death may still
        // sit in the pipe. The deadline moves to ten seconds past the limit, which bounds the wait
        // should something else hold the write end open.
        Clock::time_point until = killed ? giveUp + std::chrono::seconds(10) : std::min(killAt, giveUp);
        auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
        // The deadline can pass between two turns of the loop, and ppoll rejects a negative
        // timeout with EINVAL.
        if (wait.count() < 0) {
            wait = std::chrono::nanoseconds(0);
        }
        timespec timeout{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
        pollfd p{fds[0], POLLIN, 0};
        int ready = ::ppoll(&p, 1, &timeout, nullptr);
        // A signal to this process only interrupts the wait. The next turn computes the remaining
        // time afresh, so interruptions do not stretch the deadline.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            if (killed) {
                run.timedOut = true; // killed, yet the pipe stays open
                break;
            }
            // The time ran out with the child still alive: the top of the loop now sees that
            // killAt or giveUp has come and sends the signal.
            continue;
        }
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // Zero is end of file, which comes once every write end is closed. That is why the parent
        // closed its own copy right after the fork; otherwise this loop would wait for its
        // deadline even with the child dead.
        if (n <= 0) {
            break; // the child is gone
        }
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::waitpid(pid, &run.status, 0);
    run.micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    return run;
}

// The child's reports, up to the last whole line.
struct Reports {
    std::optional<StoreState> read;
    std::optional<StoreState> acknowledged; // the store after the last acknowledged write
    std::optional<StoreState> pending;      // after the write begun but not answered
    std::int64_t acks = 0;
    int refused = 0;
    std::string killedIn; // the call the child killed itself in
    std::map<std::string, std::int64_t> counted; // file calls by kind
    std::string nonsense;
};

// Replays the child's lines in order, so pending and acknowledged end up describing the moment of
// death. At most one write is pending at a time: W opens it, and A or F with the same number
// closes it.
Reports parseReports(const std::string& output)
{
    Reports reports;
    // The child numbers its writes from 0, so -1 matches none of them.
    std::int64_t pendingNumber = -1;
    std::size_t at = 0;
    // A kill can cut the last line short, and text without its newline is dropped. A cut "A 12"
    // could otherwise pass for "A 1"; dropped, it leaves write 12 pending, and the check accepts
    // the store with or without it.
    for (std::size_t end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = output.substr(at, end - at);
        std::string rest = line.size() > 2 ? line.substr(2) : "";
        char kind = line.size() >= 2 && line[1] == ' ' ? line[0] : '?';
        if (kind == 'R') {
            reports.read = parseStateText(rest);
            if (!reports.read) {
                reports.nonsense = line;
            }
        } else if (kind == 'W') {
            // The rest of a W line is the number, a blank and the state: for "W 7 <state>", blank
            // is 1, the number is 7 and the state starts at index 2.
            std::size_t blank = rest.find(' ');
            pendingNumber = std::stoll(rest.substr(0, blank));
            reports.pending = parseStateText(blank == std::string::npos ? "" : rest.substr(blank + 1));
            if (!reports.pending) {
                reports.nonsense = line;
            }
        } else if ((kind == 'A' || kind == 'F') && reports.pending && std::stoll(rest) == pendingNumber) {
            // An answer with another number, or one with no write pending, does not get here but
            // falls through to nonsense. A refused write leaves acknowledged as it was.
            if (kind == 'A') {
                reports.acknowledged = reports.pending;
                ++reports.acks;
            } else {
                ++reports.refused;
            }
            reports.pending.reset();
        } else if (kind == 'K') {
            reports.killedIn = rest;
        } else if (line.rfind("C ", 0) == 0 || line == "C") {
            std::istringstream words(rest);
            std::string word;
            while (words >> word) {
                std::size_t equals = word.find('=');
                if (equals != std::string::npos) {
                    reports.counted[word.substr(0, equals)] = std::stoll(word.substr(equals + 1));
                }
            }
        } else {
            reports.nonsense = line;
        }
    }
    return reports;
}

// Returns "ok" for a sound database, otherwise the first row of SQLite's findings or an error
// text. It uses a read-only connection of its own, so the answer does not depend on the store's
// connection.
std::string integrity(const std::string& db)
{
    sqlite3* handle = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into the string first. The same goes for the error message and the handle's
            // closing.
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            answer = sqlite3_errmsg(handle);
        }
        sqlite3_finalize(stmt);
    }
    // Closed on the failure path too, since sqlite3_open_v2 usually hands out a handle even when
    // it fails.
    sqlite3_close(handle);
    return answer;
}

// Lists the keys whose values differ, or which only one side has, as text to append to a problem.
// Equal states give an empty string.
std::string differences(const StoreState& found, const StoreState& wanted)
{
    std::string text;
    // The union of both key sets: insert skips keys already there, and only the keys are used, so
    // whose value stays does not matter.
    StoreState keys = found;
    keys.insert(wanted.begin(), wanted.end());
    for (const auto& [key, unused] : keys) {
        auto f = found.find(key);
        auto w = wanted.find(key);
        if (f == found.end() || w == wanted.end() || !(f->second == w->second)) {
            text += " " + key + ": " + (f == found.end() ? "absent" : valueText(f->second)) + " instead of "
                    + (w == wanted.end() ? "absent" : valueText(w->second)) + ";";
        }
    }
    return text;
}

// One campaign from start to finish. Each round builds on the last: the same database file goes on
// growing through all kills, and _stored carries what the previous check found into the next
// comparison.
class Campaign {
public:
    explicit Campaign(const CampaignOptions& options) : _options(options), _random(options.seed) {}

    CampaignResult run()
    {
        std::error_code ec;
        // Values left by an earlier campaign would contradict _stored, which starts empty. An
        // error here is ignored, while create_directories throws if the folder cannot be made.
        fs::remove_all(_options.folder, ec);
        fs::create_directories(_options.folder);
        _db = (fs::path(_options.folder) / "settings.db").string();
        Logger::getInstance().setEcho(false);
        // Without the counts there is no call to aim at, so the campaign ends with no kills and
        // one other failure, which keeps clean() false.
        if (!measureSpan()) {
            return _result;
        }
        for (int round = 0; round < _options.kills; ++round) {
            playAndKill(round);
        }
        Logger::getInstance().setEcho(true);
        return _result;
    }

private:
    // Keeps the first twelve texts so that a broken store does not flood the summary; the counters
    // in the result go on counting. Rounds start at 0 but are reported from 1.
    void problem(int round, const std::string& text)
    {
        if (_result.problems.size() < 12) {
            _result.problems.push_back("kill " + std::to_string(round + 1) + ": " + text);
        }
    }

    // A child that counts its file calls over `span` writes on a store of its own, in
    // the state every launch after the first meets: written before and closed (the
    // check after each kill closes it). The first child makes that store, the second
    // is counted.
    bool measureSpan()
    {
        std::string db = (fs::path(_options.folder) / "span" / "settings.db").string();
        fs::create_directories(fs::path(db).parent_path());
        ChildRun run;
        for (int launch = 0; launch < 2; ++launch) {
            run = runChild(_options.child, {db, std::to_string(_random()), "count:" + std::to_string(_options.span)},
                           -1, 120000);
        }
        Reports reports = parseReports(run.output);
        // The counting child must end by itself with status 0 and have every write acknowledged.
        // With a span of 1200, 1199 acknowledgements are a failure, as the counts would then
        // describe a different span.
        if (run.startFailed || run.timedOut || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0
            || reports.counted.empty() || reports.acks != _options.span) {
            ++_result.otherFailures;
            _result.problems.push_back("the counting child failed (status " + std::to_string(run.status) + ", "
                                       + std::to_string(reports.acks) + " writes acknowledged)");
            return false;
        }
        _result.callsInSpan = reports.counted;
        for (const auto& [kind, count] : reports.counted) {
            _kinds.push_back(kind);
        }
        // The time covers the whole second launch, start-up included, so timer kills can land
        // there too.
        _result.microsInSpan = run.micros;
        return true;
    }

    void playAndKill(int round)
    {
        // With timer kills on, even rounds use the timer and odd rounds a call: 20 kills make 10
        // of each.
        const bool byTimer = _options.timerKills && round % 2 == 0;
        std::string kill = "none";
        std::int64_t killAfter = -1;
        if (byTimer) {
            killAfter = std::uniform_int_distribution<std::int64_t>(0, _result.microsInSpan)(_random);
        } else {
            // A kind of call first, each as likely as the next, then one call of it.
            const std::string& kind = _kinds[_random() % _kinds.size()];
            // Calls are numbered from 1, as the child increments its counter before comparing. A
            // kind is listed only once it has been met, so its count is at least 1 and the range
            // is never empty. The third sync, killed once it has returned, becomes
            // "io:sync:3:after".
            std::int64_t call = std::uniform_int_distribution<std::int64_t>(1, _result.callsInSpan.at(kind))(_random);
            kill = "io:" + kind + ":" + std::to_string(call) + (_random() % 2 == 0 ? ":before" : ":after");
        }
        std::vector<std::string> args = {_db, std::to_string(_random()), kill};
        if (_options.fault != "none") {
            args.push_back(_options.fault);
        }
        ChildRun run = runChild(_options.child, args, killAfter, 60000);
        Reports reports = parseReports(run.output);
        const std::string how = byTimer ? "by the timer at " + std::to_string(killAfter) + " us" : "at call " + kill;

        // A hung child is also ended with SIGKILL, so this alone does not prove a planned kill;
        // timedOut is tested beside it.
        bool killedBySigkill = WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;
        if (reports.killedIn == "unreached") {
            reports.killedIn = "call not reached, killed after the span";
        }
        // A child meant to kill itself announces the call first. SIGKILL without that report came
        // from elsewhere and is not counted as a kill.
        if (run.startFailed || run.timedOut || !killedBySigkill || !reports.nonsense.empty()
            || (!byTimer && reports.killedIn.empty())) {
            ++_result.otherFailures;
            problem(round, "the child (killed " + how + ") ended with status " + std::to_string(run.status)
                               + (run.timedOut ? ", hung" : "")
                               + (reports.nonsense.empty() ? "" : ", said \"" + reports.nonsense + "\""));
            // A child that never started has not touched the store, so _stored still holds for the
            // next round.
            if (!run.startFailed) {
                check(round, how, reports); // whatever ended it, the store must hold
            }
            return;
        }
        ++_result.kills;
        ++(byTimer ? _result.timerKills : _result.callKills);
        // For the timer, the reports tell the place: no R line means start-up was not finished,
        // and an open W means a write was under way.
        std::string landing = !byTimer              ? reports.killedIn
                              : !reports.read       ? "start-up"
                              : reports.pending     ? "in a write"
                                                    : "between writes";
        ++_result.landings[landing];
        _result.writesAcknowledged += reports.acks;
        _result.refused += reports.refused;
        if (reports.refused > 0) {
            problem(round, std::to_string(reports.refused) + " writes were refused by a healthy store");
        }
        // Compares with what the previous check found, not with the last acknowledged state,
        // because a write in flight at that kill may have gone in.
        if (reports.read && *reports.read != expectedRead(_stored)) {
            ++_result.badReads;
            problem(round, "start-up read" + differences(*reports.read, expectedRead(_stored)));
        }
        check(round, how, reports);
    }

    // The next launch opens the store.
    void check(int round, const std::string& how, const Reports& reports)
    {
        SettingsStore& store = SettingsStore::getInstance();
        // Emptied first, so that the lines gathered below come from this opening alone. A clean
        // opening logs nothing.
        Logger::getInstance().clear();
        store.open(_db);
        std::string said;
        for (const LogLine& line : Logger::getInstance().lines()) {
            said += " \"" + line.text + "\"";
        }
        std::string why;
        if (!said.empty()) {
            why += " it logged" + said + ";";
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(_options.folder)) {
            if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
                why += " " + entry.path().filename().string() + " was moved aside;";
            }
        }
        // A store can be writable and yet sit at another path, so both are asked.
        if (!store.isWritable() || store.getPath() != _db) {
            why += " it does not take writes;";
        }
        if (std::string answer = integrity(_db); answer != "ok") {
            why += " integrity check: " + answer + ";";
        }
        // Read before the close, which must come before the next child is launched on the same
        // file.
        StoreState found = store.allValues();
        store.close();
        if (!why.empty()) {
            ++_result.unclean;
            problem(round, "killed " + how + ", the store did not open cleanly:" + why);
        }

        // With no write acknowledged in this launch, the store must still hold what it held before
        // it.
        const StoreState& wanted = reports.acknowledged ? *reports.acknowledged : _stored;
        // Two whole states are right: the acknowledged one, or the pending one if the kill fell
        // between the commit and its answer. All else is sorted key by key.
        if (found != wanted && !(reports.pending && found == *reports.pending)) {
            // Every key should hold its acknowledged value, or the value of the write in
            // flight when that write went in whole with its answer unsent.
            int lost = 0;
            StoreState keys = found;
            keys.insert(wanted.begin(), wanted.end());
            for (const auto& [key, unused] : keys) {
                auto value = [&](const StoreState& state) {
                    auto it = state.find(key);
                    // An empty optional stands for an absent key, so a key missing on both sides
                    // counts as equal.
                    return it == state.end() ? std::optional<SettingValue>() : std::optional<SettingValue>(it->second);
                };
                bool likeWanted = value(found) == value(wanted);
                bool likePending = reports.pending && value(found) == value(*reports.pending);
                // Say coin 30 and trophy1_x 40 were acknowledged, and coin 45 and trophy1_x 90
                // were pending. Finding 45 and 40 loses nothing, since each value belongs to one
                // of the states, but the write is torn. Finding coin 12 fits neither and counts as
                // one lost value.
                lost += !likeWanted && !likePending;
            }
            if (lost > 0) {
                // Counts values, while torn counts stores. A store with both kinds of damage is
                // counted under lost only.
                _result.lost += lost;
                problem(round, "killed " + how + ", " + std::to_string(lost) + " acknowledged values lost:"
                                   + differences(found, wanted));
            } else {
                ++_result.torn;
                problem(round, "killed " + how + ", the store holds part of a write:" + differences(found, wanted));
            }
        }
        // The next round starts from what is really there, so one loss is not reported again after
        // every later kill.
        _stored = found;
    }

    CampaignOptions _options;
    // The single source of chance for child seeds, kinds, calls and times. Adding, dropping or
    // reordering a draw changes every later kill for a given seed.
    std::mt19937_64 _random;
    std::string _db;
    StoreState _stored; // what the store held after the last kill
    // Filled from a sorted map, so the same kinds give the same order and a drawn index means the
    // same kind.
    std::vector<std::string> _kinds; // of file calls, as the counting child met them
    CampaignResult _result;
};

} // namespace

CampaignResult runCampaign(const CampaignOptions& options)
{
    return Campaign(options).run();
}

std::string CampaignResult::summary() const
{
    std::ostringstream text;
    text << "kills: " << kills << " (" << timerKills << " by the timer within " << microsInSpan << " us, " << callKills
         << " at calls into SQLite, among the calls of the span:";
    for (const auto& [kind, count] : callsInSpan) {
        text << ' ' << kind << ' ' << count;
    }
    text << ")\n";
    text << "landed:";
    for (const auto& [where, count] : landings) {
        text << ' ' << where << ' ' << count << ';';
    }
    text << "\nacknowledged writes: " << writesAcknowledged
         << " (after each kill every key is checked against the last acknowledged write)\n";
    text << "lost: " << lost << ", torn writes: " << torn << ", unclean opens: " << unclean
         << ", refused writes: " << refused << ", wrong start-up reads: " << badReads
         << ", other failures: " << otherFailures << '\n';
    for (const std::string& p : problems) {
        text << "  " << p << '\n';
    }
    // The verdict covers every failure counter, not just lost: a single unclean opening or wrong
    // start-up read also gives FAILED.
    text << (clean() ? "result: no acknowledged write lost\n" : "result: FAILED\n");
    return text.str();
}

} // namespace lark::durability
