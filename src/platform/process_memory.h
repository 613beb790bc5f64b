// How the process's heap gives memory back. A windowed run of the game keeps a software GL
// driver's dozens of threads beside its own workers; with the C library's defaults each thread
// that allocates gets a heap of its own, and freed pages stay resident until the top of a heap
// is free. shareOneHeap and returnFreeMemory cost the frame nothing measurable and keep the
// resident set near what is in use. Where the C library has no such controls (the browser
// build) they do nothing.
#pragma once

#include <cstddef>

namespace rf {

// One heap for every thread. Call before the first thread starts.
void shareOneHeap();

// Hands the free pages inside the heap back to the system (they come back zeroed when used
// again). Takes about a millisecond for the game's heap: call it at a quiet moment, not per frame.
void returnFreeMemory();

}  // namespace rf
