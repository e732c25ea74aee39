/*
 * Holds the current trace sink as a plain pointer, null at first.
 */
#include "platform/trace.h"

namespace platform {

namespace {
TraceSink* sink = nullptr;
}

void SetTraceSink(TraceSink* s) { sink = s; }
TraceSink* CurrentTraceSink() { return sink; }

}  // namespace platform
