#pragma once
// Reals as text, the same on every target. parseReal reads a real number from [first, last) the way
// std::from_chars does in its general format: no leading blanks or '+', no hex; `ptr` tells where
// the number ended and `ec` why it failed. shortestText writes the shortest text that reads back as
// the same value (std::to_chars' shortest form: 16, 0.5, 136.99603). The browser build's C++
// library has neither from_chars nor to_chars for reals, so each target has its own file.
#include <charconv>
#include <string>

namespace qm {

std::from_chars_result parseReal(const char* first, const char* last, double& value);
std::from_chars_result parseReal(const char* first, const char* last, float& value);
std::string shortestText(float value);
std::string shortestText(double value);

}  // namespace qm
