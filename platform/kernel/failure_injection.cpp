/*
 * Keeps a count of pending failures for each kind of kernel call. Tests set the counts, and every
 * ShouldFail query that answers true uses one up, so a query changes state and is no harmless
 * peek.
 */
#include "platform/kernel/failure_injection.h"

namespace platform {

namespace {

int procInstanceFailures = 0;
int localAllocFailures = 0;
int globalAllocFailures = 0;
int resourceLoadFailures = 0;

bool Take(int& pending) {
    if (pending <= 0) return false;
    --pending;
    return true;
}

}  // namespace

// Replaces the count instead of adding to it: 2 followed by 1 leaves one failure pending.
void FailNextProcInstances(int count) { procInstanceFailures = count; }
void FailNextLocalAllocs(int count) { localAllocFailures = count; }
void FailNextGlobalAllocs(int count) { globalAllocFailures = count; }
void FailNextResourceLoads(int count) { resourceLoadFailures = count; }

bool ShouldFailProcInstance() { return Take(procInstanceFailures); }
bool ShouldFailLocalAlloc() { return Take(localAllocFailures); }
bool ShouldFailGlobalAlloc() { return Take(globalAllocFailures); }
bool ShouldFailResourceLoad() { return Take(resourceLoadFailures); }

void ClearFailureInjection() {
    procInstanceFailures = localAllocFailures = globalAllocFailures = resourceLoadFailures = 0;
}

}  // namespace platform
