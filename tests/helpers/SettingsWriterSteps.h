// The sequence of writes the settings writer makes, shared by the writer and the test
// that kills it: step s writes one value under one of eight keys, each step's value
// telling the step apart from the others under that key; odd steps then make a save
// of several keys in one batch, as the game saves its progress.
#pragma once

#include <string>

#include "engine/services/SettingsStore.h"

namespace lark::testing {

constexpr int kWriterKeys = 8;

inline std::string writerKey(int step)
{
    return "k" + std::to_string(step % kWriterKeys);
}

// Keys 0-2 hold ints, 3-4 floats, 5-6 bools, 7 a string. Bools repeat, so a bool's
// step is only known up to its parity; the test allows for that.
inline SettingValue writerValue(int step)
{
    int key = step % kWriterKeys;
    if (key < 3) {
        return step;
    }
    if (key < 5) {
        return static_cast<float>(step) + 0.5f;
    }
    if (key < 7) {
        return (step / kWriterKeys) % 2 == 1;
    }
    return "v" + std::to_string(step);
}

// The save: every one of its keys holds the number of the step that made it.
constexpr int kSaveKeys = 8;

inline bool stepSaves(int step)
{
    return step % 2 == 1;
}

inline std::string saveKey(int index)
{
    return "save" + std::to_string(index);
}

inline void applyWriterStep(SettingsStore& store, int step)
{
    std::string key = writerKey(step);
    SettingValue value = writerValue(step);
    if (const bool* b = std::get_if<bool>(&value)) {
        store.setBoolForKey(key, *b);
    } else if (const int* i = std::get_if<int>(&value)) {
        store.setIntegerForKey(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        store.setFloatForKey(key, *f);
    } else {
        store.setStringForKey(key, std::get<std::string>(value));
    }
    if (stepSaves(step)) {
        SettingsStore::Batch save(store);
        for (int index = 0; index < kSaveKeys; ++index) {
            store.setIntegerForKey(saveKey(index), step);
        }
    }
}

} // namespace lark::testing
