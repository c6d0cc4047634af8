// Fuzz target: the line editor driven by arbitrary keys. The input's first
// bytes choose the screen width and where the entry starts; the rest are keys
// (a 0 byte and the next byte make a key without a character). After every
// key the text stays within 255 characters, the cursor within the text and
// the text in its cells; at the end the rest of the screen is blank.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "console/NumberEntry.h"
#include "support/FakeHost.h"

namespace {

using boomerang::Console;
using boomerang::KeyString;
using boomerang::LineEditor;
using boomerang::ProgramEnd;
using boomerang::ProgramOutcome;

std::vector<KeyString> keysOf(const std::uint8_t* data, std::size_t size) {
  std::vector<KeyString> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keys.push_back(KeyString{'\0', static_cast<char>(data[++i])});
    } else {
      keys.emplace_back(1, static_cast<char>(data[i]));
    }
  }
  return keys;
}

void prepare(Console& console, std::uint8_t where, std::uint8_t column) {
  if ((where & 0x80) != 0) console.text.setWidth(40);
  console.text.moveCursor(1 + (where & 0x7F) % 24, 1 + column % console.display.width);
}

void checkEditor(const Console& console, const LineEditor& editor, bool wholeScreen) {
  const auto& d = console.display;
  const std::string& text = editor.text();
  FUZZ_CHECK(text.size() <= LineEditor::kMaxLength);
  FUZZ_CHECK(editor.cursorIndex() <= text.size());
  FUZZ_CHECK(d.cursorRow >= 1 && d.cursorRow <= boomerang::kRows);
  FUZZ_CHECK(d.cursorColumn >= 1 && d.cursorColumn <= d.width);

  std::vector<bool> used(boomerang::kRows * boomerang::kMaxColumns, false);
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const LineEditor::Position p = editor.cellOf(i);
    FUZZ_CHECK(p.row >= 1 && p.row <= 24 && p.column >= 1 && p.column <= d.width);
    if (i == text.size()) break;
    FUZZ_CHECK(d.cell(p.row, p.column).character == static_cast<std::uint8_t>(text[i]));
    used[static_cast<std::size_t>((p.row - 1) * boomerang::kMaxColumns + p.column - 1)] = true;
  }
  if (!wholeScreen) return;
  for (int row = 1; row <= boomerang::kRows; ++row) {
    for (int column = 1; column <= d.width; ++column) {
      if (!used[static_cast<std::size_t>((row - 1) * boomerang::kMaxColumns + column - 1)]) {
        FUZZ_CHECK(d.cell(row, column).character == ' ');
      }
    }
  }
}

// Key by key on the editor itself, checking after each.
void editKeyByKey(const std::uint8_t* data, const std::vector<KeyString>& keys) {
  boomerang::testing::FakeHost host;
  Console console(host);
  prepare(console, data[0], data[1]);
  LineEditor editor(console);
  try {
    for (const KeyString& key : keys) {
      const bool entered = editor.handleKey(key);
      checkEditor(console, editor, false);
      if (entered) break;
    }
    checkEditor(console, editor, true);
  } catch (const ProgramEnd& end) {
    FUZZ_CHECK(end.outcome.kind == ProgramOutcome::Kind::Break);
    FUZZ_CHECK(console.display.cursorVisible);
  }
}

// The whole entry through the keyboard: any keys end in a number, a break,
// or the host stopping when they run out.
void enterWholeLines(const std::uint8_t* data, const std::vector<KeyString>& keys) {
  boomerang::testing::FakeHost host(keys);
  Console console(host);
  prepare(console, data[0], data[1]);
  try {
    const boomerang::Single value = boomerang::enterNumber(console, "NEW VELOCITY");
    FUZZ_CHECK(std::fabs(value.toDouble()) <= boomerang::Single::kLargest);
    FUZZ_CHECK(!console.display.cursorVisible);
    FUZZ_CHECK(console.display.cursorColumn == 1);
    FUZZ_CHECK(!console.insertMode);
  } catch (const ProgramEnd& end) {
    FUZZ_CHECK(end.outcome.kind == ProgramOutcome::Kind::Break ||
               end.outcome.kind == ProgramOutcome::Kind::HostStopped);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::vector<KeyString> keys = keysOf(data + 2, size - 2);
  editKeyByKey(data, keys);
  enterWholeLines(data, keys);
  return 0;
}
