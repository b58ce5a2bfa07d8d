#pragma once
// Writes tables as the sheets of an Excel workbook (".xlsx"): one sheet per
// table, named after it, with the column names in its first row and one row
// per table row below; numbers are number cells, texts text cells (a number
// that is not finite is left out: its cell stays empty).

#include <string>
#include <vector>

#include "results/result_exports.h"

// False when the workbook could not be written at the path; `cause`, when
// given, then receives the writer's reason.
bool WriteWorkbook(const std::vector<ExportTable>& tables, const std::string& path,
                   std::string* cause = nullptr);
