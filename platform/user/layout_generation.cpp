#include "platform/user/layout_generation.h"

namespace platform {

namespace {
uint32_t generation = 1;
}  // namespace

uint32_t LayoutGeneration() { return generation; }

void user::LayoutChanged() {
    if (++generation == 0) generation = 1;
}

}  // namespace platform
