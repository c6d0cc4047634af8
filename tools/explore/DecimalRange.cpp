// Exact decimal arithmetic on digit strings: just enough for A + i * STEP and
// for counting the values of a range.
#include "tools/explore/DecimalRange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace boomerang {

namespace {

constexpr int kLargestScale = 400;  // far below any step that fits a grid

std::string trimmed(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

// Both as whole numbers at the larger scale.
std::string atScale(const Decimal& d, int scale) {
  return d.digits.empty() ? std::string() : d.digits + std::string(static_cast<std::size_t>(scale - d.scale), '0');
}

int compareWhole(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string addWhole(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
    if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
    sum += static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return trimmed(sum);
}

// a - b with a >= b.
std::string subtractWhole(const std::string& a, const std::string& b) {
  std::string difference;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int digit = (a[a.size() - 1 - i] - '0') - borrow;
    if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
    borrow = digit < 0 ? 1 : 0;
    difference += static_cast<char>('0' + digit + 10 * borrow);
  }
  std::reverse(difference.begin(), difference.end());
  return trimmed(difference);
}

std::string multiplyWhole(const std::string& a, std::uint64_t factor) {
  if (a.empty() || factor == 0) return {};
  std::string product;
  // Each digit times a factor below 2^32 plus the carry stays within 64 bits;
  // larger factors are split.
  if (factor >= (1ULL << 32)) {
    const std::string high = multiplyWhole(multiplyWhole(a, factor >> 32), 1ULL << 32);
    return addWhole(high, multiplyWhole(a, factor & 0xFFFF'FFFFULL));
  }
  std::uint64_t carry = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t digit = static_cast<std::uint64_t>(a[i] - '0') * factor + carry;
    product += static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  for (; carry != 0; carry /= 10) product += static_cast<char>('0' + carry % 10);
  std::reverse(product.begin(), product.end());
  return trimmed(product);
}

// A rough value of a whole number, for a first guess at a quotient.
long double approximate(const std::string& whole) {
  if (whole.empty()) return 0;
  const std::size_t lead = std::min<std::size_t>(whole.size(), 18);
  return std::strtold(whole.substr(0, lead).c_str(), nullptr) *
         std::pow(10.0L, static_cast<long double>(whole.size() - lead));
}

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  int scale = 0;
  bool point = false;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    digits += text[i];
    if (point) ++scale;
  }
  long exponent = 0;
  if (i < text.size()) {
    exponent = std::strtol(std::string(text.substr(i + 1)).c_str(), nullptr, 10);
    if (std::labs(exponent) > 100000) exponent = exponent < 0 ? -100000 : 100000;
  }
  Decimal d;
  d.digits = trimmed(digits);
  if (d.digits.empty()) return d;
  if (negative) return std::nullopt;
  long newScale = scale - exponent;
  // Strip trailing zeros of the fraction, then write large exponents out.
  while (newScale > 0 && d.digits.back() == '0') {
    d.digits.pop_back();
    --newScale;
  }
  if (newScale < 0) {
    if (static_cast<long>(d.digits.size()) - newScale > 60) return std::nullopt;  // far above any range
    d.digits += std::string(static_cast<std::size_t>(-newScale), '0');
    newScale = 0;
  }
  if (newScale > kLargestScale) return std::nullopt;
  d.scale = static_cast<int>(newScale);
  return d;
}

std::string Decimal::toString() const {
  if (digits.empty()) return "0";
  if (scale == 0) return digits;
  const auto fraction = static_cast<std::size_t>(scale);
  std::string text;
  if (digits.size() > fraction) {
    text.append(digits, 0, digits.size() - fraction).append(".").append(digits, digits.size() - fraction);
  } else {
    text.append("0.").append(fraction - digits.size(), '0').append(digits);
  }
  return text;
}

RangeReading readRange(const LaunchValue& value, std::string_view text, std::uint64_t mostValues) {
  const std::string name(value.name);
  const auto fail = [&](const std::string& why) { return RangeReading{std::nullopt, name + ": " + why}; };
  const auto refuse = [&](std::string_view part, const std::string& why) {
    return fail(std::string(part) + " " + why + ", expected " + rangeText(value));
  };

  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == text.npos ? text.npos : colon - start));
    if (colon == text.npos) break;
    start = colon + 1;
  }
  if (parts.size() > 3) return fail(std::string("\"").append(text) + "\" is not a range, expected A, A:B or A:B:STEP");

  std::vector<Decimal> numbers;
  for (const std::string_view part : parts) {
    if (!isDecimal(part)) {
      return fail(std::string("\"").append(part) + "\" is not a number, expected A, A:B or A:B:STEP");
    }
    const std::optional<Decimal> number = Decimal::parse(part);
    const std::optional<Single> rounded = readDecimal(std::string(part));
    const bool negative = part.starts_with('-') && part.find_first_of("123456789") < part.find_first_of("eE");
    if (numbers.size() == 2) {
      if (negative || (number && number->digits.empty())) {
        return fail("the step " + std::string(part) + " must be above 0");
      }
      if (!number) return fail("the step " + std::string(part) + " is too fine (--help gives the limits)");
    } else if (negative || !rounded || rounded->toDouble() < value.lowest || rounded->toDouble() > value.highest) {
      return refuse(part, "is out of range");
    } else if (!number) {
      return fail(std::string(part) + " has too many digits");
    }
    numbers.push_back(*number);
  }
  const Decimal first = numbers[0];
  const Decimal last = numbers.size() > 1 ? numbers[1] : first;
  const Decimal step = numbers.size() > 2 ? numbers[2] : Decimal{"1", 0};
  const int scale = std::max({first.scale, last.scale, step.scale});
  const std::string a = atScale(first, scale), b = atScale(last, scale), s = atScale(step, scale);
  if (compareWhole(b, a) < 0) {
    return fail("the range " + std::string(text) + " ends below its start");
  }

  // The count is floor((b - a) / s) + 1: a guess, then exact corrections.
  const std::string span = subtractWhole(b, a);
  const long double guess = std::floor(approximate(span) / approximate(s));
  if (guess >= static_cast<long double>(mostValues)) {
    return fail("the range " + std::string(text) + " has too many values (--help gives the limits)");
  }
  auto steps = static_cast<std::uint64_t>(guess);
  while (steps > 0 && compareWhole(multiplyWhole(s, steps), span) > 0) --steps;
  while (compareWhole(multiplyWhole(s, steps + 1), span) <= 0) ++steps;
  if (steps + 1 > mostValues) {
    return fail("the range " + std::string(text) + " has too many values (--help gives the limits)");
  }

  DecimalRange range;
  range.values.reserve(steps + 1);
  for (std::uint64_t i = 0; i <= steps; ++i) {
    const Decimal exact{addWhole(a, multiplyWhole(s, i)), scale};
    range.values.push_back(*readDecimal(exact.toString()));
  }
  return {std::move(range), {}};
}

}  // namespace boomerang
