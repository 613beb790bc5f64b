// The table reader and every lookup on whatever bytes a table file may hold.
#include <cstdint>
#include <string>

#include "data/CSV.h"

// Loads the input as one table, then probes the cell lookups inside and just outside its bounds.
// Input the loader refuses ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rf::CSV csv;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!csv.loadDataPublic(bytes)) return 0;
    const int rows = csv.getCount();
    // The row count must be one more than length, such as 4 rows with length 3; the one exception
    // is 0 for both.
    if (rows != csv.length + 1 && !(rows == 0 && csv.length == 0)) __builtin_trap();
    const std::string names[] = {"NULL",    "type", "color",  "boost", "manual",
                                 "degree1", "rate", "skinid", ""};
    // Runs from -1 to rows inclusive, so a table of 3 rows is also asked for rows -1 and 3. The
    // cap keeps a long table from slowing each run.
    for (int row = -1; row <= rows && row < 64; ++row) {
        for (const std::string& name : names) {
            (void)csv.getString(row, name);
            try {
                (void)csv.getInt(row, name);
            } catch (const rf::CsvParseError&) {
            }
            try {
                (void)csv.getFloat(row, name);
            } catch (const rf::CsvParseError&) {
            }
        }
        for (int col = -1; col < 12; ++col) {
            (void)csv.getString(row, col);
            try {
                (void)csv.getInt(row, col);
            } catch (const rf::CsvParseError&) {
            }
        }
    }
    if (rows > 0) {
        for (const std::string& cell : csv.m_ArrayData[0])
            (void)csv.getcol(cell);
    }
    return 0;
}
