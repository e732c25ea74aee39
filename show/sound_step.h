// Now and then one of the five sounds, in a tick that shows logo frame 3.
#pragma once

void StepSound();
