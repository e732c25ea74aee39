/*
 * Defines the shell's shared variables, zero or empty until start-up.
 */
#include "shell/shell_state.h"

HINSTANCE SaverInstance = 0;
char SaverAppName[40] = {};
UINT HelpMessageId = 0;
FARPROC HookProcInstance = nullptr;
HOOKPROC PreviousMsgFilterHook = nullptr;
HWND SaverWindow = 0;
