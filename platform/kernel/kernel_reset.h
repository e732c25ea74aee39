// Each kernel file's part of ResetKernelState.
#pragma once

namespace platform {

void ClearResourceReferences();
void ClearLocalBlocks();

}  // namespace platform
