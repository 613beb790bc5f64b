// Number parsing: the table cells' integers and decimals, and the command line's strict values.
#include <cstdint>
#include <string>

#include "app/autoplay/command_line.h"
#include "data/CSV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto i = rf::csvParseInt(text)) {
        // A parsed integer prints back to a text that parses to the same value.
        if (rf::csvParseInt(std::to_string(*i)) != i) __builtin_trap();
    }
    (void)rf::csvParseFloat(text);
    try {
        const long long v = rf::cli::wholeNumber("--n", text, -1000000, 1000000);
        if (v < -1000000 || v > 1000000) __builtin_trap();
    } catch (const rf::cli::UsageError&) {
    }
    try {
        (void)rf::cli::seedValue("--seed", text);
    } catch (const rf::cli::UsageError&) {
    }
    return 0;
}
