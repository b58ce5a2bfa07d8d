/*
 * Formats one scan position as a single newline-ended row; literal zeros hold the places of the
 * columns not passed in.
 */
#include "foundation/lr_profile_row.h"

#include "foundation/format_text.h"

std::string LrProfileRow(int chromosome, int marker, double morgans, double lr, double additive,
                         double column6) {
  return FormatText("%3d %3d %.4f %10.4f 0 0 %10.4f 0 %10.4f 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
                    chromosome, marker, morgans, lr, additive, column6);
}
