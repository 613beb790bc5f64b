/*
 * Keeps a short list of run scores as comma-separated text in Prefs. Both functions start from
 * parse: record adds a score, cuts the list and writes it back, while top merges in "bestScore"
 * for the returned list only and stores nothing.
 */
#include "frontend/LocalBoard.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "framework/Debug.h"
#include "platform/prefs.h"

namespace rf::LocalBoard {

namespace {

std::vector<int> parse(const std::string& packed) {
    std::vector<int> out;
    size_t at = 0;
    // The empty check keeps a fresh profile from logging a damaged entry. With "12,5," the last
    // pass has at == size and logs the empty tail.
    while (at <= packed.size() && !packed.empty()) {
        const size_t end = std::min(packed.find(',', at), packed.size());
        int v = 0;
        const char* first = packed.data() + at;
        const char* last = packed.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, v);
        // ptr != last rejects trailing characters, so "12x" is dropped whole instead of read as
        // 12.
        if (ec != std::errc() || ptr != last || v < 0) {
            Debug::LogWarning("[LocalBoard] ignoring a damaged entry in " + std::string(kKey));
        } else {
            out.push_back(v);
        }
        at = end + 1;
    }
    return out;
}

}  // namespace

std::vector<int> top() {
    std::vector<int> scores = parse(Prefs::GetString(kKey, ""));
    const int best = Prefs::GetInt("bestScore", 0);
    if (best > 0 && std::find(scores.begin(), scores.end(), best) == scores.end())
        scores.push_back(best);
    std::sort(scores.begin(), scores.end(), std::greater<>());
    scores.erase(std::remove(scores.begin(), scores.end(), 0), scores.end());
    if (scores.size() > static_cast<size_t>(kSize)) scores.resize(kSize);
    return scores;
}

void record(int score) {
    if (score <= 0) return;
    // The stored list only: "bestScore" may already hold this very run.
    std::vector<int> scores = parse(Prefs::GetString(kKey, ""));
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<>());
    // Cutting after the descending sort drops the lowest score; equal scores keep separate places.
    if (scores.size() > static_cast<size_t>(kSize)) scores.resize(kSize);
    std::string packed;
    for (int s : scores)
        packed += (packed.empty() ? "" : ",") + std::to_string(s);
    Prefs::SetString(kKey, packed);
}

}  // namespace rf::LocalBoard
