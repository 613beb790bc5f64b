/*
 * Turns the text of one command-line value into a number, a seed or a path, or throws a UsageError
 * that quotes the text. Both numeric parsers rely on std::from_chars reporting no error and
 * stopping exactly at the end of the text. intValue adds nothing to wholeNumber but the narrowing.
 */
#include "app/autoplay/command_line.h"

#include <charconv>
#include <limits>

namespace rf::cli {
namespace {

std::string quoted(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q.append(1, '\'').append(text).append(1, '\'');
    return q;
}

[[noreturn]] void refuse(std::string_view option, std::string_view wanted, std::string_view text) {
    std::string message(option);
    message.append(" needs ").append(wanted).append(", not ").append(quoted(text));
    throw UsageError(message);
}

}  // namespace

long long wholeNumber(std::string_view option, std::string_view text, long long lo, long long hi) {
    const std::string wanted =
        "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    const bool negative = !text.empty() && text.front() == '-';
    // from_chars takes a '-' but never a '+' or a space; a lone '-' or "-0" stays a refusal for
    // options that cannot be negative.
    if (text.empty() || (negative && lo >= 0)) refuse(option, wanted, text);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // The tests catch different texts. With lo 1 and hi 5, "abc" or a number too big for long long
    // sets ec, "3x" leaves ptr before end, and "9" parses but lies above hi.
    if (ec != std::errc() || ptr != end || value < lo || value > hi) refuse(option, wanted, text);
    return value;
}

int intValue(std::string_view option, std::string_view text, int lo, int hi) {
    // The cast loses nothing, because lo and hi are ints and wholeNumber returns a value between
    // them.
    return static_cast<int>(wholeNumber(option, text, lo, hi));
}

uint64_t seedValue(std::string_view option, std::string_view text) {
    constexpr const char* wanted = "a whole number from 0 to 18446744073709551615";
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() == '-') refuse(option, wanted, text);
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) refuse(option, wanted, text);
    return value;
}

std::string pathValue(std::string_view option, std::string_view text) {
    if (text.empty()) refuse(option, "a path", text);
    return std::string(text);
}

}  // namespace rf::cli
