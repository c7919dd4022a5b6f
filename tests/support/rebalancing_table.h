// Brindlecot's rebalancing table, read from the one file that holds it
// (Brindlecot/tests/rebalancing.txt): per built-in key, the rebalancing its
// insertion makes and the tree afterwards.
#ifndef REBALANCING_TABLE_H
#define REBALANCING_TABLE_H

#include "test_io.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

struct rebalancing_row {
    std::int32_t key;
    std::string rebalancing; // "none", "none: duplicate ignored" or "<rotation> at <key>"
    std::string tree;        // root (left, right) with ":height" after every key, "-" for empty
};

// The rows in order; a malformed line fails the test that reads it.
inline std::vector<rebalancing_row> rebalancing_table()
{
    std::vector<rebalancing_row> rows;
    std::istringstream lines(read_file(DEMO_REBALANCING_TABLE));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        EXPECT_TRUE(tab1 != std::string::npos && tab2 != std::string::npos) << "row: " << line;
        if (tab2 == std::string::npos)
            break;
        rows.push_back({static_cast<std::int32_t>(std::stol(line.substr(0, tab1))),
                        line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    EXPECT_FALSE(rows.empty()) << DEMO_REBALANCING_TABLE << " has no row";
    return rows;
}

#endif
