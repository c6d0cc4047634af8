// Schoolbook arithmetic on 32-bit limbs; the numbers here have at most a few
// hundred bits, so nothing cleverer pays.
#include "console/BigUnsigned.h"

#include <bit>

namespace boomerang {

// Keeps a number as 32-bit limbs, least significant first, with zero as the empty vector and no
// zero limb on top. Because isZero, bitLength and the comparison trust the limb count, the
// operations that could leave zero limbs on top end by calling trim. The arithmetic works in place
// and returns the number itself, except for the product of two numbers, which is built apart, and
// divide, which combines shiftLeft, the comparison and subtract and returns the remainder.
BigUnsigned::BigUnsigned(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

BigUnsigned BigUnsigned::powerOfTen(int exponent) {
  BigUnsigned result(1);
  // 10^9 is the largest power of ten that fits in one limb, so an exponent of 20 takes two of
  // these steps and two single tens.
  for (; exponent >= 9; exponent -= 9) result.multiplySmall(1'000'000'000U);
  for (; exponent > 0; --exponent) result.multiplySmall(10U);
  return result;
}

void BigUnsigned::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUnsigned::bitLength() const {
  if (limbs_.empty()) return 0;
  // Full limbs below the top one count 32 bits each: 2^32 is held as {0, 1} and gives 32 + 1 = 33.
  return static_cast<int>(32 * (limbs_.size() - 1)) + std::bit_width(limbs_.back());
}

std::uint64_t BigUnsigned::low64() const {
  std::uint64_t value = 0;
  if (!limbs_.empty()) value = limbs_[0];
  if (limbs_.size() > 1) value |= static_cast<std::uint64_t>(limbs_[1]) << 32;
  return value;
}

BigUnsigned& BigUnsigned::multiplySmall(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : limbs_) {
    // Cannot overflow: the largest product plus the largest carry is still below 2^64.
    const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  // Needed for a factor of 0, which leaves only zero limbs.
  trim();
  return *this;
}

BigUnsigned& BigUnsigned::addSmall(std::uint32_t addend) {
  std::uint64_t carry = addend;
  // Runs only while there is a carry: 0xFFFFFFFF plus 1 becomes {0, 1}, and zero gains its first
  // limb here.
  for (std::size_t i = 0; carry != 0; ++i) {
    if (i == limbs_.size()) limbs_.push_back(0);
    const std::uint64_t sum = static_cast<std::uint64_t>(limbs_[i]) + carry;
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  return *this;
}

BigUnsigned& BigUnsigned::shiftLeft(int bits) {
  if (limbs_.empty() || bits <= 0) return *this;
  const auto whole = static_cast<std::size_t>(bits / 32);
  const int part = bits % 32;
  limbs_.insert(limbs_.begin(), whole, 0U);
  // A part of 0 must skip the loop, since shifting a 32-bit limb by 32 is undefined.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::size_t i = whole; i < limbs_.size(); ++i) {
      const std::uint32_t limb = limbs_[i];
      limbs_[i] = (limb << part) | carry;
      carry = limb >> (32 - part);
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  return *this;
}

// Bits shifted out are lost, so the result is rounded down: 5 shifted by 1 gives 2.
BigUnsigned& BigUnsigned::shiftRight(int bits) {
  if (bits <= 0) return *this;
  const auto whole = static_cast<std::size_t>(bits / 32);
  if (whole >= limbs_.size()) {
    limbs_.clear();
    return *this;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
  const int part = bits % 32;
  if (part != 0) {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0U;
      limbs_[i] = (limbs_[i] >> part) | (next << (32 - part));
    }
  }
  trim();
  return *this;
}

BigUnsigned& BigUnsigned::subtract(const BigUnsigned& smaller) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow;
    if (i < smaller.limbs_.size()) difference -= smaller.limbs_[i];
    borrow = difference < 0 ? 1 : 0;
    // A negative difference borrows 2^32 from the next limb: 0 - 1 is stored as 0xFFFFFFFF with a
    // borrow of 1.
    limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
  }
  trim();
  return *this;
}

BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
  BigUnsigned result;
  if (a.isZero() || b.isZero()) return result;
  result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0U);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // The product and both addends reach 2^64 - 1 at most, so they just fit.
      const std::uint64_t t =
          static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + result.limbs_[i + j] + carry;
      result.limbs_[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    // Earlier rows end one limb lower, so this limb is still 0 and can be assigned.
    result.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  result.trim();
  return result;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
  }
  return std::strong_ordering::equal;
}

// Bit by bit: the quotients here have few bits, so the loop is short.
BigUnsigned BigUnsigned::divide(const BigUnsigned& divisor) {
  BigUnsigned remainder;
  // Built apart because the loop reads this number's own bits down to the last. For 7 / 2 the
  // remainder goes 1, then 3 less 2, then 3 less 2, giving quotient 3 and remainder 1.
  BigUnsigned quotient;
  const int bits = bitLength();
  for (int bit = bits - 1; bit >= 0; --bit) {
    remainder.shiftLeft(1);
    if (((limbs_[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1U) != 0) {
      // A zero remainder has no limb to set the bit in, even after the shift.
      if (remainder.isZero()) remainder.limbs_.push_back(1U);
      else remainder.limbs_[0] |= 1U;
    }
    if (remainder >= divisor) {
      remainder.subtract(divisor);
      const auto index = static_cast<std::size_t>(bit / 32);
      if (quotient.limbs_.size() <= index) quotient.limbs_.resize(index + 1, 0U);
      quotient.limbs_[index] |= 1U << (bit % 32);
    }
  }
  quotient.trim();
  *this = quotient;
  return remainder;
}

}  // namespace boomerang
