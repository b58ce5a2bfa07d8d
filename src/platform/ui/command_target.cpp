/*
 * Looks a command id up in tables filled by derived classes. A handler for the single id wins over
 * a range that holds it, and registering the same id or range start again replaces the earlier
 * handler. Update queries try the update table first, then accept a command handler as enough.
 */
#include "platform/ui/command_target.h"

namespace platform::ui {

// Only the range with the greatest start not above the id is tried, so ranges should not overlap:
// with 100-199 and 150-159, id 170 finds nothing.
const std::function<void(int)>* CommandTarget::FindRange(int id) const {
  auto found = ranges_.upper_bound(id);
  if (found == ranges_.begin()) return nullptr;
  --found;
  return id <= found->second.first ? &found->second.second : nullptr;
}

bool CommandTarget::OnCommand(int id) {
  if (auto found = commands_.find(id); found != commands_.end()) {
    auto handler = found->second;  // the handler may edit the table
    handler();
    return true;
  }
  if (const auto* range = FindRange(id)) {
    auto handler = *range;
    handler(id);
    return true;
  }
  return false;
}

bool CommandTarget::OnUpdateCommandUI(CommandState& state) {
  if (auto found = updates_.find(state.Id()); found != updates_.end()) {
    found->second(state);
    return true;
  }
  return commands_.contains(state.Id()) || FindRange(state.Id()) != nullptr;
}

void CommandTarget::OnCommandId(int id, std::function<void()> handler) {
  commands_[id] = std::move(handler);
}

void CommandTarget::OnCommandRange(int first, int last, std::function<void(int)> handler) {
  ranges_[first] = {last, std::move(handler)};
}

void CommandTarget::OnUpdateCommand(int id, std::function<void(CommandState&)> handler) {
  updates_[id] = std::move(handler);
}

}  // namespace platform::ui
