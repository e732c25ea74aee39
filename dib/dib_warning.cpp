/*
 * Puts up a warning that blocks the task until it is answered.
 */
#include "dib/dib_warning.h"

void ShowDIBWarning(LPCSTR text) {
    MessageBox(0, text, "Warnung", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
