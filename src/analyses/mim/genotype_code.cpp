/*
 * Finds a symbol's code by linear search, where the first match wins and sets whether it is
 * informative.
 */
#include "analyses/mim/genotype_code.h"

int GenotypeCode(int& informative, const std::string& symbol, const std::string* table, int mode) {
  informative = 1;
  const int listed = mode == 1 ? 2 : 5;
  for (int code = 0; code < listed; ++code) {
    if (symbol == table[code]) {
      if (code >= 3) informative = 0;
      return code;
    }
  }
  informative = 0;
  return listed;
}
