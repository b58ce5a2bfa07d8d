#pragma once
// What an import route expects, for the messages that refuse a file not in
// its layout: each names the layout and the section of the user's guide
// (Help > User's Manual) that describes it, with an example.

// An Excel workbook: the sheets BasDat, ChrDat and CroDat.
inline constexpr const char* kExcelLayoutHint =
    "A workbook to import holds the sheets BasDat, ChrDat and CroDat, as File > Save As writes "
    "them; \"Excel workbooks\" in the user's guide (Help > User's Manual) shows the layout. ";
