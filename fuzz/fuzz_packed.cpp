// The profile's packed lists, date stamps and clock texts, on any text a damaged store holds.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "gameplay/Base.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rf::fuzz::Input in(data, size);
    const std::string text = in.rest();
    if (const auto list = rf::Base::unpackList(text)) {
        // What unpacks packs back to a text that unpacks to the same list.
        if (rf::Base::unpackList(rf::Base::packList(*list)) != list) __builtin_trap();
    }
    const rf::DateTime when = rf::DateTime::fromParts(2026, 6, 15, 9, 30, 0);
    (void)rf::Base::sameDay(text, when);
    if (const auto t = rf::DateTime::parseClockText(text)) {
        const auto again = rf::DateTime::parseClockText(t->toClockText());
        if (!again || again->ticks != t->ticks) __builtin_trap();
    }
    (void)rf::DateTime::parseGeneral(text);
    return 0;
}
