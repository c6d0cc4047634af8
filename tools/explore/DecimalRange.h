// A range of launch values written A[:B[:STEP]]: value i is A + i * STEP,
// worked out exactly in decimal and only then rounded to single precision,
// so a step of 0.1 lands on 0.3 and not on a sum of rounded tenths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/LaunchValue.h"
#include "console/Single.h"

namespace boomerang {

// An exact non-negative decimal: digits * 10^-scale.
struct Decimal {
  std::string digits;  // no leading zeros; empty for 0
  int scale = 0;

  // Plain decimals only (see isDecimal); nullopt for a negative value other
  // than 0, or an exponent too large to write out.
  static std::optional<Decimal> parse(std::string_view text);
  std::string toString() const;  // "12.5", "0.001", "0"
};

struct DecimalRange {
  std::vector<Single> values;
};

// The values of `text` for `value`, at most `mostValues` of them; on failure
// the one-line reason, naming the option.
struct RangeReading {
  std::optional<DecimalRange> range;
  std::string error;
};
RangeReading readRange(const LaunchValue& value, std::string_view text, std::uint64_t mostValues);

}  // namespace boomerang
