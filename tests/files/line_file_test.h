#pragma once

#include "files/line_file.h"
#include "files/line_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline Lines readAllLines(LineFile& file) {
    Lines lines;
    while (!file.atEnd()) {
        lines.push_back(file.readLine());
    }
    return lines;
}

class LineFileTest : public ::testing::Test {
  protected:
    TempDir dir;
};
