// The module's exported callbacks, which the platform calls by name, as
// quorin.def lists them; the parts that define them include this.
#pragma once

#include "platform/windows.h"

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPARAM lParam);
