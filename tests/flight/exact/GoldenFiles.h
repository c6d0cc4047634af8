// Reading, comparing and (with BOOMERANG_UPDATE_GOLDEN=1) rewriting the
// flight goldens. A comparison is byte for byte; a failure names the first
// line and the first comma-separated field that differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/WholeFile.h"

namespace boomerang::golden {

inline bool updatingGoldens() {
  const char* update = std::getenv("BOOMERANG_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

inline std::string goldenPath(const std::string& file) { return std::string(BOOMERANG_FLIGHT_GOLDEN_DIR) + "/" + file; }

inline std::string readGolden(const std::string& file) { return testing::readWholeFile(goldenPath(file)); }

inline void writeGolden(const std::string& file, const std::string& text) {
  std::ofstream out(goldenPath(file), std::ios::binary);
  out << text;
  out.close();
  ASSERT_TRUE(out) << "cannot write " << goldenPath(file);
}

// Where two texts first part: "line 12 (step 11), field 4: ... instead of ...".
inline std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected);
  std::istringstream a(actual);
  std::string expectedLine;
  std::string actualLine;
  for (int line = 1;; ++line) {
    const bool moreExpected = static_cast<bool>(std::getline(e, expectedLine));
    const bool moreActual = static_cast<bool>(std::getline(a, actualLine));
    if (!moreExpected && !moreActual) return "the line ends differ";
    if (!moreExpected) return "line " + std::to_string(line) + " is more than expected: " + actualLine;
    if (!moreActual) return "ends before line " + std::to_string(line) + ": " + expectedLine;
    if (expectedLine == actualLine) continue;
    std::istringstream ef(expectedLine);
    std::istringstream af(actualLine);
    std::string expectedField;
    std::string actualField;
    int field = 1;
    while (std::getline(ef, expectedField, ',') && std::getline(af, actualField, ',') &&
           expectedField == actualField) {
      ++field;
    }
    return "line " + std::to_string(line) + ", field " + std::to_string(field) + ": " + actualLine +
           "\n  instead of " + expectedLine;
  }
}

// Compares `actual` with the golden file, or writes it when updating.
inline void expectGolden(const std::string& file, const std::string& actual) {
  if (updatingGoldens()) {
    writeGolden(file, actual);
    return;
  }
  const std::string expected = readGolden(file);
  ASSERT_FALSE(expected.empty()) << "no golden file " << goldenPath(file);
  EXPECT_TRUE(actual == expected) << file << ": " << firstDifference(expected, actual);
}

}  // namespace boomerang::golden
