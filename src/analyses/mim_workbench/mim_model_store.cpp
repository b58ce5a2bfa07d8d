/*
 * Models move between the slots and the working copy as whole copies, so edits reach a slot only
 * through StoreCurrent or AddCurrent, and SelectSlot, DropLast and Clear discard those not yet
 * stored.
 */
#include "analyses/mim_workbench/mim_model_store.h"

std::vector<int> MimModelStore::ChangedSlots() const {
  std::vector<int> changed;
  for (int k = 0; k < Count(); ++k) {
    if (slots_[k].changed) changed.push_back(k);
  }
  return changed;
}

bool MimModelStore::AddCurrent() {
  if (Full()) return false;
  slots_.push_back({working_, false});
  current_ = Count() - 1;
  return true;
}

void MimModelStore::DropLast() {
  if (slots_.empty()) return;
  slots_.pop_back();
  if (slots_.empty()) {
    Clear();
    return;
  }
  SelectSlot(Count() - 1);
}

void MimModelStore::StoreCurrent() {
  if (HasCurrent()) slots_.at(current_).model = working_;
}

void MimModelStore::SelectSlot(int index) {
  // A bad index throws here, before the working copy or the current index changes.
  working_ = slots_.at(index).model;
  current_ = index;
}

void MimModelStore::Clear() {
  slots_.clear();
  current_ = -1;
  working_ = MimModel();
}
