#pragma once
// What the four data editing dialogs (chromosomes and markers, individuals,
// traits, other traits) share: the Add/Delete switch, the input text from a
// file or the clipboard with its preview, the count check of the input values
// with its messages, records read line by line, deletion by a number-range
// list from the highest number down with a minimum that stays, and a Yes/No
// confirmation. Each dialog edits the data set in place; the data-summary
// form saves it and opens the file again after OK.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"

class CSourceData;

// The input of an addition: the clipboard's text for an empty path, else the
// file's text (empty when it cannot be read).
std::string ReadInputText(const std::string& path);
// Tells the user, and returns true, when the data set has too many traits
// for traits to be added or deleted.
bool RefuseTraitEdits(const CSourceData& data);
// Asks a Yes/No question; true for Yes.
bool AskYesNo(const std::string& question);
// The whitespace-separated values of a text.
int CountInputValues(const std::string& text);
// Tells the user that the input holds `found` values instead of `expected`.
void ReportCountMismatch(const std::string& path, int found, int expected);
// Removes the items that the number list ("2, 5, 8, 10-12", from 1) names,
// from the highest number down, by calling remove(index from 0); stops
// (without a message) at the first one that would leave fewer than
// `minimum` of the `count` items. Returns how many were removed.
int DeleteListedItems(const std::string& numbers, int count, int minimum,
                      const std::function<void(int)>& remove);

// The values of an input text read record by record: a record starts on the
// next line that holds a value and goes on over the following lines when its
// line runs out.
class InputRecords {
 public:
  explicit InputRecords(const std::string& text);
  // Moves to the next line that holds a value; the rest of the current line
  // is left out.
  void StartRecord();
  // The next value of the record; empty at the end of the text.
  std::string Next();

 private:
  bool LoadLine();

  std::vector<std::string_view> lines_;
  std::size_t next_line_ = 0;
  std::vector<std::string> values_;
  std::size_t next_value_ = 0;
};

// Whether an input value can be a trait value: a number, "." or the data
// set's missing symbol. A value that is none of these is refused with a
// message naming it (never read as 0).
bool CheckTraitValue(const CSourceData& data, const std::string& value);
// Whether an input value can be a marker position (a number); refused with
// a message otherwise.
bool CheckPositionValue(const std::string& value);
// Makes an edit of the data set's chromosomes, markers or individuals,
// named as "Adding the chromosome", unless a half-sib data set would then
// be read without its probability grid: that edit is refused with a message
// that says why (HalfSibGridEditRefusal), and nothing changes. False when
// refused.
bool EditKeepingTheGrid(CSourceData& data, const std::string& name,
                        const std::function<void(CSourceData&)>& edit);

class CDataEditDlg : public platform::ui::Dialog {
 public:
  static constexpr int kAdd = 1078;  // the Add (Append) and Delete radios
  static constexpr int kDelete = 1079;
  static constexpr int kFilename = 1073;
  static constexpr int kFromClipboard = 1074;
  static constexpr int kNumbers = 1075;
  static constexpr int kFile = 1080;
  static constexpr int kPreview = 1083;

  CDataEditDlg(int template_id, const std::string& file, platform::ui::Window* owner);

  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  CSourceData* m_pData = nullptr;  // edited in place, not owned
  int m_adddel = 1;                // 0 add (append), 1 delete
  std::string m_numbers = "1";     // the items to delete
  std::string m_file;              // the input file
  int m_fromClip = 0;              // the input comes from the clipboard
  std::string m_preview;           // the input text shown

 protected:
  // The controls of the add and delete groups enabled or disabled.
  virtual void EnableAddGroup(bool on) = 0;
  virtual void EnableDeleteGroup(bool on) = 0;
  void ShowAddLayout();
  void ShowDeleteLayout();
  // The input's path for ReadInputText: empty for the clipboard.
  std::string InputPath() const { return m_fromClip ? std::string() : m_file; }
  // The input text when it holds `expected` values; else the count message,
  // and false.
  bool ReadCheckedInput(int expected, std::string& text) const;

 private:
  void OnFromClipboard();
  void OnFilename();
};
