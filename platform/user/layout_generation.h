// One counter for everything that decides where a window's pixels are and
// which of them may be painted: geometry, visibility, z-order, clipping
// styles, parents and owners, native windows and destruction. A drawing call
// that finds the counter unchanged may reuse what it worked out before.
#pragma once

#include <cstdint>

namespace platform {

namespace detail {
extern uint32_t layoutGeneration;
}  // namespace detail

// Never 0, so that 0 can mean "not worked out yet". Read on every drawing call.
inline uint32_t LayoutGeneration() { return detail::layoutGeneration; }

}  // namespace platform

namespace platform::user {

// Called by every change of the things above, before anything can draw again.
void LayoutChanged();

}  // namespace platform::user
