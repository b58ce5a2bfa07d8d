#pragma once
// The models the MIM window keeps of its trait: up to ten slots, each with
// a flag that says whether it changed since it was last saved, and the
// current model, a working copy of one of them that edits, jobs and file
// reads act on. StoreCurrent copies the working copy into its slot,
// SelectSlot a slot into the working copy.

#include <vector>

#include "analyses/mim_workbench/mim_model.h"

class MimModelStore {
 public:
  static constexpr int kCapacity = 10;

  int Count() const { return static_cast<int>(slots_.size()); }
  bool Full() const { return Count() >= kCapacity; }
  // The index of the current model's slot; -1 before the first model.
  int CurrentIndex() const { return current_; }
  bool HasCurrent() const { return current_ >= 0; }

  MimModel& Current() { return working_; }
  const MimModel& Current() const { return working_; }
  const MimModel& Slot(int index) const { return slots_.at(index).model; }

  bool IsChanged(int index) const { return slots_.at(index).changed; }
  void SetChanged(int index, bool changed) { slots_.at(index).changed = changed; }
  // The slots that changed since they were last saved, in list order.
  std::vector<int> ChangedSlots() const;

  // Adds the current model as the last slot and makes that slot current.
  // False, with nothing changed, when every slot is taken.
  bool AddCurrent();
  // Removes the last slot; the slot before it, if any, becomes current, else
  // the store is empty.
  void DropLast();
  // Copies the current model into its slot (nothing before the first model).
  void StoreCurrent();
  // Makes the slot current: its model becomes the working copy.
  void SelectSlot(int index);
  // No models, and an empty working copy.
  void Clear();

 private:
  struct Entry {
    MimModel model;
    bool changed = false;
  };
  std::vector<Entry> slots_;
  int current_ = -1;
  MimModel working_;
};
