#pragma once
// Words joined as a sentence lists them: "A", "A and B", "A, B and C".

#include <span>
#include <string>

std::string WordList(std::span<const std::string> words);
