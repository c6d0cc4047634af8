// The console services: the text screen, the graphics screen and the keyboard
// over one display, the emulated machine that the rest of the system uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Display.h"
#include "console/FaultKind.h"
#include "console/Host.h"
#include "console/Single.h"

namespace boomerang {

// The display text of a value: " 32", "-.5", " 1.234568E+07".
std::string formatNumber(Single value);

// Nearest signed 16-bit integer, halves away from zero; Overflow beyond.
int roundCoordinate(Single value);

class TextScreen {
 public:
  explicit TextScreen(Display& display) : d_(display) {}

  void selectTextScreen();
  void setWidth(int columns);
  void setColours(int foreground, int background);
  void clearScreen();
  void hideKeyLegend();
  void moveCursor(int row, std::optional<int> column = std::nullopt);
  void printText(std::string_view text);
  void printNumber(Single value);
  void newLine();
  // The cursor mark: shown only while number entry waits for a key.
  void setCursorMark(bool visible, CursorShape shape = CursorShape::Underline);

  // The single-character step of all writing: wraps and scrolls.
  void writeCharacter(std::uint8_t character);
  // Column 1 of the next row, scrolling rows 1-24 from row 24 or 25.
  void lineStep();

  [[noreturn]] void endProgram();
  [[noreturn]] void raiseFault(const Fault& fault);

 private:
  // A blank white-on-black text screen with the cursor home.
  void resetTextScreen();
  void printItem(std::string_view text);
  void blankRow(int row);
  void blankAll(std::uint8_t attribute);
  void touch() { ++d_.revision; }
  Display& d_;
};

class GraphicsScreen {
 public:
  explicit GraphicsScreen(Display& display) : d_(display) {}

  void selectGraphicsScreen();
  void setBackgroundAndPalette(int background, int palette);
  void drawLine(int x1, int y1, int x2, int y2, int colour = 3);
  void setPixel(int x, int y, int colour = 3);

 private:
  Display& d_;
};

class Keyboard {
 public:
  Keyboard(Display& display, Host& host) : d_(display), host_(host) {}

  // The next key string without waiting; shows the display first if it changed.
  KeyString poll();
  // What polling again and again until a key would return, without spinning.
  KeyString waitKey();
  // Shows the display if it changed since it was last shown.
  void present();

 private:
  Display& d_;
  Host& host_;
  std::uint64_t presented_ = ~std::uint64_t{0};
};

// The module-wide console: one display and the operations on it.
struct Console {
  explicit Console(Host& h) : host(h), text(display), graphics(display), keyboard(display, h) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Host& host;
  Display display;
  TextScreen text;
  GraphicsScreen graphics;
  Keyboard keyboard;
  // The line editor's mode outlives one entry (Enter switches it off).
  bool insertMode = false;
};

}  // namespace boomerang
