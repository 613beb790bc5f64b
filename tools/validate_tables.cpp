// validate_tables: checks the game's data tables against what the game reads from them.
//
//   validate_tables [DATA_DIR]      default: the source tree's assets/data
//
// Prints one "file:row:column: message" line per problem (row 0 is the file or its header) and
// exits with 1 when there is any, 0 when the tables are clean, 2 on a usage error.

#include <filesystem>
#include <iostream>
#include <string>

#include "tools/TableValidator.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind('-', 0) == 0)) {
        std::cerr << "usage: validate_tables [DATA_DIR]\n";
        return 2;
    }
    const std::filesystem::path dir = argc == 2
                                          ? std::filesystem::path(argv[1])
                                          : std::filesystem::path(RINGFALL_SOURCE_ASSETS) / "data";
    const std::vector<rf::TableProblem> problems = rf::validateTables(dir);
    for (const rf::TableProblem& p : problems)
        std::cout << rf::formatProblem(p) << "\n";
    if (!problems.empty()) {
        std::cerr << problems.size() << " problem(s) in " << dir.string() << "\n";
        return 1;
    }
    return 0;
}
