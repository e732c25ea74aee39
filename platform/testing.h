// For tests: puts every part of the core back into its start-up state.
#pragma once

namespace platform {

void ResetForTests();

// Each part of the core resets its own state; ResetForTests calls them all.
void ResetUserState();
void ResetGdiState();
void ResetKernelState();
void ResetDialogState();
void ResetSoundAndHelpState();
// The help half of ResetSoundAndHelpState.
void ResetHelpState();

}  // namespace platform
