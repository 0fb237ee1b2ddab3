// The settings store's crash campaign: a crash child (tests/durability/CrashChild.cpp)
// plays progress steps on one store file and is killed with SIGKILL, again and again;
// after each kill the store is opened as the next launch opens it and must open
// cleanly (no log line, nothing moved aside, integrity check ok, writable) and hold
// every write the child acknowledged, each save whole. Kills alternate between the
// campaign's timer (a random number of microseconds after the launch, which lands
// anywhere: start-up, recovery, a save, between saves) and the child's own hand at a
// random call into SQLite's file layer (a kind of call first, each kind as likely:
// open, read, write, sync, truncate, size, locks, the WAL index; then one call of that
// kind, of a save, a checkpoint or the opening), chosen over a span measured first by
// a child that counts its calls. The same seed gives the same kill points.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lark::durability {

struct CampaignOptions {
    std::string child;  // the crash child executable
    std::string folder; // made empty at the start; holds the store
    int kills = 20;
    std::uint64_t seed = 1;
    std::string fault = "none"; // passed to the child (see CrashChild.cpp)
    bool timerKills = true;     // false: every kill at a call into SQLite
    // How far the kills reach: the span of the calls (and the time) of this many writes.
    int span = 1200;
};

struct CampaignResult {
    int kills = 0;
    int timerKills = 0;
    int callKills = 0;
    std::int64_t writesAcknowledged = 0;
    std::map<std::string, std::int64_t> callsInSpan; // by kind of call
    std::int64_t microsInSpan = 0;
    // Where the kills landed: "start-up", "in a write", "between writes", or the
    // SQLite call ("write before", "sync after", ...).
    std::map<std::string, int> landings;
    int lost = 0;      // acknowledged values not in the store
    int torn = 0;      // stores holding part of a write
    int unclean = 0;   // opens that logged, moved aside or failed the integrity check
    int refused = 0;   // writes the child was told had failed
    int badReads = 0;  // start-ups that read something else than the store held
    int otherFailures = 0; // a child that died otherwise, hung, or spoke nonsense
    std::vector<std::string> problems; // the first few, in words

    bool clean() const { return lost + torn + unclean + refused + badReads + otherFailures == 0; }
    std::string summary() const;
};

CampaignResult runCampaign(const CampaignOptions& options);

} // namespace lark::durability
