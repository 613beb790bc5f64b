// The difficulty report: every level of a range played a number of times by each player model,
// from a prepared profile standing at that level, and the clear rates written as a table and a
// picture a designer can read at a glance.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"

namespace rf {

// One attempt at one level, a single life with no revive.
struct TryResult {
    bool won = false;
    long frames = 0;       // from the first frame of play to the win or the death
    int layers = 0;        // layers of the tower, the finish ring included
    int reachedLayer = 0;  // index of the layer the ball stood on at the end
    int type = 0;          // the level type of its row
};

// A fresh profile at `level` (1-based, as shown), with stamina to play; one attempt by `model`.
TryResult playTry(int level, const PlayerModel& model, uint64_t seed, int maxFrames = 60 * 90);

struct LevelStats {
    int level = 0;
    std::string model;
    int type = 0;  // the row's level type: 1 challenge, 2 depth
    int tries = 0;
    int clears = 0;
    double meanFrames = 0;                // over all tries
    std::array<int, 10> deathsByTenth{};  // deaths by the tenth of the tower where they happened
    double clearRate() const { return tries > 0 ? static_cast<double>(clears) / tries : 0.0; }
    // Tries a player needs on average to clear it (tries / clears); the tries made when none
    // cleared.
    double triesPerClear() const {
        return clears > 0 ? static_cast<double>(tries) / clears : static_cast<double>(tries) + 1;
    }
};

struct ReportOptions {
    std::vector<PlayerModel> models;
    int tries = 10;
    int from = 1, to = 300;
    int workers = 1;    // processes playing in parallel
    uint64_t seed = 1;  // the seed of try t of level l of model m is derived from it
    bool progress = false;
};

// Plays the range; the result is ordered by model, then level, whatever the number of workers.
std::vector<LevelStats> measureDifficulty(const ReportOptions& options);

std::string difficultyCsv(const std::vector<LevelStats>& stats);
// A line chart of the clear rate per level for every model, depth and challenge levels marked.
std::string difficultySvg(const std::vector<LevelStats>& stats);

// The command: measures, writes DIR/difficulty.csv and DIR/difficulty.svg, prints a summary.
int runDifficultyReport(const ReportOptions& options, const std::string& dir);

}  // namespace rf
