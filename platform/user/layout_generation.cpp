/*
 * Steps the shared layout counter, which wraps from 0xFFFFFFFF to 1.
 */
#include "platform/user/layout_generation.h"

namespace platform {

uint32_t detail::layoutGeneration = 1;

void user::LayoutChanged() {
    if (++detail::layoutGeneration == 0) detail::layoutGeneration = 1;
}

}  // namespace platform
