#pragma once
// The individuals, traits and other-traits editing dialogs: they append items
// read from a text file or the clipboard (a label per item when the labels
// box is ticked, else a made-up name) or delete the items that a number-range
// list names, keeping a minimum; the individuals dialog also deletes the
// individuals that hold one value of an other trait.
//
// Inputs, record by record (each record starts on a new line):
//   individuals: [label] then a value per marker (chromosome by chromosome),
//   per trait and per other trait;
//   traits and other traits: [label] then a value per individual.

#include <string>
#include <utility>
#include <vector>

#include "app/data_set/data_edit_dlg.h"

// What differs between the three dialogs.
struct ItemEditKind {
  int template_id;
  const char* file;      // the input file's initial name
  int count_id;          // the static showing the number of items
  int labels_id;         // the labels check box
  int minimum;           // items a deletion keeps
  const char* question;  // the deletion's confirmation
  const char* numbers;   // the numbers box as its label names it
};

class CItemEditDlg : public CDataEditDlg {
 public:
  static constexpr int kTotal = 1071;
  static constexpr int kTotalSpin = 1072;
  static constexpr int kTotalLabel = 1095;

  CItemEditDlg(const ItemEditKind& kind, platform::ui::Window* owner);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnOK() override;

  std::string m_total = "1";  // items to append
  int m_addnum = 1;
  int m_hasLabels = 0;
  std::string m_countText;

 protected:
  virtual int ItemCount() const = 0;
  virtual std::pair<int, int> SpinRange() const = 0;
  virtual bool OpensInAppend() const = 0;
  virtual void DeleteItem(int item) = 0;
  // Values per appended item, its label not counted.
  virtual int ValuesPerItem() const = 0;
  // Appends `count` items from the input; false (after a message) when a
  // value is refused.
  virtual bool AppendItems(int count, const std::string& text) = 0;
  // Deletes as the dialog's other controls ask; false for the number list.
  virtual bool DeleteOtherwise() { return false; }
  void EnableAddGroup(bool on) override;
  void EnableDeleteGroup(bool on) override;

  const ItemEditKind kind_;
};

class CIndividualDlg : public CItemEditDlg {
 public:
  static constexpr int kByOtrait = 1076;
  static constexpr int kOtraitValues = 1077;
  static constexpr int kMinimumIndividuals = 6;

  explicit CIndividualDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  int m_byOtrait = 0;
  // One entry per other trait (from 0) and value class, as listed.
  std::vector<std::pair<int, std::string>> m_otvalues;
  int m_otvalsel = 0;

 protected:
  int ItemCount() const override;
  std::pair<int, int> SpinRange() const override { return {1, 100}; }
  bool OpensInAppend() const override;
  void DeleteItem(int item) override;
  int ValuesPerItem() const override;
  bool AppendItems(int count, const std::string& text) override;
  bool DeleteOtherwise() override;
  void EnableAddGroup(bool on) override;
  void EnableDeleteGroup(bool on) override;
};

// The traits and other-traits dialogs: one design on two item kinds.
class CTraitLinesEditDlg : public CItemEditDlg {
 public:
  bool OnInitDialog() override;
  void OnOK() override;

  int m_maxadd = 1;

 protected:
  CTraitLinesEditDlg(const ItemEditKind& kind, bool other_traits, platform::ui::Window* owner);
  int ItemCount() const override;
  std::pair<int, int> SpinRange() const override;
  bool OpensInAppend() const override { return ItemCount() <= 1; }
  void DeleteItem(int item) override;
  int ValuesPerItem() const override;
  bool AppendItems(int count, const std::string& text) override;

 private:
  bool other_traits_;
};

class CTraitEditDlg : public CTraitLinesEditDlg {
 public:
  explicit CTraitEditDlg(platform::ui::Window* owner = nullptr);
};

class COtherTraitEditDlg : public CTraitLinesEditDlg {
 public:
  // The other traits a data set may have after an append.
  static constexpr int kMaxOtherTraits = 200;
  explicit COtherTraitEditDlg(platform::ui::Window* owner = nullptr);
};
