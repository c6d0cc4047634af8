// Reading a typed line as one number. Decimal digits are gathered into one
// whole number and a power of ten, and the value is found from them exactly,
// with the one rounding to single precision.
#include "console/NumberReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/BigUnsigned.h"

namespace boomerang {

namespace {

constexpr int kMostDigits = 18;
constexpr int kLargestPower = 38;
constexpr int kSmallestPower = -55;
constexpr int kSignificand = 24;
constexpr std::int64_t kExponentCap = 1'000'000;  // far beyond any power that matters

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Blanks may stand anywhere, even between digits, so they go first.
std::string squeezed(std::string_view line) {
  std::string text;
  text.reserve(line.size());
  for (const char c : line) {
    if (isBlank(c)) continue;
    text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return text;
}

int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

NumberReading number(double value) { return {NumberReading::Status::Number, Single::fromDouble(value)}; }

NumberReading tooLarge() { return {NumberReading::Status::TooLarge, Single()}; }

// whole * 10^power rounded once to 24 bits, ties to even; whole is not 0.
NumberReading convert(std::uint64_t whole, int power) {
  BigUnsigned numerator(whole);
  BigUnsigned denominator(1);
  if (power > 0) numerator = numerator * BigUnsigned::powerOfTen(power);
  if (power < 0) denominator = BigUnsigned::powerOfTen(-power);

  // Find the scale 2^shift that puts the quotient in [2^23, 2^24).
  int shift = kSignificand - (numerator.bitLength() - denominator.bitLength());
  for (;;) {
    BigUnsigned q = numerator;
    BigUnsigned d = denominator;
    if (shift > 0) q.shiftLeft(shift);
    if (shift < 0) d.shiftLeft(-shift);
    BigUnsigned twiceRemainder = q.divide(d);
    const int bits = q.bitLength();
    if (bits > kSignificand) {
      --shift;
      continue;
    }
    if (bits < kSignificand) {
      ++shift;
      continue;
    }
    twiceRemainder.shiftLeft(1);
    std::uint64_t significand = q.low64();
    const auto order = twiceRemainder <=> d;
    if (order > 0 || (order == 0 && significand % 2 != 0)) ++significand;
    const double value = std::ldexp(static_cast<double>(significand), -shift);
    if (value > Single::kLargest) return tooLarge();
    if (value < Single::kSmallest) return number(0.0);
    return number(value);
  }
}

NumberReading readInteger(const std::string& text, std::size_t i) {
  int base = 8;
  if (i < text.size() && text[i] == 'H') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == 'O') {
    ++i;
  }
  std::uint32_t value = 0;
  for (; i < text.size() && digitValue(text[i], base) >= 0; ++i) {
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digitValue(text[i], base));
    if (value > 0xFFFFU) return tooLarge();
  }
  if (i != text.size()) return {NumberReading::Status::NotANumber, Single()};
  const int integer = value >= 0x8000U ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
  return number(integer);
}

}  // namespace

NumberReading readNumber(std::string_view line) {
  const std::string text = squeezed(line);
  std::size_t i = 0;
  const auto at = [&](std::size_t index) { return index < text.size() ? text[index] : '\0'; };

  if (at(0) == '&') return readInteger(text, 1);

  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';

  std::uint64_t whole = 0;
  int added = 0;
  std::int64_t power = 0;
  bool point = false;
  for (;; ++i) {
    const char c = at(i);
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (whole == 0 && c == '0') {
        if (point) --power;  // a leading zero adds nothing but still takes its place
      } else if (added < kMostDigits) {
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        ++added;
        if (point) --power;
      } else if (!point) {
        ++power;
      }
    } else {
      break;
    }
  }

  const char mark = at(i);
  if (mark == '%' || mark == '#' || mark == '!') {
    ++i;
  } else if (mark == 'E' || mark == 'D') {
    ++i;
    bool negativeExponent = false;
    if (at(i) == '+' || at(i) == '-') negativeExponent = text[i++] == '-';
    std::int64_t exponent = 0;
    for (; at(i) >= '0' && at(i) <= '9'; ++i) {
      exponent = std::min(exponent * 10 + (at(i) - '0'), kExponentCap);
    }
    power += negativeExponent ? -exponent : exponent;
  }

  NumberReading reading = number(0.0);
  // Zero stays zero whatever power of ten it is written with.
  if (whole != 0 && power > kLargestPower) return tooLarge();
  if (whole != 0 && power >= kSmallestPower) {
    reading = convert(whole, static_cast<int>(power));
    if (reading.status != NumberReading::Status::Number) return reading;
  }
  if (i != text.size()) return {NumberReading::Status::NotANumber, Single()};
  if (negative) reading.value = -reading.value;
  return reading;
}

}  // namespace boomerang
