#pragma once
// CGraphParamsDlg: the result graph's display parameters: scale lines,
// window ratio, space between chromosomes, title, thresholds, the colour
// and line style of each shown trait with a preview of its line, the
// display options, pen width, axis limits and marker label size. It works
// on copies (m_params; thresholds shown in the graph's units) and hands
// them back on OK; the graph holds each integer to its range.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "results/graphs/graph_parameters.h"

class CGraphParamsDlg : public platform::ui::Dialog {
 public:
  explicit CGraphParamsDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  GraphParameters m_params;
  double m_lrdiv = 4.605;                  // LR to the graph's units
  std::vector<std::string> m_traitnames;  // of the result
  std::vector<int> m_traitsel;            // the shown traits

 private:
  void SetUpSpins();
  void FillThresholds();
  void FillTraitLines();
  // The chosen entries of the threshold and trait-line lists.
  int ThresholdTrait();
  int LineTrait();
  std::vector<int>& StylesInUse();
  void ShowThreshold();
  void OnThresholdTyped();
  void OnSetAllThresholds();
  // The threshold box's number into the chosen trait; false after the box
  // (named as the trait's entry in the list) is refused.
  bool ReadThreshold();
  void OnLineTraitChosen();
  void OnLineStyleChosen();
  void OnColour();
  void PaintPreview(platform::ui::Canvas& canvas);

  std::vector<double> m_working;  // thresholds in the graph's units
  int m_continuous_index = 1;     // 0 block, 1 continuous
};
