#pragma once

#include "puzzle/Picture.h"

#include <algorithm>
#include <string>
#include <vector>

// Pictures written as rows of characters: '.' is empty, 'A' is colour value 1 and
// layer 0, 'B' value 2 and layer 1, and so on.
namespace puzzletest {

inline puzzle::Picture pictureOf(const std::vector<std::string> &rows, int colours = 0)
{
    puzzle::Picture picture;
    picture.rows = static_cast<int>(rows.size());
    picture.cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    int highest = colours;
    for (const std::string &row : rows) {
        for (const char c : row) {
            const int v = c == '.' ? 0 : c - 'A' + 1;
            picture.cells.push_back(v);
            highest = std::max(highest, v);
        }
    }
    for (int v = 1; v <= highest; ++v)
        picture.colours.push_back(v);
    return picture;
}

} // namespace puzzletest

#include <gtest/gtest.h>

namespace puzzletest {

// Standard output printed while running f.
template <class F>
std::string printedBy(F &&f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

} // namespace puzzletest
