/*
 * Finds which keys a written text probably meant, for log messages. editDistance scores every key,
 * rzNearKeys keeps the close ones and orders them, rzNearestKey takes the best, and rzChoicesFor
 * renders all keys quoted with that best one first and marked.
 */
#include "game/model/RZNearestKey.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits between the texts (optimal string alignment: insertions, deletions, substitutions and
// swaps of neighbours), letters compared without regard to case.
size_t editDistance(const std::string& a, const std::string& b)
{
    const size_t n = a.size();
    const size_t m = b.size();
    // A full (n+1) by (m+1) table. Row 0 and column 0 hold the cost of building a prefix from
    // nothing, one edit per letter.
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = 0; i <= n; i++)
        d[i][0] = i;
    for (size_t j = 0; j <= m; j++)
        d[0][j] = j;
    for (size_t i = 1; i <= n; i++) {
        for (size_t j = 1; j <= m; j++) {
            const size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The transposition step compares case-insensitively like the rest, so "ab" and "BA"
            // are 1 apart.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

} // namespace

std::vector<int> rzNearKeys(const std::string& written, const std::vector<std::string>& keys)
{
    std::vector<std::pair<size_t, int>> near;
    for (size_t i = 0; i < keys.size(); i++) {
        const size_t distance = editDistance(written, keys[i]);
        // Worked example: "Sprit" against "Sprite" allows max(2, 6/4 = 1) = 2 and is 1 apart, so
        // it is kept. Two 12-letter texts allow 3 edits.
        const size_t allowed = std::max<size_t>(2, std::max(written.size(), keys[i].size()) / 4);
        if (distance <= allowed)
            near.emplace_back(distance, static_cast<int>(i));
    }
    // Closest first; equally close keys keep their order.
    std::stable_sort(near.begin(), near.end(),
                     [](const std::pair<size_t, int>& a, const std::pair<size_t, int>& b) { return a.first < b.first; });
    std::vector<int> places;
    places.reserve(near.size());
    for (const auto& [distance, place] : near)
        places.push_back(place);
    return places;
}

int rzNearestKey(const std::string& written, const std::vector<std::string>& keys)
{
    const std::vector<int> near = rzNearKeys(written, keys);
    return near.empty() ? -1 : near.front();
}

std::string rzChoicesFor(const std::string& written, const std::vector<std::string>& keys)
{
    const int nearest = rzNearestKey(written, keys);
    std::string choices = rzQuotedKeys(keys, nearest);
    if (nearest >= 0)
        choices.insert(keys[static_cast<size_t>(nearest)].size() + 2, " (the nearest)");
    return choices;
}

std::string rzQuotedKeys(const std::vector<std::string>& keys, int first)
{
    std::string text;
    auto add = [&text](const std::string& key) { text += (text.empty() ? "\"" : ", \"") + key + "\""; };
    // A negative or too-large `first` moves nothing, and the keys come out in their own order.
    if (first >= 0 && static_cast<size_t>(first) < keys.size())
        add(keys[static_cast<size_t>(first)]);
    for (size_t i = 0; i < keys.size(); i++)
        if (static_cast<int>(i) != first)
            add(keys[i]);
    return text;
}
