// The machine's keyboard buffer: keys in the order typed, and a full buffer
// drops the keys that come while it is full.
#include <gtest/gtest.h>

#include <string>

#include "console/KeyBuffer.h"

namespace boomerang {
namespace {

TEST(KeyBuffer, KeepsTheFirstFifteenOfTwentyKeysInOrderAndTakesMoreOnceOneIsTaken) {
  ASSERT_EQ(kKeyBufferSize, 15U);
  KeyBuffer buffer;
  int kept = 0;
  for (int i = 0; i < 20; ++i) kept += buffer.put(std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(kept, 15);
  EXPECT_TRUE(buffer.full());
  EXPECT_EQ(buffer.take(), KeyString("0"));
  EXPECT_TRUE(buffer.put(std::string("\0;", 2)));  // room for one more, a key with a scan code
  EXPECT_FALSE(buffer.put("x"));
  for (int i = 1; i < 15; ++i) EXPECT_EQ(buffer.take(), std::to_string(i));
  EXPECT_EQ(buffer.take(), std::string("\0;", 2));
  EXPECT_EQ(buffer.take(), std::nullopt);
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace boomerang
