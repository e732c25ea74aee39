// The stored form of a password: what is kept in "control.ini" and the only
// form in which passwords are compared. Nothing turns it back.
#pragma once

#include "platform/windows.h"

// Capitals first, then the scrambling passes; in place, length kept.
void ScramblePassword(LPSTR text);
void ScrambleInPlace(LPSTR text);
// XORs the byte with the low 8 bits of `mix` unless the result is a refused
// byte; gives 1 when the byte changed, 0 when the step was refused.
WORD ScrambleStep(BYTE* byte, WORD mix);
