#pragma once
// The settings of the result graph that its parameters dialog edits, with
// the range of each integer (the range of its up-down control). The dialog
// works on one of these; the graph takes it back after OK, holding every
// integer to its range, so no count or ratio typed into an edit can divide
// by zero.

#include <string>
#include <vector>

#include "platform/ui/drawing.h"

struct IntRange {
  int low;
  int high;
};

inline constexpr IntRange kXLinesRange{7, 39};
inline constexpr IntRange kYLinesRange{3, 25};
inline constexpr IntRange kEffectLinesRange{2, 9};
inline constexpr IntRange kEffectRatioRange{1, 2};
inline constexpr IntRange kLodRatioRange{1, 8};
inline constexpr IntRange kChromosomeGapRange{0, 100};
inline constexpr IntRange kTitleXRange{-20, 30};
inline constexpr IntRange kTitleYRange{-5, 60};
inline constexpr IntRange kTitleSizeRange{3, 25};
inline constexpr IntRange kPenWidthRange{1, 6};
inline constexpr IntRange kMarkerLabelRange{3, 12};

struct GraphParameters {
  int xlines = 11;
  int ylines = 6;
  int efflines = 3;
  int ratioeff = 1;
  int ratiolod = 3;
  int chromgap = 5;
  int no_lod_window = 0;
  std::string title;
  int titlex = 0;
  int titley = 0;
  int titlesize = 3;
  // Per trait: thresholds (LR units), colours, and the line styles of both
  // pen sets; the set in use is the one of the black-and-white switch.
  std::vector<double> thresholds;
  std::vector<platform::ui::Colour> colours;
  std::vector<int> colour_styles;
  std::vector<int> bw_styles;
  int bw = 0;
  int legendright = 1;
  int showqtl = 0;
  int showepi = 0;
  int hairs = 0;
  int penwidth = 1;
  // The axis limits: the maximum LR caps the axis and the minimum starts
  // it while their boxes are checked; the dialog starts them unchecked at
  // 20 and 0.
  int use_max = 0;
  double max_value = 20.0;
  int use_min = 0;
  double min_value = 0.0;
  int nolodline = 0;
  int noeffline = 0;
  int blockview = 0;
  int continuous = 1;
  int mklabelsize = 7;  // tenths of the character height
};

// The value held to the range.
int Clamped(int value, IntRange range);
