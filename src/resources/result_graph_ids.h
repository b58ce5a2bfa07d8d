#pragma once
// Numeric ids of the graph windows' resources and commands: the result-graph
// window (dialog, menu, toolbar, popup menu) with its dialogs, the one-page
// graph window and the chromosome graph window with its dialogs.

namespace resources {

inline constexpr int kResultGraphDialog = 3028;
inline constexpr int kResultGraphMenu = 134;
inline constexpr int kResultGraphPopup = 135;
inline constexpr int kResultGraphToolbar = 216;
inline constexpr int kOnePageGraphDialog = 3027;
inline constexpr int kOnePageGraphMenu = 133;
// The result graph's settings dialogs and QTL dialogs.
inline constexpr int kGraphParamsDialog = 228;
inline constexpr int kSelectTraitsDialog = 3036;
inline constexpr int kHypothesisDialog = 150;
inline constexpr int kQtlInfoDialog = 222;
inline constexpr int kQtlTraitSelectDialog = 156;
// The parameters dialog's preview of the chosen trait's line.
inline constexpr int kLinePreview = 1350;
// The chromosome graph window and its dialogs.
inline constexpr int kChromGraphDialog = 217;
inline constexpr int kChromGraphMenu = 132;
inline constexpr int kSelectChromDialog = 3008;
inline constexpr int kAddQtlPosDialog = 218;

// Commands of the result-graph window.
namespace graph_cmd {
inline constexpr int kOpen = 32904;
inline constexpr int kAdd = 32905;
inline constexpr int kCopy = 32906;
inline constexpr int kSaveNewName = 32908;
inline constexpr int kSaveCsv = 32803;
inline constexpr int kSaveText = 32909;
inline constexpr int kSaveExcel = 32910;
inline constexpr int kSaveEstsum = 32797;
inline constexpr int kPrint = 32911;
inline constexpr int kExit = 32912;
inline constexpr int kNextChrom = 32913;
inline constexpr int kPrevChrom = 32914;
inline constexpr int kSelectChroms = 32916;
inline constexpr int kAllChroms = 32917;
inline constexpr int kNextTrait = 32918;
inline constexpr int kPrevTrait = 32919;
inline constexpr int kSelectTraits = 32920;
inline constexpr int kAllTraits = 32921;
inline constexpr int kAdditive = 32922;
inline constexpr int kDominance = 32923;
inline constexpr int kR2 = 32790;
inline constexpr int kTR2 = 32791;
inline constexpr int kS = 32792;
inline constexpr int kOneSd = 32924;
inline constexpr int kOnePage = 32927;
inline constexpr int kQtlInformation = 32926;
inline constexpr int kDisplayParameters = 32943;
inline constexpr int kHypothesis = 32929;
inline constexpr int kLrScale = 32935;
inline constexpr int kBlackWhite = 32931;
inline constexpr int kColourBackground = 32932;
inline constexpr int kThresholdLines = 32944;
inline constexpr int kHorizontalGrids = 32933;
inline constexpr int kVerticalGrids = 32934;
inline constexpr int kLegend = 32937;
inline constexpr int kMarkerNames = 32938;
inline constexpr int kChromosomeNames = 32939;
inline constexpr int kTrace = 32940;
inline constexpr int kMarksToQtlFile = 32801;
}  // namespace graph_cmd

// Commands of the one-page graph window.
namespace page_cmd {
inline constexpr int kCopy = 32896;
inline constexpr int kPrint = 32895;
inline constexpr int kQuit = 32897;
inline constexpr int kShowFrame = 32902;
inline constexpr int kSameScale = 32959;
inline constexpr int kColour = 32948;
inline constexpr int kThreshold = 32949;
inline constexpr int kMarkerNumber = 32950;
inline constexpr int kRowsMore = 32886;
inline constexpr int kRowsFewer = 32887;
inline constexpr int kColumnsMore = 32888;
inline constexpr int kColumnsFewer = 32889;
inline constexpr int kHSpaceMore = 32899;
inline constexpr int kHSpaceLess = 32900;
inline constexpr int kVSpaceMore = 32901;
inline constexpr int kVSpaceLess = 32898;
inline constexpr int kTitleLarger = 32890;
inline constexpr int kTitleSmaller = 32891;
inline constexpr int kFontLarger = 32964;
inline constexpr int kFontSmaller = 32873;
}  // namespace page_cmd

// Commands of the chromosome graph window.
namespace chrom_cmd {
inline constexpr int kCopy = 32809;
inline constexpr int kPrint = 32830;
inline constexpr int kExit = 32771;
inline constexpr int kProportional = 32962;
inline constexpr int kNextPage = 32791;
inline constexpr int kFirstPage = 32871;
inline constexpr int kAddQtl = 32881;
inline constexpr int kSelectChroms = 32874;
inline constexpr int kNumberLabels = 32827;
inline constexpr int kFontLarger = 32872;
inline constexpr int kFontSmaller = 32873;
inline constexpr int kSpaceMore = 32875;
inline constexpr int kSpaceLess = 32876;
inline constexpr int kNameLarger = 32879;
inline constexpr int kNameSmaller = 32878;
inline constexpr int kColumnsMore = 32882;
inline constexpr int kColumnsFewer = 32883;
}  // namespace chrom_cmd

}  // namespace resources
