// For tests: makes the next few calls of a kind fail as they would when
// memory runs out.
#pragma once

namespace platform {

void FailNextProcInstances(int count);  // MakeProcInstance gives null
void FailNextLocalAllocs(int count);    // LocalAlloc gives null
void FailNextGlobalAllocs(int count);   // GlobalAlloc gives 0
void FailNextResourceLoads(int count);  // LoadResource gives 0

// Used by the kernel: true (and one fewer pending) when this call is to fail.
bool ShouldFailProcInstance();
bool ShouldFailLocalAlloc();
bool ShouldFailGlobalAlloc();
bool ShouldFailResourceLoad();
void ClearFailureInjection();

}  // namespace platform
