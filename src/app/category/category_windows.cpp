/*
 * Passes the shell's one registry to each category window's own registration function; a new
 * window needs its call here.
 */
#include "app/category/category_windows.h"

#include "app/category/category_method_dlg.h"
#include "app/category/category_mim_window.h"
#include "app/category/multi_location_test_dlg.h"

void RegisterCategoryWindows(WindowRegistry& registry) {
  RegisterCategoryMethodDialog(registry);
  RegisterMultiLocationTestDialog(registry);
  RegisterCategoryMimWindow(registry);
}
