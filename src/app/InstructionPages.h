// The two instruction pages shown at start-up, each closed by any key.
#pragma once

#include <span>
#include <string_view>

#include "app/ProgramObserver.h"
#include "console/Console.h"

namespace boomerang {

std::span<const std::string_view> instructionPage1();
std::span<const std::string_view> instructionPage2();

void showInstructionPages(Console& console, ProgramObserver& observer = ProgramObserver::none());

}  // namespace boomerang
