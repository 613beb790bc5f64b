// The profile's own SQLite file layer: the default one, except that a WAL frame's 24-byte
// header and the page after it go to the file in one write instead of two.
#pragma once

namespace rf {

// Registers the layer once (not as the default) and returns its name for sqlite3_open_v2, or
// null when it could not be set up (the default layer is used then).
const char* profileVfsName();

}  // namespace rf
