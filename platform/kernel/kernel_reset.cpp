/*
 * Empties the kernel's shared tables, with the lists that hold handles going before the handle
 * table itself, whose numbering then starts again.
 */
#include "platform/kernel/failure_injection.h"
#include "platform/kernel/kernel_handles.h"
#include "platform/kernel/kernel_reset.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resource_index.h"
#include "platform/testing.h"

namespace platform {

void ResetKernelState() {
    ClearResourceReferences();
    ClearLocalBlocks();
    ClearResourceIndex();
    ClearModules();
    ClearKernelObjects();
    ClearFailureInjection();
}

}  // namespace platform
