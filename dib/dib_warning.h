// The DIB routines' message box: no owner, caption "Warnung".
#pragma once

#include "platform/windows.h"

void ShowDIBWarning(LPCSTR text);
