// Debug-build checks of how the engine is used. The message names the fix, not the symptom:
//   RF_ASSERT(target, "test the handle (if (h) ...) before using it: its object is gone");
// Release builds compile the checks away. A failed check prints where and what, then aborts,
// so a debugger or the crash replay stops right at the misuse.
#pragma once

namespace rf {

[[noreturn]] void assertFailed(const char* condition, const char* fix, const char* file, int line);

}  // namespace rf

#ifdef NDEBUG
#define RF_ASSERT(condition, fix) static_cast<void>(0)
#else
#define RF_ASSERT(condition, fix) \
    ((condition) ? static_cast<void>(0) : ::rf::assertFailed(#condition, fix, __FILE__, __LINE__))
#endif
