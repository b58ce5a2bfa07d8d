/*
 * Turns the words of a command into a MulscanArguments, or into a message that says what is wrong.
 * ParseMulscanArguments walks the words as pairs of option and value and passes each pair to
 * Store, which picks the field and uses the Read functions to check numbers. Parsing stops at the
 * first problem, and the fields stored before it keep their new values. Options that are not given
 * keep the defaults of the struct.
 */
#include "analyses/mim_library/mulscan_arguments.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "analyses/mim/mim_configurations.h"

namespace mim_library {
namespace {

// The options that take a value; every option does.
constexpr const char* kOptions[] = {"-i", "-o", "-e", "-m", "-E", "-O", "-s", "-t", "-q",
                                    "-k", "-d", "-S", "-X", "-L", "-I", "-p"};

// Compares the whole word, so a negative number such as "-0.5" is no option and can be the value
// of -L.
bool IsOption(const std::string& word) {
  return std::find(std::begin(kOptions), std::end(kOptions), word) != std::end(kOptions);
}

// Serves the error wording alone: stray words after a path are reported as a blank in that path.
bool IsPathOption(const std::string& word) {
  return word == "-i" || word == "-o" || word == "-e" || word == "-m" || word == "-E" ||
         word == "-O";
}

bool ReadInteger(const std::string& text, long long* value) {
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse a
  // good number.
  errno = 0;
  const long long read = std::strtoll(text.c_str(), &end, 10);
  // Refuses text without digits, trailing characters as in "12x", and numbers beyond the range of
  // long long. The caller's value is then left untouched.
  if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
  *value = read;
  return true;
}

bool ReadReal(const std::string& text, double* value) {
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  // The finite test also refuses "inf", "nan" and overflowing input such as "1e999", which strtod
  // itself accepts.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(read)) return false;
  *value = read;
  return true;
}

bool ReadSeed(const std::string& text, std::uint64_t* seed) {
  // strtoull takes a minus sign and wraps the number to a huge one, so a leading minus is refused
  // first.
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long read = std::strtoull(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
  *seed = read;
  return true;
}

// "T" or "a-b", 1 <= a <= b.
bool ReadTraitRange(const std::string& text, int* first, int* last) {
  // The search starts at the second character, so the sign of "-3" is not taken for a range dash;
  // that text reads as -3 and fails the lower bound below. "3-7" splits into 3 and 7.
  const std::size_t dash = text.find('-', 1);
  long long a = 0;
  long long b = 0;
  if (dash == std::string::npos) {
    if (!ReadInteger(text, &a)) return false;
    b = a;
  } else if (!ReadInteger(text.substr(0, dash), &a) || !ReadInteger(text.substr(dash + 1), &b)) {
    return false;
  }
  // The upper bound also makes the casts to int lossless.
  if (a < 1 || b < a || b > 1000000) return false;
  *first = static_cast<int>(a);
  *last = static_cast<int>(b);
  return true;
}

// Stores the option's value; false when the value is not one of its kind.
bool Store(const std::string& option, const std::string& value, MulscanArguments* arguments) {
  long long number = 0;
  double real = 0.0;
  if (option == "-i") {
    arguments->cross_file = value;
  } else if (option == "-o") {
    arguments->output_file = value;
  } else if (option == "-e") {
    arguments->log_file = value;
  } else if (option == "-m") {
    arguments->map_file = value;
  } else if (option == "-E") {
    arguments->model_file = value;
  } else if (option == "-O") {
    arguments->output_model_file = value;
  } else if (option == "-s") {
    return ReadSeed(value, &arguments->seed);
  } else if (option == "-t") {
    return ReadTraitRange(value, &arguments->first_trait, &arguments->last_trait);
  } else if (option == "-q") {
    if (!ReadInteger(value, &number)) return false;
    // Out-of-range counts are moved to the nearest bound instead of refused, so "-q 0" gives 1.
    // Clamping comes before the cast, so a very large number cannot wrap.
    arguments->max_qtl = static_cast<int>(std::clamp<long long>(number, 1, kMimMaxEnumeratedQtl));
  } else if (option == "-k") {
    if (!ReadInteger(value, &number)) return false;
    arguments->max_epistasis = static_cast<int>(std::clamp<long long>(number, 0, 190));
  } else if (option == "-d") {
    if (!ReadReal(value, &real) || real <= 0.0) return false;
    arguments->walk = real;
  } else if (option == "-S") {
    // The range goes far beyond the criterion codes because e_Mulscan passes its number of
    // permutations in the same option.
    if (!ReadInteger(value, &number) || number < 0 || number > 1000000) return false;
    arguments->criterion = static_cast<int>(number);
  } else if (option == "-X") {
    if (!ReadReal(value, &real) || real <= 0.0) return false;
    arguments->criterion_x = real;
  } else if (option == "-L") {
    return ReadReal(value, &arguments->margin);
  } else if (option == "-I") {
    arguments->work_code = value;
  } else if (option == "-p") {
    if (!ReadInteger(value, &number)) return false;
    arguments->phase = static_cast<int>(number);
  }
  return true;
}

}  // namespace

std::string ParseMulscanArguments(const std::vector<std::string>& words,
                                  MulscanArguments* arguments) {
  const int count = static_cast<int>(words.size());
  // Starts behind the call's name. An option given twice is stored twice, so its last value stays.
  for (int i = 1; i < count; ++i) {
    const std::string& option = words[i];
    if (!IsOption(option)) {
      return "The word \"" + option + "\" of the command is not an option of Mulscan.";
    }
    // An option word in the place of a value means that the value was left out: "-i -o out.txt"
    // reports -i.
    if (i + 1 >= count || IsOption(words[i + 1])) {
      return "The option " + option + " has no value.";
    }
    const std::string& value = words[++i];
    // Words up to the next option belong to no option: a path that held a
    // blank and was split there.
    if (i + 1 < count && !IsOption(words[i + 1])) {
      // For "-i my file.00c" this joins "my" and "file.00c", so the message can show the path as
      // it was meant.
      std::string whole = value;
      while (i + 1 < count && !IsOption(words[i + 1])) whole += " " + words[++i];
      if (IsPathOption(option)) {
        return "The path \"" + whole + "\" of " + option +
               " contains a blank; the paths of a MIM command must not.";
      }
      return "The option " + option + " has more than one value: \"" + whole + "\".";
    }
    if (!Store(option, value, arguments)) {
      return "The value \"" + value + "\" of " + option + " is not valid.";
    }
  }
  return "";
}

}  // namespace mim_library
