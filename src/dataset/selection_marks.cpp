/*
 * Adds or removes a leading "+" and records the net change, from which UserName restores the name;
 * a request already met changes nothing.
 */
#include "dataset/selection_marks.h"

void SetSelectionMark(std::string& name, int& change, bool marked) {
  const bool has = !name.empty() && name[0] == '+';
  if (marked && !has) {
    name.insert(name.begin(), '+');
    ++change;
  } else if (!marked && has) {
    name.erase(name.begin());
    --change;
  }
}

std::string UserName(const std::string& name, int change) {
  if (change > 0 && !name.empty() && name[0] == '+') return name.substr(1);
  if (change < 0) return "+" + name;
  return name;
}
