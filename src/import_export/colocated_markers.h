#pragma once
// Markers that an estimated map puts at the place of the next marker.

#include <string>

// Works on an estimated map in the engine's "map.inp" format (each marker
// line: name and interval to the next marker) and its cross data in the
// "cross.inp" format. A marker whose interval is below 1e-6 in absolute value
// and that is not the last of its chromosome lies where the next one lies:
// its map line is commented out ("//" at its start) and "-maximum" becomes
// the largest count of markers left on a chromosome. The cross text's marker
// block is rebuilt in map order with one line per marker row (a row spread
// over several lines is joined, each line behind a blank), the rows of the
// removed markers behind "// "; rows are found by their names (a whole
// token that begins a row: a marker name followed by one genotype per
// individual), and rows of markers the map does not hold are left out.
void RemoveColocatedMarkers(std::string& map_text, std::string& cross_text);
