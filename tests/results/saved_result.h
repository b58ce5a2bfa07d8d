#pragma once
// Save to New Name in the tests: a result written with ToQrtText and read
// again reads back equal, every fact that the reader takes (its points, the
// result-type code, the other traits, the X chromosome, the SNP positions
// and where the positions count from). The same comparison serves two files
// that must read as one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"

// Expects the copy to hold every fact of the result that the reader takes,
// within what the saved text keeps of its numbers.
inline void ExpectResultsReadEqual(const CMappingResult& copy, const CMappingResult& result) {
  ASSERT_EQ(copy.m_errmsg, "");
  EXPECT_EQ(copy.m_traitnames, result.m_traitnames);
  ASSERT_EQ(copy.m_tnum, result.m_tnum);
  for (int t = 0; t < result.m_tnum; ++t) {
    // Six decimals, or six significant digits where those do not hold them.
    const double sd = result.m_traitsd[t];
    EXPECT_NEAR(copy.m_traitsd[t], sd, std::max(5e-7, 5e-6 * std::fabs(sd))) << "trait " << t + 1;
    EXPECT_NEAR(copy.m_threshold[t], result.m_threshold[t], 0.005) << "trait " << t + 1;
  }
  EXPECT_EQ(copy.m_chrnames, result.m_chrnames);
  ASSERT_EQ(copy.m_mknum, result.m_mknum);
  ASSERT_EQ(copy.m_cnum, result.m_cnum);
  for (int c = 0; c < result.m_cnum; ++c) {
    for (int m = 0; m < result.m_mknum[c]; ++m) {
      EXPECT_EQ(copy.m_markers[c][m].name, result.m_markers[c][m].name);
      EXPECT_EQ(copy.m_markers[c][m].position, result.m_markers[c][m].position);
      EXPECT_EQ(copy.m_markers[c][m].snp, result.m_markers[c][m].snp);
    }
  }
  EXPECT_EQ(copy.m_cross, result.m_cross);
  EXPECT_EQ(copy.m_crosscode, result.m_crosscode);
  EXPECT_EQ(copy.m_mtraits, result.m_mtraits);
  EXPECT_EQ(copy.m_mtflag, result.m_mtflag);
  EXPECT_EQ(copy.m_otnum, result.m_otnum);
  EXPECT_EQ(copy.m_otnames, result.m_otnames);
  EXPECT_EQ(copy.m_xchrom, result.m_xchrom);
  EXPECT_EQ(copy.m_xcross, result.m_xcross);
  EXPECT_EQ(copy.m_snpflag, result.m_snpflag);
  EXPECT_EQ(copy.m_origin, result.m_origin);
  ASSERT_EQ(copy.m_ptnum, result.m_ptnum);
  for (int c = 0; c < result.m_cnum; ++c) {
    for (int t = 0; t < result.m_tnum; ++t) {
      for (std::size_t j = 0; j < result.m_points[c][t].size(); ++j) {
        const QrtPoint& a = copy.m_points[c][t][j];
        const QrtPoint& b = result.m_points[c][t][j];
        ASSERT_NEAR(a.slot[0], b.slot[0], 1e-9) << "chromosome " << c + 1 << " trait " << t + 1;
        ASSERT_EQ(a.Marker(), b.Marker());
        // The joint test of a multi-trait result keeps its likelihood ratios.
        const bool joint = result.m_mtflag == 1 && t == result.m_tnum - 1;
        for (int slot = 2; slot < kQrtSlotCount; ++slot) {
          if (joint && slot != 2 && slot != 3 && slot != 4 && slot != 7 && slot != 8 && slot != 9)
            continue;
          ASSERT_NEAR(a.slot[slot], b.slot[slot], 5e-8)  // "%.7f"
              << "chromosome " << c + 1 << " trait " << t + 1 << " point " << j << " slot " << slot;
        }
      }
    }
  }
}

// Writes the result's text to the path, reads it and expects it equal.
inline void ExpectSavedResultReadsBackEqual(const CMappingResult& result, const std::string& path) {
  WriteTextFile(result.ToQrtText(), path);
  ExpectResultsReadEqual(CMappingResult(path), result);
}
