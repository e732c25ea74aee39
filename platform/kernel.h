// KERNEL: resources, global and local memory, procedure instances, entry
// lookup, the profile file, ANSI text and time.
#pragma once

#include "platform/types.h"

// resource types
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t size);

// global memory
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
UINT GlobalFlags(HGLOBAL memory);  // low byte: lock count
DWORD GlobalSize(HGLOBAL memory);

// local memory (fixed blocks only: the handle is the address)
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalFree(HLOCAL memory);
// memory that held a password: zeros that the compiler cannot leave out
LPVOID SecureZeroMemory(LPVOID memory, DWORD bytes);

// procedure instances and exported entries
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
HINSTANCE GetModuleHandle(LPCSTR name);

// profile files; a name without a directory lives in the Windows directory
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int16_t defaultValue, LPCSTR file);
int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                int16_t size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// ANSI text
int16_t lstrcmp(LPCSTR a, LPCSTR b);
int16_t lstrcmpi(LPCSTR a, LPCSTR b);
int16_t lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR to, LPCSTR from);
LPSTR lstrcat(LPSTR to, LPCSTR from);
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
int16_t wsprintf(LPSTR buffer, LPCSTR format, ...);

// time: milliseconds since the system started
DWORD GetTickCount();
DWORD GetCurrentTime();
