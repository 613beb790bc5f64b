// The last link of the data-file chain: text to a table of string cells, and the lookups every
// table reader uses. Row 0 is the header; header cell 0 labels the key column and is never matched
// by name. Cells are split at every ',' with no quoting, escaping or trimming.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/TextLoader.h"

namespace rf {

// A non-empty cell read as a number that is not one (or an int outside 32 bits). Thrown from the
// lookup so that the operation asking for the value is abandoned; the engine logs it.
class CsvParseError : public std::runtime_error {
  public:
    CsvParseError(const std::string& table, int row, int column, const std::string& cell,
                  const char* kind);

    int row() const { return _row; }
    int column() const { return _column; }
    const std::string& cell() const { return _cell; }

  private:
    int _row;
    int _column;
    std::string _cell;
};

// Number grammar of table cells, independent of the process locale.
// Integers: optional white space around, optional leading sign, decimal digits, 32-bit range.
std::optional<int> csvParseInt(std::string_view text);
// Floats: optional white space around, an optional leading or trailing sign (not both), digits
// with an optional '.' and optional ',' group separators in the integer part, no exponent.
// Parsed as a double and narrowed to float (out of float range gives an infinity).
std::optional<float> csvParseFloat(std::string_view text);

class CSV : public TextLoader {
  public:
    CSV() = default;

    // Decodes and splits; on a decode failure the previous rows stay.
    bool loadData(std::string_view bytes) override;
    bool loadDataPublic(std::string_view bytes) { return loadData(bytes); }
    // The same steps as CSV::loadData, whatever a subclass overrides.
    bool loadDataByte(std::string_view bytes) { return CSV::loadData(bytes); }

    // Rows including the header.
    int getCount() const { return static_cast<int>(m_ArrayData.size()); }
    // First header cell from index 1 whose text equals `name` exactly; -1 when none.
    int getcol(const std::string& name) const;

    // The cell untrimmed, or "" when the row, the column or the cell does not exist.
    std::string getString(int row, const std::string& name) const;
    std::string getString(int row, int col) const;
    // "NULL" names column 1 whatever the header says. 0 for a missing or empty cell; throws
    // CsvParseError for a cell that is not an integer.
    int getInt(int row, const std::string& name) const;
    int getInt(int row, int col) const;
    // Like getInt, but "NULL" is an ordinary column name here.
    float getFloat(int row, const std::string& name) const;

    // All lines of the text in file order; row 0 is the header. Never changed after loading.
    std::vector<std::vector<std::string>> m_ArrayData;
    // Number of data rows after the header (row count - 1, and 0 for a table without rows).
    int length = 0;

  private:
    const std::string* cell(int row, int col) const;
};

}  // namespace rf
