#pragma once
// The grids in which the new-file wizard shows what it has collected: the
// chromosomes (step 2), the chromosomes with their markers (steps 3 and 6)
// and the individuals with their genotypes and values (steps 5 and 6).

#include "import_export/new_file_data.h"

namespace platform::ui {
class FlexGrid;
class Window;
}  // namespace platform::ui

// Step 2: chromosome number, label and marker count.
void FillChromosomeGrid(platform::ui::FlexGrid& grid, const CNewFileData& data);
// Step 3: the chromosome columns with the marker labels and positions.
void FillMarkerGrid(platform::ui::FlexGrid& grid, const CNewFileData& data);
// Step 6: the map.
void FillMapGrid(platform::ui::FlexGrid& grid, const CNewFileData& data);
// Steps 5 and 6: each individual's label, genotypes, trait values and (when
// there are other traits) other-trait values.
void FillCrossGrid(platform::ui::FlexGrid& grid, const CNewFileData& data);

// The bulk-data help text of steps 2 and 3 stands in the edit window: its
// first line that is not blank reads "--- DATA FORMAT ---".
bool IsDataFormatHelp(const std::string& text);

// Starts the text editor as the document's Notepad command does.
void StartNotepad();
