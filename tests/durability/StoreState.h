// What the crash child and the campaign tell each other on the pipe: whole store
// contents as one line of text ("key=type:value" words, keys in order), and the
// progress keys of the game with the values a read gives when they are absent.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/SettingsStore.h"

namespace lark::durability {

using StoreState = std::map<std::string, SettingValue>;

inline std::string valueText(const SettingValue& value)
{
    if (const bool* b = std::get_if<bool>(&value)) {
        return *b ? "bool:true" : "bool:false";
    }
    if (const int* i = std::get_if<int>(&value)) {
        return "int:" + std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "float:%.9g", static_cast<double>(*f)); // reads back exactly
        return buffer;
    }
    return "string:" + std::get<std::string>(value);
}

// Keys and strings of the game hold no blanks and no '='.
inline std::string stateText(const StoreState& state)
{
    std::string text;
    for (const auto& [key, value] : state) {
        if (!text.empty()) {
            text += ' ';
        }
        text += key + '=' + valueText(value);
    }
    return text;
}

inline std::optional<StoreState> parseStateText(std::string_view text)
{
    StoreState state;
    std::istringstream words{std::string(text)};
    std::string word;
    while (words >> word) {
        std::size_t equals = word.find('=');
        std::size_t colon = word.find(':', equals);
        if (equals == std::string::npos || colon == std::string::npos) {
            return std::nullopt;
        }
        std::optional<SettingValue> value =
            SettingsStore::parseValue(std::string_view(word).substr(equals + 1, colon - equals - 1),
                                      std::string_view(word).substr(colon + 1));
        if (!value) {
            return std::nullopt;
        }
        state[word.substr(0, equals)] = *value;
    }
    return state;
}

// The settings keys the game keeps its progress and its two publisher answers under,
// spelled out here as the game's documentation gives them, with what a read gives
// when the key is absent.
inline const StoreState& gameKeyDefaults()
{
    static const StoreState defaults = [] {
        StoreState keys = {
            {"coin", 0}, {"rewardVideoStepNum", 0}, {"map_role_x", 0.0f}, {"map_role_y", 0.0f}, {"map", 0},
            {"yinsi_agree", false}, {"has_pingfen", false},
        };
        for (int id = 1; id <= 6; ++id) {
            keys["map" + std::to_string(id) + "_open"] = false;
            keys["trophy" + std::to_string(id) + "_x"] = 0;
            keys["trophy" + std::to_string(id) + "_y"] = 0;
            keys["trophy" + std::to_string(id) + "_open"] = false;
        }
        for (int id = 1; id <= 12; ++id) {
            keys["collection" + std::to_string(id) + "_open"] = false;
        }
        return keys;
    }();
    return defaults;
}

// What the game holds after reading a store that holds `stored`: every game key with
// its stored value or its default, and the first map step open whatever is stored.
inline StoreState expectedRead(const StoreState& stored)
{
    StoreState read = gameKeyDefaults();
    for (auto& [key, value] : read) {
        if (auto it = stored.find(key); it != stored.end()) {
            value = it->second;
        }
    }
    read["map1_open"] = true;
    return read;
}

} // namespace lark::durability
