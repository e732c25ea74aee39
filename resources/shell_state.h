// State of the shell: written once at start-up (SaverWindow when the saver
// window is made), read by the rest of the program. It lives beside the
// module's catalogue so that the settings and the show read it without
// depending on the shell, which calls into them.
#pragma once

#include "platform/windows.h"

extern HINSTANCE SaverInstance;
// String 1007: the saver's own profile section and the help message's name.
extern char SaverAppName[40];
// 0 when the help message could not be registered (then no hook exists).
extern UINT HelpMessageId;
extern FARPROC HookProcInstance;
// What SetWindowsHook gave back; the hook chains through its address.
extern HOOKPROC PreviousMsgFilterHook;
// 0 while there is no saver window (in configure mode, and while it is created).
extern HWND SaverWindow;
