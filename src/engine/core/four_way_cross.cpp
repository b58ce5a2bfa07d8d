/*
 * Splits codes 1 to 16 into two allele numbers and joins them again, like the row and column of a
 * 4 by 4 table.
 */
#include "engine/core/four_way_cross.h"

namespace engine {

int genotype_first_allele(int g) {
  if (g >= 1 && g <= 4) return 1;
  if (g >= 5 && g <= 8) return 2;
  if (g >= 9 && g <= 12) return 3;
  return 4;
}

int genotype_second_allele(int g) {
  switch (g) {
    case 1:
    case 5:
    case 9:
    case 13:
      return 1;
    case 2:
    case 6:
    case 10:
    case 14:
      return 2;
    case 3:
    case 7:
    case 11:
    case 15:
      return 3;
    default:
      return 4;
  }
}

// Parents 7 (2, 3) and 10 (3, 2) with u = 0.7 and v = 0.2 give second 3 and first 3, so 4 * 2 + 3
// = 11.
int offspring_allele_pair(int a, int b, double u, double v) {
  const int second = u > 0.5 ? genotype_second_allele(a) : genotype_first_allele(a);
  const int first = v > 0.5 ? genotype_second_allele(b) : genotype_first_allele(b);
  return 4 * (first - 1) + second;
}

}  // namespace engine
