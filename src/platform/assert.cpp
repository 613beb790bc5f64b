/*
 * Writes the message to stderr and flushes it before std::abort, which need not flush open
 * streams.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace rf {

void assertFailed(const char* condition, const char* fix, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n  fix: %s\n", file, line, condition, fix);
    std::fflush(stderr);
    std::abort();
}

}  // namespace rf
