#pragma once
// One point line of an LR profile in the graphic result format, as the
// Design III, half-sib and ordinal-trait scans write it: the chromosome and
// marker numbers, the position in Morgan and the 18 result columns
// (result_row.h), of which the LR (column 1), the additive effect (column 4)
// and a second value (column 6, the dominance effect where the scan has one)
// are filled and the others are 0.

#include <string>

std::string LrProfileRow(int chromosome, int marker, double morgans, double lr, double additive,
                         double column6);
