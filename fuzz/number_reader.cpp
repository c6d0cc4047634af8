// Fuzz target: any line through the number reader, and the reader checked
// against independent conversions: plain integers, the host's correctly
// rounded float conversion, and the display text read back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "console/Console.h"
#include "console/NumberReader.h"

namespace {

using boomerang::NumberReading;
using boomerang::Single;
using Status = NumberReading::Status;

bool isSingle(double v) {
  const double m = std::fabs(v);
  return v == 0.0 || (m >= Single::kSmallest && m <= Single::kLargest &&
                      boomerang::roundToSingle(v, boomerang::FaultSite::Convert) == v);
}

// A line of blanks and decimal digits only reads as its whole number.
void checkPlainInteger(std::string_view line, const NumberReading& r) {
  std::uint64_t value = 0;
  bool digits = false;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    if (c < '0' || c > '9') return;
    digits = true;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value >= (1U << 24)) return;
  }
  FUZZ_CHECK(r.status == Status::Number);
  FUZZ_CHECK(r.value.toDouble() == static_cast<double>(digits ? value : 0));
}

std::uint64_t takeBytes(const std::uint8_t*& data, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | *data++;
  return value;
}

// whole * 10^power in a written form chosen by the input; where the host's
// float conversion has the same range it rounds once, as the reader must.
void checkAgainstFloatConversion(const std::uint8_t* data) {
  const std::uint64_t whole = takeBytes(data, 8) % 1'000'000'000'000'000'000ULL;
  const int power = static_cast<int>(takeBytes(data, 1) % 100) - 60;
  const std::uint8_t style = *data;
  const std::string digits = std::to_string(whole);
  std::string canonical = digits;
  canonical.append("E").append(std::to_string(power));

  // The same value with its point moved, blanks, small letters, D, a mark.
  std::string line = (style & 1) != 0 ? " -" : "";
  const auto shift = static_cast<std::size_t>(style >> 5);  // digits after the point
  const std::size_t before = digits.size() > shift ? digits.size() - shift : 0;
  line.append(digits, 0, before);
  if (shift > 0) {
    line.push_back('.');
    line.append(shift - (digits.size() - before), '0');
    line.append(digits, before);
  }
  line.push_back((style & 2) != 0 ? 'd' : 'E');
  if ((style & 4) != 0) line.push_back(' ');
  line.append(std::to_string(power + static_cast<int>(shift)));
  if ((style & 8) != 0) line.append(" \t");

  const NumberReading r = boomerang::readNumber(line);
  const double sign = (style & 1) != 0 ? -1.0 : 1.0;
  if (whole == 0 || power < -55) {
    FUZZ_CHECK(r.status == Status::Number && r.value.toDouble() == 0.0);
    return;
  }
  if (power > 38) {
    FUZZ_CHECK(r.status == Status::TooLarge);
    return;
  }
  const double expected = std::strtof(canonical.c_str(), nullptr);
  // Below 2^-126 the host float has gradual underflow and rounds otherwise.
  if (expected > Single::kLargest) {
    FUZZ_CHECK(r.status == Status::TooLarge);
  } else if (expected > 0x1p-126) {
    FUZZ_CHECK(r.status == Status::Number);
    FUZZ_CHECK(r.value.toDouble() == sign * expected);
  }
}

// The display text reads back as a number within one unit of its last digit.
void checkDisplayReadsBack(const std::uint8_t* data) {
  const auto bits = static_cast<std::uint32_t>(takeBytes(data, 4));
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  const double v = f;
  if (!std::isfinite(v) || !isSingle(v)) return;
  const std::string shown = boomerang::formatNumber(Single::fromDouble(v));
  FUZZ_CHECK(shown.size() >= 2 && shown.size() <= 13);
  FUZZ_CHECK(shown[0] == (v < 0 ? '-' : ' '));
  const NumberReading back = boomerang::readNumber(shown);
  if (std::fabs(v) > 1.7014115E38) {  // shown as 1.701412E+38, beyond the largest value
    FUZZ_CHECK(back.status == Status::TooLarge);
    return;
  }
  FUZZ_CHECK(back.status == Status::Number);
  FUZZ_CHECK(std::fabs(back.value.toDouble() - v) <= 1E-6 * std::fabs(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const NumberReading r = boomerang::readNumber(line);
  if (r.status == Status::Number) FUZZ_CHECK(isSingle(r.value.toDouble()));
  checkPlainInteger(line, r);
  if (size >= 10) checkAgainstFloatConversion(data);
  if (size >= 4) checkDisplayReadsBack(data + size - 4);
  return 0;
}
