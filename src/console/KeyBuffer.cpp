/*
 * Keys join at the back and leave from the front, so typing order is kept.
 */
#include "console/KeyBuffer.h"

#include <utility>

namespace boomerang {

bool KeyBuffer::put(KeyString key) {
  if (full()) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::optional<KeyString> KeyBuffer::take() {
  if (keys_.empty()) return std::nullopt;
  // Moved out first, because pop_front destroys the element.
  KeyString key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace boomerang
