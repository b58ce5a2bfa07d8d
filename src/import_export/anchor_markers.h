#pragma once
// Anchor markers of a map estimation: markers that the user ties to a
// chromosome number and to its left or right end. They reach Orderer as tags
// in front of the marker names of the cross text's marker block
// ("Anchor|l|2|M7": marker M7 at the left end of chromosome 2).

#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr int kAnchorOnLeft = 0;
inline constexpr int kAnchorOnRight = 1;
// At most this many anchors are offered.
inline constexpr int kMaxAnchorMarkers = 100;

struct AnchorMarker {
  std::string name;
  int chromosome = 1;
  int side = kAnchorOnLeft;
};

// A row of the marker block: the marker's name and where it stands in the
// text.
struct MarkerRow {
  std::string name;
  std::size_t position = 0;
};

// The rows of the "-start markers" ... "-stop markers" block, in text order,
// and where the block's "-stop" stands (the text's end when it lacks one).
// A row is a marker name followed by one genotype per individual of
// "-SampleSize", over as many lines as the writer used; without a sample
// size every line of the block is a row.
struct MarkerBlock {
  std::vector<MarkerRow> rows;
  std::size_t end = 0;
};

// The marker block; none when the text lacks "-start markers" or "-stop
// markers", or when its sample size is no whole number of at least 0.
std::optional<MarkerBlock> ReadMarkerBlock(const std::string& cross_text);

// The anchors offered for the markers: one per marker up to 100, the k-th
// naming the k-th marker, on chromosome k, at the left end.
std::vector<AnchorMarker> DefaultAnchors(std::span<const MarkerRow> markers);

// The first rule the anchors break, as its message, or the empty text:
// more than two anchors on one chromosome number; two on one chromosome
// number at the same end; two anchors naming the same marker.
std::string CheckAnchors(std::span<const AnchorMarker> anchors);

// "Anchor|<l or r>|<chromosome>|"
std::string AnchorTag(const AnchorMarker& anchor);

// Puts each anchor's tag right before the name that begins its marker's row
// (a row whose name is the anchor's marker name as a whole; text elsewhere,
// or a longer name that begins with it, is never touched). An anchor whose
// marker has no row is left out.
void InsertAnchorTags(std::string& cross_text, std::span<const AnchorMarker> anchors);
