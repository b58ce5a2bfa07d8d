/*
 * Follows a table of cofactors from Stepscan's text to rows, through a change of selection, and
 * back to text. The first two tests parse a constant text, and the selected flag of each row
 * decides what is written and ranked again. The last test takes the same table through tmp.00r in
 * the scratch folder, where HasCofactorBlock tells whether the rewritten file still offers
 * cofactors.
 */
#include "analyses/scan/cofactor_table.h"

#include <gtest/gtest.h>

#include <string>

#include "analyses/scan/engine_drivers.h"
#include "../../foundation/in_scratch_folder.h"

namespace {

// Four cofactors as Stepscan writes them: ranks 3, 1, 4, 2 in map order.
const char kFourCofactors[] =
    "\n# Ranking of markers for trait 1\n"
    "# 1 DOF in the numerator: The given DOF is for the denominator...\n"
    "-------------------------------------------------------\n"
    "\n"
    "-------------------------------------------------------\n"
    "Chromosome    Marker      Rank         F-Stat      DOF\n"
    "-------------------------------------------------------              -start\n"
    "         1         2         3        5.00000        96\n"
    "         1         5         1       20.50000        98\n"
    "         2         1         4        3.25000        95\n"
    "         3         4         2        9.12500        97              -end\n"
    "-------------------------------------------------------\n"
    "-------------------------------------------------------\n";

// The header as the reader keeps it: the empty lines of the source text are dropped, line ends
// become CRLF, and it stops before the dashed line that carries "-start".
const char kHeader[] =
    "# Ranking of markers for trait 1\r\n"
    "# 1 DOF in the numerator: The given DOF is for the denominator...\r\n"
    "-------------------------------------------------------\r\n"
    "-------------------------------------------------------\r\n"
    "Chromosome    Marker      Rank         F-Stat      DOF\r\n";

const std::string kDashes(55, '-');

class CofactorTableTest : public InScratchFolder {};

TEST_F(CofactorTableTest, ReadsStepscansTableWithEveryCofactorSelected) {
  const CofactorTable table = CofactorTable::Read(kFourCofactors);
  EXPECT_EQ(table.header, kHeader);
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.rows[3].chromosome, 3);
  EXPECT_EQ(table.rows[3].marker, 4);
  EXPECT_EQ(table.rows[3].rank, 2);
  EXPECT_EQ(table.rows[3].f_statistic, 9.125);
  EXPECT_EQ(table.rows[3].dof, 97);
  EXPECT_EQ(table.SelectionText(), "1 2 3 4 ");
  // No file: no header and no rows.
  EXPECT_TRUE(ReadCofactorFile().rows.empty());
  EXPECT_EQ(ReadCofactorFile().header, "");
}

TEST_F(CofactorTableTest, KeptCofactorsAreRankedAnewInTheOrderOfTheirRanks) {
  CofactorTable table = CofactorTable::Read(kFourCofactors);
  table.rows[1].selected = false;  // rank 1 goes; 3, 4, 2 become 2, 3, 1
  EXPECT_EQ(table.SelectionText(), "1 3 4 ");
  // Each row begins with a bare newline instead of ending in one, so an empty line follows
  // "-start" and "-end" shares the last row's line. Only the rank changes; F statistic and DOF are
  // carried over.
  EXPECT_EQ(table.SelectedText(),
            std::string(kHeader) + kDashes + "              -start\r\n" +
                "\n         1          2          2         5.00000         96"
                "\n         2          1          3         3.25000         95"
                "\n         3          4          1         9.12500         97"
                "              -end\r\n" +
                kDashes + "\r\n" + kDashes + "\r\n");

  // A typed selection: numbers in any order, numbers of no cofactor ignored,
  // and so are words that are not whole numbers ("2x" and "3.5" chose 2 and 3).
  table.SelectFromText(" 4  1 9 0 -2 2x 3.5");
  // Row 3 was selected before the call and is gone now, so typed numbers replace the selection.
  // The text lists 1 before 4 because it follows table order.
  EXPECT_EQ(table.SelectionText(), "1 4 ");
}

TEST_F(CofactorTableTest, TheRewrittenFileKeepsIntscansCofactorBlockOnlyWithCofactors) {
  folder().Write("tmp.00r", kFourCofactors);
  CofactorTable table = ReadCofactorFile();
  table.SelectFromText("2");
  RewriteCofactorFile(table);
  EXPECT_TRUE(HasCofactorBlock("tmp.00r"));
  EXPECT_FALSE(Exists("tmp00r.txt"));
  const CofactorTable again = ReadCofactorFile();
  ASSERT_EQ(again.rows.size(), 1u);
  // Selection number 2 is the second row, marker 5 on chromosome 1, not the cofactor of rank 2.
  EXPECT_EQ(again.rows[0].marker, 5);
  EXPECT_EQ(again.rows[0].rank, 1);

  // Every cofactor left out: the next Intscan run falls back to interval mapping.
  table.SelectFromText("");
  RewriteCofactorFile(table);
  EXPECT_FALSE(HasCofactorBlock("tmp.00r"));
}

}  // namespace
