#include "analyses/mim_workbench/mim_library_drivers.h"

#include <array>
#include <cstdio>
#include <vector>

#include "analyses/mim_library/mulvix.h"
#include "foundation/text_scan.h"

namespace {

constexpr int kBuffers = 50;
constexpr std::size_t kBufferSize = 512;
// Buffers behind the last one for the words placed behind the command, so
// that a command longer than the callers' limits still cannot make the
// library read past the vector.
constexpr int kSpare = 3;

// The argument vector of one call: 50 buffers of 512 bytes, all empty.
class ArgumentVector {
 public:
  ArgumentVector() : storage_((kBuffers + kSpare) * kBufferSize, '\0') {
    for (int k = 0; k < kBuffers + kSpare; ++k) pointers_[k] = storage_.data() + k * kBufferSize;
  }

  // Copies the word into buffer k (cut to the buffer).
  void Set(int k, const std::string& word) {
    if (k >= 0 && k < kBuffers + kSpare) {
      std::snprintf(pointers_[k], kBufferSize, "%s", word.c_str());
    }
  }
  std::string Word(int k) const { return pointers_[k]; }
  char** Argv() { return pointers_.data(); }

 private:
  std::vector<char> storage_;
  std::array<char*, kBuffers + kSpare + 1> pointers_{};  // the last stays null
};

// Splits the command into buffers 0, 1, ...: the first empty word lands in
// buffer n, n being the number of words (at most 50), which is returned.
int SplitCommand(const std::string& command, ArgumentVector& argv) {
  int position = -1;
  std::string word = GetNextToken(position, command);
  argv.Set(0, word);
  int k = 1;
  while (!word.empty() && k < kBuffers) {
    word = GetNextToken(position, command);
    argv.Set(k++, word);
  }
  return word.empty() ? k - 1 : k;
}

}  // namespace

std::string RunMulscan(const std::string& command, int mode, const std::string& extra) {
  ArgumentVector argv;
  const int n = SplitCommand(command, argv);
  int position = -1;
  for (int k = 0; k < 3; ++k) argv.Set(n + k, GetNextToken(position, extra));
  Mulvix::Mulscan(n, argv.Argv());
  if (mode == 2 || mode == 51 || mode == 52) {
    const int first = mode == 52 ? 4 : 0;
    return argv.Word(first) + " " + argv.Word(first + 1) + " " + argv.Word(first + 2) + " " +
           argv.Word(first + 3);
  }
  return " ";
}

int RunMulscanN(const std::string& command, const std::string& extra, double* values) {
  ArgumentVector argv;
  const int n = SplitCommand(command, argv);
  argv.Set(n, extra);
  return Mulvix::N_Mulscan(n, argv.Argv(), values);
}

std::string RunMulscanE(const std::string& command) {
  ArgumentVector argv;
  const int n = SplitCommand(command, argv);
  Mulvix::e_Mulscan(n, argv.Argv());
  return " ";
}
