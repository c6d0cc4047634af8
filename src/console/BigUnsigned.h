// A small unsigned integer of any size, enough for the exact decimal
// conversions of number display and number reading: products with powers of
// ten and two, and one division with its remainder.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace boomerang {

class BigUnsigned {
 public:
  BigUnsigned() = default;
  explicit BigUnsigned(std::uint64_t value);

  static BigUnsigned powerOfTen(int exponent);  // exponent >= 0

  bool isZero() const { return limbs_.empty(); }
  int bitLength() const;
  // The low 64 bits.
  std::uint64_t low64() const;

  BigUnsigned& multiplySmall(std::uint32_t factor);
  BigUnsigned& addSmall(std::uint32_t addend);
  BigUnsigned& shiftLeft(int bits);
  BigUnsigned& shiftRight(int bits);
  // In place; `smaller` is not above this number.
  BigUnsigned& subtract(const BigUnsigned& smaller);

  // Divides in place and returns the remainder; the divisor is not zero.
  BigUnsigned divide(const BigUnsigned& divisor);

  friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b);
  friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
  friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;

 private:
  void trim();
  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace boomerang
