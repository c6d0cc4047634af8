// Exact decimal arithmetic on digit strings: just enough for A + i * STEP and
// for counting the values of a range.
#include "tools/explore/DecimalRange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/common/LaunchValue.h"
#include "host/common/OptionReader.h"

namespace boomerang {

namespace {

// Larger than the span of any range, so a step from here on gives one value.
constexpr double kStepBeyondEveryRange = 1000;

// Keeps the rule the whole-number helpers share: no leading zeros, and 0 is the empty string.
// "0095" becomes "95" and "000" becomes "".
std::string trimmed(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

// Both as whole numbers at the larger scale.
std::string atScale(const Decimal& d, std::size_t scale) {
  // `scale` must be at least d.scale, as the difference is unsigned. 12.5 is "125" at scale 1 and
  // becomes "12500" at scale 3; 0 stays empty.
  return d.digits.empty() ? std::string() : d.digits + std::string(scale - d.scale, '0');
}

// Without leading zeros the longer number is the larger, and at equal length the order of the
// characters is the order of the values. An untrimmed argument would break this.
int compareWhole(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string addWhole(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // Runs from the last digit, with one more round while a carry is left: 95 + 7 gives 2, 0, 1,
  // reversed to "102".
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
    // For 102 - 7 the digits come out as 5, 9, 0 with a borrow after the first two; reversed and
    // trimmed, that is "95". With a < b the last borrow would be lost.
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
  // Multiplies by the whole factor at each digit, so the carry may have several digits, written
  // out after the loop. "25" times 13: 65 writes 5 and carries 6, 32 writes 2 and carries 3,
  // giving "325".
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

// a / b, roughly, for a first guess at a quotient; b is not 0. Beyond 1e20
// it is only known to be large.
long double roughQuotient(const std::string& a, const std::string& b) {
  if (a.empty()) return 0;
  const long long magnitude = static_cast<long long>(a.size()) - static_cast<long long>(b.size());
  // Such a quotient is above any 64-bit count, so readRange refuses it before converting the guess
  // to an integer.
  if (magnitude > 20) return 1e30L;
  if (magnitude < -20) return 0;
  // Reads up to 18 leading digits as a fraction from 0.1 to 1, so that long numbers cannot
  // overflow. "500" over "1" is 0.5 / 0.1 * 10^2 = 500.
  const auto lead = [](const std::string& whole) {
    const std::size_t n = std::min<std::size_t>(whole.size(), 18);
    return std::strtold(whole.substr(0, n).c_str(), nullptr) / std::pow(10.0L, static_cast<long double>(n));
  };
  return lead(a) / lead(b) * std::pow(10.0L, static_cast<long double>(magnitude));
}

// A whole number with a sign, for sums that may start below 0.
struct SignedWhole {
  std::string whole;
  bool negative = false;
};

// Equal signs add the magnitudes; otherwise the smaller is taken from the larger, whose sign
// stays: -5 + 3 is -2. A result of 0 is never negative.
SignedWhole add(const SignedWhole& x, const SignedWhole& y) {
  if (x.negative == y.negative) {
    std::string sum = addWhole(x.whole, y.whole);
    const bool negative = x.negative && !sum.empty();
    return {std::move(sum), negative};
  }
  const int order = compareWhole(x.whole, y.whole);
  if (order == 0) return {};
  return order > 0 ? SignedWhole{subtractWhole(x.whole, y.whole), x.negative}
                   : SignedWhole{subtractWhole(y.whole, x.whole), y.negative};
}

// Whether a decimal is 0: no digit before its exponent other than 0.
bool isZero(std::string_view decimal) {
  return decimal.substr(0, decimal.find_first_of("eE")).find_first_of("123456789") == std::string_view::npos;
}

}  // namespace

// Expects text that isDecimal accepted and checks no syntax itself. Digits and fraction places are
// gathered first, then the exponent shifts the scale: "0.05" gives digits "5" at scale 2.
std::optional<Decimal> Decimal::parse(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  long long fraction = 0;
  bool point = false;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (digits.empty() && text[i] == '0') {
      if (point) ++fraction;  // a leading zero holds its place and no more
      continue;
    }
    if (digits.size() >= kMostRangeDigits) return std::nullopt;
    digits += text[i];
    if (point) ++fraction;
  }
  // The exponent, held at a magnitude that no written-out number reaches.
  constexpr long long kExponentCap = 1'000'000'000'000LL;
  long long exponent = 0;
  if (i < text.size()) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // Capping at each digit keeps the sum from overflowing however long the exponent is.
    for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
    if (negativeExponent) exponent = -exponent;
  }
  Decimal d;
  d.digits = std::move(digits);
  // Zero returns before sign and scale are set, so "-0.00" is the same Decimal as "0".
  if (d.digits.empty()) return d;
  // "1.5e3" has one fraction digit and exponent 3, so its scale is -2 and "15" is written out as
  // "1500" at scale 0.
  long long scale = fraction - exponent;
  // Strip trailing zeros of the fraction, then write large exponents out.
  while (scale > 0 && d.digits.back() == '0') {
    d.digits.pop_back();
    --scale;
  }
  const auto most = static_cast<long long>(kMostRangeDigits);
  if (scale < 0) {
    // Checked before the zeros are appended, so that a huge exponent never allocates its
    // written-out length.
    if (static_cast<long long>(d.digits.size()) - scale > most) return std::nullopt;
    d.digits.append(static_cast<std::size_t>(-scale), '0');
    scale = 0;
  }
  if (scale > most) return std::nullopt;
  d.scale = static_cast<std::size_t>(scale);
  d.negative = negative;
  return d;
}

std::string Decimal::toString() const {
  if (digits.empty()) return "0";
  std::string text = negative ? "-" : "";
  // Digits beyond the scale form the whole part. When there are none, zeros fill the gap after the
  // point: "5" at scale 3 becomes "0.005".
  if (digits.size() > scale) {
    text.append(digits, 0, digits.size() - scale);
    if (scale > 0) text.append(".").append(digits, digits.size() - scale);
  } else {
    text.append("0.").append(scale - digits.size(), '0').append(digits);
  }
  return text;
}

// Checks every part as text, returns a lone value at once, then works on whole numbers at a common
// scale: count the steps, hold the count to the limits, and round each value once.
RangeReading readRange(const LaunchValue& value, std::string_view text, std::uint64_t mostValues) {
  const std::string name(value.option);
  // `limits`: the reason is one of the limits, which the help gives.
  const auto fail = [&](const std::string& why, bool limits = false) {
    return RangeReading{std::nullopt, name + ": " + why + (limits ? " (--help gives the limits)" : ""), why};
  };
  const std::string shown = shownText(text);

  std::vector<std::string_view> parts;
  // An empty piece is kept, so "0:" has two parts and the second is refused as not a number.
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == text.npos ? text.npos : colon - start));
    if (colon == text.npos) break;
    start = colon + 1;
  }
  if (parts.size() > 3) return fail(quotedText(text) + " is not a range, expected A, A:B or A:B:STEP");

  // Each end is read as the other tools read a launch value.
  Single alone;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (!isDecimal(part)) return fail(quotedText(part) + " is not a number, expected A, A:B or A:B:STEP");
    // The step is not held to the launch value's range; it only has to be above 0.
    if (i == 2) continue;
    const std::optional<Single> rounded = readDecimal(part);
    if (!rounded || !inRange(value, *rounded)) {
      return fail(shownText(part) + " is out of range, expected " + rangeText(value));
    }
    if (i == 0) alone = *rounded;
  }
  // A lone value skips the exact arithmetic, so the digit limit does not apply to it.
  if (parts.size() == 1) return {DecimalRange{{alone}}, {}, {}};

  std::vector<Decimal> numbers;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    std::optional<Decimal> number = Decimal::parse(part);
    if (i == 2) {
      // Judged on the text, because parse may have given nothing for this step. A zero step must
      // stop here, since it would later be a divisor.
      if (part.starts_with('-') || isZero(part)) return fail("the step " + shownText(part) + " must be above 0");
      if (!number) {
        // parse fails for steps too long as well as too large, and the size tells them apart. In
        // 0:50:1e200000 the step becomes 1000 and the range has the one value 0.
        if (std::strtod(std::string(part).c_str(), nullptr) < kStepBeyondEveryRange) {
          return fail("the step " + shownText(part) + " is too fine", true);
        }
        number = Decimal{"1000", 0, false};
      }
    } else if (!number) {
      return fail(shownText(part) + " has too many digits to work out a range with", true);
    }
    numbers.push_back(*number);
  }
  const Decimal first = numbers[0];
  const Decimal last = numbers[1];
  const Decimal step = numbers.size() > 2 ? numbers[2] : Decimal{"1", 0, false};
  // At the largest scale all three are whole numbers: 0:0.3:0.1 becomes 0, 3 and 1 at scale 1,
  // with a span of 3, so 3 steps and 4 values.
  const std::size_t scale = std::max({first.scale, last.scale, step.scale});
  const SignedWhole a{atScale(first, scale), first.negative}, b{atScale(last, scale), last.negative};
  const std::string s = atScale(step, scale);
  // b - a, as a sum with the sign of a turned; a zero start must stay non-negative.
  const SignedWhole span = add(b, SignedWhole{a.whole, !a.negative && !a.whole.empty()});
  if (span.negative) return fail("the range " + shown + " ends below its start");

  // The count is floor(span / s) + 1: a guess, then exact corrections.
  const long double guess = std::floor(roughQuotient(span.whole, s));
  // Compared before the cast, which is undefined for a value beyond 64 bits. There is one value
  // more than steps, so mostValues steps are already too many.
  if (guess >= static_cast<long double>(mostValues)) {
    return fail("the range " + shown + " has too many values", true);
  }
  // The first loop lowers the count until its steps fit in the span, the second raises it until
  // one more would not. A guess of 2 for span 3 and step 1 thus becomes 3.
  auto steps = static_cast<std::uint64_t>(guess);
  while (steps > 0 && compareWhole(multiplyWhole(s, steps), span.whole) > 0) --steps;
  while (compareWhole(multiplyWhole(s, steps + 1), span.whole) <= 0) ++steps;
  // Asked again because the correction may have raised the count.
  if (steps + 1 > mostValues) {
    return fail("the range " + shown + " has too many values", true);
  }
  // The longest number involved, plus one digit for a carry. Dividing the limit by it avoids a
  // product that could overflow.
  const std::size_t width = std::max({a.whole.size(), span.whole.size(), s.size()}) + 1;
  if ((steps + 1) > kMostRangeWork / width) {
    return fail("the range " + shown + " has too many digits for its number of values", true);
  }

  DecimalRange range;
  range.values.reserve(steps + 1);
  for (std::uint64_t i = 0; i <= steps; ++i) {
    // Each value is worked out from the start, not from the one before, so no rounding adds up.
    // With step 0.1, i = 3 gives "3" at scale 1, read as 0.3.
    const SignedWhole exact = add(a, SignedWhole{multiplyWhole(s, i), false});
    // The exact value lies between two ends that readDecimal already accepted, so the result is
    // there to dereference.
    range.values.push_back(*readDecimal(Decimal{exact.whole, scale, exact.negative}.toString()));
  }
  return {std::move(range), {}, {}};
}

}  // namespace boomerang
