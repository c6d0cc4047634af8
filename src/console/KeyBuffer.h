// The keyboard buffer of a front-end whose keys come from a real keyboard:
// the keys typed and not yet taken by the program, at most kKeyBufferSize
// of them (console/Machine.h).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "console/Host.h"
#include "console/Machine.h"

namespace boomerang {

class KeyBuffer {
 public:
  // Puts the key behind the others; false, and the key dropped, when the
  // buffer is full.
  bool put(KeyString key);
  // The key typed first, taken out of the buffer; nothing when it is empty.
  std::optional<KeyString> take();
  void clear() { keys_.clear(); }
  bool empty() const { return keys_.empty(); }
  bool full() const { return keys_.size() >= kKeyBufferSize; }

 private:
  std::deque<KeyString> keys_;
};

}  // namespace boomerang
