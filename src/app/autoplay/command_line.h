// Strict reading of command-line values, shared by every option of the game's command line.
// A value is taken whole or refused: no empty text, no spaces, no trailing letters, no sign where
// the option has none, nothing out of range. A refusal is a UsageError naming the option; the
// command line reports it and exits with code 2.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rf::cli {

constexpr int kUsageExit = 2;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A whole decimal number from `lo` to `hi`; a leading '-' only when `lo` is negative.
long long wholeNumber(std::string_view option, std::string_view text, long long lo, long long hi);
// A whole number that fits an int, from `lo` to `hi`.
int intValue(std::string_view option, std::string_view text, int lo, int hi);
// A seed: a whole decimal number from 0 to 2^64 - 1.
uint64_t seedValue(std::string_view option, std::string_view text);
// A path: any non-empty text.
std::string pathValue(std::string_view option, std::string_view text);

}  // namespace rf::cli
