// The per-frame stepping of actions, with changes during the walk deferred.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

namespace lark {

// Steps actions once per frame and keeps a node alive for as long as it has any. Each target with
// actions has one entry, reached by address through _byTarget and in stepping order through
// _entries. Removal goes through removeSlot, which only empties the slot; compact later drops
// empty slots and entries. _updating counts the walks in progress and holds compact back until the
// outermost one ends, so indexes and Entry pointers stay valid while steps and stop() calls add or
// remove actions. Destruction takes the same path, so remaining actions still get stop() and their
// targets are released.
ActionManager::~ActionManager()
{
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const
{
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// `paused` counts only when the call creates the target's entry; an existing entry keeps the state
// it has.
void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    LARK_ASSERT(action != nullptr && target != nullptr, "addAction needs an action and a target");
    if (action == nullptr || target == nullptr) {
        return;
    }
    Entry* entry = find(target);
    if (entry == nullptr) {
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        // A node paused while it had no actions is remembered by the scheduler only.
        fresh->paused = paused || Director::getInstance()->getScheduler()->isTargetPaused(target);
        // Balanced by the release in compact() once the entry has run empty.
        target->retain();
        entry = fresh.get();
        _byTarget[target] = entry;
        _entries.push_back(std::move(fresh));
    }
    for (const auto& running : entry->actions) {
        LARK_ASSERT(running.get() != action, "action already running");
        // An installed assert handler may return, so a duplicate add still has to be turned away
        // here.
        if (running.get() == action) {
            return;
        }
    }
    // One object cannot run on two nodes at once: its start would reset the other run.
    LARK_ASSERT(action->getTarget() == nullptr, "action already running on another node");
    RefPtr<Action> instance(action);
    if (action->getTarget() != nullptr) {
        // The copy is what runs here, so removeAction with the pointer passed in does not reach
        // this run.
        instance = RefPtr<Action>(action->clone());
    }
    // Stored before the start, so code run by startWithTarget already finds the action in the
    // list.
    entry->actions.push_back(instance);
    instance->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& entry, std::size_t index)
{
    RefPtr<Action> action = entry.actions[index];
    // Emptied before stop(), so a removal made from inside stop() cannot find the action and stop
    // it twice. The local reference keeps the object alive until then.
    entry.actions[index].reset();
    if (action) {
        action->stop();
    }
    if (_updating == 0) {
        // `entry` may be gone after this, since compact() frees entries left without actions.
        compact();
    }
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    for (auto& entry : _entries) {
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i].get() == action) {
                removeSlot(*entry, i);
                // Outside a walk removeSlot has just compacted the lists, so both loops must be
                // left at once.
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    ++_updating; // keep the slots in place while we walk them
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeSlot(*entry, i);
        }
    }
    --_updating;
    if (_updating == 0) {
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Entry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    ++_updating;
    // The size is read again each round, so an action that a stop() adds to this target is removed
    // as well.
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i]) {
            removeSlot(*entry, i);
        }
    }
    --_updating;
    if (_updating == 0) {
        compact();
    }
}

void ActionManager::removeAllActions()
{
    // Copied first because each removal can shrink _entries. The pointers serve only as lookup
    // keys, so a target whose entry has vanished meanwhile is skipped without being dereferenced.
    std::vector<Node*> targets;
    for (auto& entry : _entries) {
        targets.push_back(entry->target);
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Entry* entry = find(target);
    if (entry == nullptr) {
        return nullptr;
    }
    for (const auto& action : entry->actions) {
        if (action && action->getTag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Entry* entry = find(target);
    if (entry == nullptr) {
        return 0;
    }
    // Slots emptied during a walk are still in the vector, so its size would count removed actions
    // too.
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    Entry* entry = find(target);
    return entry != nullptr && entry->paused;
}

void ActionManager::update(float dt)
{
    ++_updating;
    // Actions added during the walk start next frame, whichever target they run on:
    // fix every list's length before the first step (slots are not compacted meanwhile).
    const std::size_t entryCount = _entries.size();
    std::vector<std::size_t> actionCounts(entryCount);
    for (std::size_t e = 0; e < entryCount; ++e) {
        actionCounts[e] = _entries[e]->actions.size();
    }
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry* entry = _entries[e].get();
        if (entry->paused) {
            continue;
        }
        const std::size_t actionCount = actionCounts[e];
        // The pause flag is checked before each step: an action that pauses its own target holds
        // back the rest of the list in the same frame.
        for (std::size_t i = 0; i < actionCount && !entry->paused; ++i) {
            // A counted reference, because the step may drop the list's own one.
            RefPtr<Action> action = entry->actions[i];
            if (!action) {
                continue;
            }
            action->step(dt);
            // The step may have removed the action (or every action of the target).
            if (i < entry->actions.size() && entry->actions[i].get() == action.get() && action->isDone()) {
                removeSlot(*entry, i);
            }
        }
    }
    --_updating;
    if (_updating == 0) {
        compact();
    }
}

void ActionManager::compact()
{
    // Releasing a target can delete it, and its destructor comes back here: collect first.
    std::vector<Node*> released;
    for (auto& entry : _entries) {
        auto& actions = entry->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const RefPtr<Action>& a) { return !a; }),
                      actions.end());
    }
    auto it = std::remove_if(_entries.begin(), _entries.end(), [&](const std::unique_ptr<Entry>& entry) {
        if (entry->actions.empty()) {
            _byTarget.erase(entry->target);
            released.push_back(entry->target);
            return true;
        }
        return false;
    });
    // Must come before the releases: a node's destructor that asks for its actions to be removed
    // then finds no entry, and a nested compact() sees complete lists.
    _entries.erase(it, _entries.end());
    for (Node* target : released) {
        target->release();
    }
}

} // namespace lark
