// Each kernel file's part of ResetKernelState.
#pragma once

namespace platform {

void ClearResourceReferences();
void ClearIconCache();
void ClearLocalBlocks();

}  // namespace platform
