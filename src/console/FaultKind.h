// The kinds of fault that end the program, and the exception that carries one
// from the failing operation to the fault report.
#pragma once

#include <cstdint>
#include <string_view>

namespace boomerang {

enum class FaultKind : std::uint8_t { IllegalFunctionCall, Overflow, DivisionByZero };

constexpr std::string_view faultMessage(FaultKind kind) {
  switch (kind) {
    case FaultKind::IllegalFunctionCall: return "Illegal function call";
    case FaultKind::Overflow: return "Overflow";
    case FaultKind::DivisionByZero: return "Division by zero";
  }
  return "Illegal function call";
}

// Where a fault was raised: the report prints it as "SSSS:OOOO", the unit
// (arithmetic, graphics screen, text screen) and the operation within it.
enum class FaultSite : std::uint32_t {
  Add = 0x1A00'0010,
  Subtract = 0x1A00'0020,
  Multiply = 0x1A00'0030,
  Divide = 0x1A00'0040,
  Power = 0x1A00'0050,
  SquareRoot = 0x1A00'0060,
  Sine = 0x1A00'0070,
  Cosine = 0x1A00'0080,
  Tangent = 0x1A00'0090,
  Arctangent = 0x1A00'00A0,
  Convert = 0x1A00'00B0,
  RoundCoordinate = 0x2B00'0010,
  DrawLine = 0x2B00'0020,
  SetPixel = 0x2B00'0030,
  SetBackgroundAndPalette = 0x2B00'0040,
  SetWidth = 0x3C00'0010,
  SetColours = 0x3C00'0020,
  MoveCursor = 0x3C00'0030,
};

// Thrown by an operation that cannot be carried out; it never returns a value.
struct Fault {
  FaultKind kind;
  FaultSite site;
};

}  // namespace boomerang
