// A range of launch values written A[:B[:STEP]]: value i is A + i * STEP,
// worked out exactly in decimal and only then rounded to single precision,
// so a step of 0.1 lands on 0.3 and not on a sum of rounded tenths. Each
// number is a decimal as the other tools take it, and a value is rounded as
// they round it: A alone is the value that --velocity A gives the trace tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Single.h"
#include "flight/LaunchValues.h"

namespace boomerang {

// The most digits that one number of a range may have when written out
// without an exponent (1e-401 has 401), and the most digit operations that
// working out one range may take: its values times the digits of each.
inline constexpr std::size_t kMostRangeDigits = 100'000;
inline constexpr std::uint64_t kMostRangeWork = 400'000'000;

// An exact decimal: (negative ? -1 : 1) * digits * 10^-scale.
struct Decimal {
  std::string digits;  // no leading zeros; empty for 0
  std::size_t scale = 0;
  bool negative = false;  // never for 0

  // Plain decimals only (see isDecimal); nullopt when written out it would
  // have more than kMostRangeDigits digits.
  static std::optional<Decimal> parse(std::string_view text);
  std::string toString() const;  // "12.5", "-0.001", "0"
};

struct DecimalRange {
  std::vector<Single> values;
};

// The values of `text` for `value`, at most `mostValues` of them; on failure
// the one-line message naming the option, and its reason alone.
struct RangeReading {
  std::optional<DecimalRange> range;
  std::string error;   // "--velocity: the range 50:0 ends below its start"
  std::string reason;  // "the range 50:0 ends below its start"
};
RangeReading readRange(const LaunchValue& value, std::string_view text, std::uint64_t mostValues);

}  // namespace boomerang
