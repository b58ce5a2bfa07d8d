/*
 * Passes short texts between parts of the process through fixed-size buffers found by name. The
 * public methods take the page's lock; the private Store and Load rely on it being held.
 */
#include "platform/shared_page.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace platform {

void SharedPage::WriteText(const std::string& text) {
  std::lock_guard lock(mutex_);
  Store(text);
}

bool SharedPage::WriteTextUnless(const std::string& text, const std::string& kept) {
  std::lock_guard lock(mutex_);
  // Comparing and writing under one lock keeps another writer from slipping in `kept` between the
  // two.
  if (Load() == kept) return false;
  Store(text);
  return true;
}

std::string SharedPage::ReadText() const {
  std::lock_guard lock(mutex_);
  return Load();
}

void SharedPage::Store(const std::string& text) {
  std::size_t length = std::min(text.size(), kSize - 1);
  std::memcpy(bytes_.data(), text.data(), length);
  // Bytes of a longer earlier text stay behind this zero, where Load does not reach.
  bytes_[length] = '\0';
}

std::string SharedPage::Load() const {
  const char* end = std::find(bytes_.begin(), bytes_.end(), '\0');
  return std::string(bytes_.data(), end);
}

SharedPage& OpenSharedPage(const std::string& name) {
  static std::mutex pages_mutex;
  static std::map<std::string, std::unique_ptr<SharedPage>> pages;
  std::lock_guard lock(pages_mutex);
  // The map holds pointers, so a returned reference stays valid as pages are added.
  auto& page = pages[name];
  if (!page) page = std::make_unique<SharedPage>();
  return *page;
}

}  // namespace platform
