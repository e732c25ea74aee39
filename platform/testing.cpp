/*
 * Calls each part's own reset in turn, sound and help last.
 */
#include "platform/testing.h"

namespace platform {

void ResetForTests() {
    ResetUserState();
    ResetGdiState();
    ResetKernelState();
    ResetDialogState();
    ResetSoundAndHelpState();
}

}  // namespace platform
