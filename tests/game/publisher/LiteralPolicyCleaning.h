// The policy cleaning done the plain way: every round searches the whole line again
// from its start and erases in place. Quadratic on long lines, so only the tests, the
// fuzz target (on short inputs) and the benchmark use it, as the reading the game's
// one-pass cleaning must agree with byte for byte.
#pragma once

#include <string>
#include <vector>

namespace game::testing {

inline std::vector<std::string> literalSplit(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    std::size_t position = 0;
    while (true) {
        const std::size_t found = text.find(separator, position);
        if (found == std::string::npos) {
            break;
        }
        pieces.push_back(text.substr(position, found - position));
        position = found + separator.size();
    }
    if (position < text.size()) {
        pieces.push_back(text.substr(position));
    }
    if (pieces.empty()) {
        pieces.push_back(text);
    }
    return pieces;
}

inline std::string literalCleanLine(std::string line)
{
    while (line.find('<') != std::string::npos && line.find('>') != std::string::npos) {
        const std::size_t open = line.find('<');
        const std::size_t close = line.find('>');
        if (close > open) {
            line.erase(open, close - open + 1);
        } else {
            line.erase(open);
        }
    }
    while (line.find('&') != std::string::npos && line.find(';') != std::string::npos) {
        const std::size_t amp = line.find('&');
        const std::size_t semi = line.find(';');
        if (semi > amp) {
            line.erase(amp, semi - amp + 1);
        } else if (semi + 1 < amp) {
            line.erase(amp);
        }
        line.insert(amp, 1, ' ');
    }
    return line;
}

inline std::string literalClean(const std::string& text)
{
    std::string output;
    for (const std::string& piece : literalSplit(text, "</p>")) {
        for (const std::string& line : literalSplit(piece, "<br/>")) {
            output += literalCleanLine(line);
            output += '\n';
        }
    }
    return output;
}

} // namespace game::testing
