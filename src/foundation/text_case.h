#pragma once
// Texts turned into one letter case, character by character.

#include <string>

std::string LowerCased(std::string text);
std::string UpperCased(std::string text);
