#pragma once
// The trait dialog that Method > MIM shows, as the MIM window's screen tests
// find it while it waits.

#include "../../../screen_steps.h"
#include "app/mim/select_trait_for_mim_dlg.h"

namespace screen_test {

// The open trait dialog, looked up on the UI thread; nullptr when none.
inline CMimTraitSelectDlg* OpenTraitDialog() { return OpenDialogOf<CMimTraitSelectDlg>(); }

}  // namespace screen_test
