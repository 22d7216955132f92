#include "game/model/RZNearestKey.h"

#include <algorithm>
#include <cctype>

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
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = 0; i <= n; i++)
        d[i][0] = i;
    for (size_t j = 0; j <= m; j++)
        d[0][j] = j;
    for (size_t i = 1; i <= n; i++) {
        for (size_t j = 1; j <= m; j++) {
            const size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

} // namespace

int rzNearestKey(const std::string& written, const std::vector<std::string>& keys)
{
    int nearest = -1;
    size_t best = 0;
    for (size_t i = 0; i < keys.size(); i++) {
        const size_t distance = editDistance(written, keys[i]);
        const size_t allowed = std::max<size_t>(2, std::max(written.size(), keys[i].size()) / 4);
        if (distance > allowed || (nearest >= 0 && distance >= best))
            continue;
        nearest = static_cast<int>(i);
        best = distance;
    }
    return nearest;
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
    if (first >= 0 && static_cast<size_t>(first) < keys.size())
        add(keys[static_cast<size_t>(first)]);
    for (size_t i = 0; i < keys.size(); i++)
        if (static_cast<int>(i) != first)
            add(keys[i]);
    return text;
}
