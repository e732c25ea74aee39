/*
 * Holds the show's record; a reset also restores the random seed.
 */
#include "show/show_state.h"

#include "show/random.h"

ShowStateRecord ShowState;

void ResetShowState() {
    ShowState = ShowStateRecord{};
    ResetRandom();
}
