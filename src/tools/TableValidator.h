// Checks the game's standard data tables (variable.csv, GradeSet.csv, GradeSetHell.csv,
// skin.csv, pumpin.csv, GiftShop.csv) against what the game reads from them. Each file is split by
// the game's own CSV class, so a cell counts as broken exactly when the game would fail on it or
// silently read something else (a missing column, a shifted row, a template index past its pool).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rf {

struct TableProblem {
    std::string file;     // file name inside the data folder, e.g. "GradeSet.csv"
    int row = 0;          // table row as the game addresses it (1 = first data row); 0 = the
                          // file as a whole or its header
    std::string column;   // header name of the cell; empty when the whole row or file is meant
    std::string message;  // what is wrong and what the game would do with it
};

// Every problem found in the five tables of `dataDir`, in file order; empty when all is well.
std::vector<TableProblem> validateTables(const std::filesystem::path& dataDir);

// "file:row:column: message", one line, no line end.
std::string formatProblem(const TableProblem& problem);

}  // namespace rf
