// The tests' host: the scripted host that the headless front-end runs on
// (console/ScriptedHost.h), with keys given as a test goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/ScriptedHost.h"

namespace boomerang::testing {

class FakeHost : public ScriptedHost {
 public:
  FakeHost() = default;
  explicit FakeHost(const std::vector<KeyString>& keys) {
    for (const KeyString& key : keys) type(key);
  }

  void type(const KeyString& key) { add({key, std::nullopt}); }
  void typeText(const std::string& text) {
    for (const char c : text) type(KeyString(1, c));
  }
  // A key that polls find after `polls` polls that found nothing; a wait
  // takes it at once.
  void typeAfterPolls(const KeyString& key, int polls) { add({key, polls}); }
};

}  // namespace boomerang::testing
