// State of the shell: written at start-up (SaverWindow when the saver window
// is made), read by the rest of the program. The show and the settings read
// it too, the instance, the app name and the saver window, as the shell's
// state that every part leans on; they write none of it.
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
