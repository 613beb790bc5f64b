#include "data/CSV.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/charconv.h"

namespace rf {
namespace {

// The white space of the number grammar: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string describe(const std::string& table, int row, int column, const std::string& cell,
                     const char* kind) {
    std::string where = table.empty() ? std::string("table") : table;
    return "[CSV] " + where + " row " + std::to_string(row) + " column " + std::to_string(column) +
           ": \"" + cell + "\" is not " + kind;
}

}  // namespace

CsvParseError::CsvParseError(const std::string& table, int row, int column, const std::string& cell,
                             const char* kind)
    : std::runtime_error(describe(table, row, column, cell, kind)),
      _row(row),
      _column(column),
      _cell(cell) {}

std::optional<int> csvParseInt(std::string_view text) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    // Accumulate the magnitude; leading zeros are allowed, so stop only on real overflow.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t value = 0;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<float> csvParseFloat(std::string_view text) {
    std::string_view s = trim(text);
    bool negative = false;
    bool signSeen = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        signSeen = true;
        s.remove_prefix(1);
    }
    if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
        if (signSeen) return std::nullopt;
        negative = s.back() == '-';
        s.remove_suffix(1);
    }
    // Rebuild the plain digits so that the conversion never depends on the locale.
    std::string plain;
    plain.reserve(s.size() + 1);
    bool digits = false;
    bool point = false;
    for (char c : s) {
        if (isDigit(c)) {
            plain += c;
            digits = true;
        } else if (c == '.' && !point) {
            plain += c;
            point = true;
        } else if (c == ',' && digits && !point) {
            // group separator between integer digits
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double value = 0.0;
    auto [end, ec] = fromCharsFixed(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Without an exponent only hundreds of digits get here: too large for a double when the
        // integer part is not zero, otherwise a fraction too small to keep.
        const std::string_view whole = std::string_view(plain).substr(0, plain.find('.'));
        value = whole.find_first_not_of('0') != std::string_view::npos
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    } else if (ec != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    if (negative) value = -value;
    // Values past the float range round to infinity, as the hardware would; the cast itself would
    // be undefined there. The limit is halfway between FLT_MAX and 2^128.
    constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0;
    if (std::fabs(value) >= kFloatOverflow) {
        return negative ? -std::numeric_limits<float>::infinity()
                        : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

bool CSV::loadData(std::string_view bytes) {
    if (!TextLoader::loadData(bytes)) return false;
    m_ArrayData.clear();
    const std::string& text = _data;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> cells;
        for (size_t start = pos;;) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos || comma > end) comma = end;
            cells.emplace_back(text, start, comma - start);
            if (comma == end) break;
            start = comma + 1;
        }
        m_ArrayData.push_back(std::move(cells));
        pos = end;
        if (pos < text.size()) {
            const bool crlf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
            pos += crlf ? 2 : 1;
        }
    }
    // An empty text has no header either; 0 data rows, not -1, so that counts stay usable.
    length = std::max(0, getCount() - 1);
    return true;
}

int CSV::getcol(const std::string& name) const {
    if (m_ArrayData.empty()) return -1;
    const std::vector<std::string>& header = m_ArrayData.front();
    for (size_t i = 1; i < header.size(); ++i) {
        if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string* CSV::cell(int row, int col) const {
    if (row < 0 || row >= getCount() || col < 0) return nullptr;
    const std::vector<std::string>& cells = m_ArrayData[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= cells.size()) return nullptr;
    return &cells[static_cast<size_t>(col)];
}

std::string CSV::getString(int row, const std::string& name) const {
    return getString(row, getcol(name));
}

std::string CSV::getString(int row, int col) const {
    const std::string* c = cell(row, col);
    return c ? *c : std::string();
}

int CSV::getInt(int row, const std::string& name) const {
    return getInt(row, name == "NULL" ? 1 : getcol(name));
}

int CSV::getInt(int row, int col) const {
    const std::string* c = cell(row, col);
    if (!c || c->empty()) return 0;
    if (std::optional<int> v = csvParseInt(*c)) return *v;
    throw CsvParseError(_filename, row, col, *c, "an integer");
}

float CSV::getFloat(int row, const std::string& name) const {
    const int col = getcol(name);
    const std::string* c = cell(row, col);
    if (!c || c->empty()) return 0.0f;
    if (std::optional<float> v = csvParseFloat(*c)) return *v;
    throw CsvParseError(_filename, row, col, *c, "a number");
}

}  // namespace rf
