// One step of the show, run for every WM_TIMER.
#pragma once

void AnimateTick();
