// Seams between the parts of the window manager (z-order, native windows,
// painting, activation, queue, input, timers). Not for use outside platform/user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/user.h"
#include "platform/user/window_table.h"

namespace platform::user {

// ---- the desktop window ----
bool IsDesktop(HWND window);
void ResetDesktop();
// The visible, enabled window deepest under a screen point (children before
// their parent), 0 over no window of the program; `disabledTop` is set when a
// disabled top-level window is hit.
HWND WindowAt(POINT screen, HWND* disabledTop);

// ---- relations ----
// The window is `ancestor` itself or lies inside it, through its parents.
bool IsSelfOrDescendant(HWND window, HWND ancestor);

// ---- z-order of top-level windows ----
void InsertTopLevel(HWND window);  // at the top of its band
void RemoveTopLevel(HWND window);
// Brings the window to the top of its band, with the windows it owns above it.
void RaiseToTop(HWND window);
bool EffectiveTopmost(HWND window);
bool IsOwnedBy(HWND window, HWND owner);  // directly or through owners
void ResetZOrder();

// ---- native windows ----
// Gives a top-level window that is being shown the native window it is drawn in.
void AttachNative(HWND window);
// Takes it away (hidden or destroyed); a native window of its own is destroyed.
void DetachNative(HWND window);
bool NativeBounds(NativeId native, RECT* screen);
void MoveOwnNative(HWND window);
void RaiseNativeOf(HWND window);
// Asks again for the covering window's grab when it is due.
void RetryInputGrab();
// How long the queue may sleep before the grab is due to be asked for again.
uint32_t MsUntilGrabRetry();
// True while a covering window waits for its grab: the input it would get is
// not ours alone, and none of it may open a prompt.
bool CoverLacksGrab();
void ResetNatives();
void DropDamage(NativeId native);
void ResetDamage();

// ---- painting ----
// Adds a screen rectangle of the window (client part and, with `frame`, its
// frame) and of its children under it to what needs painting.
void InvalidateScreenArea(HWND window, const RECT& screen, bool erase, bool frame);
// What became visible of the top-level windows below `leaving` (hidden,
// destroyed or moved away from a screen area of the native window) needs
// painting; they are erased at once.
void ExposeBelow(NativeId native, const RECT& screen, HWND leaving);
// Sends WM_NCPAINT and WM_ERASEBKGND now to the window and its children
// where they are pending; WM_PAINT follows through the queue.
void EraseNow(HWND window);
// The first window, parents before children, that needs WM_PAINT.
HWND WindowToPaint(HWND filter);

// ---- showing and hiding ----
// Hides the window and repaints what it uncovered; WM_SHOWWINDOW only when asked.
void HideWindow(HWND window, bool notify);

// ---- activation and focus ----
void ActivateShown(HWND window);
// The active or focus window is going (hidden or destroyed).
void WindowLeaving(HWND window);
void OnNativeFocus(NativeId native, bool gained);
void ClickActivate(HWND topLevel);
void ResetActivation();
HWND FocusWindow();
HWND ActiveWindow();
// The program holds the system's focus (one of its native windows has it).
bool ProgramIsActive();

// ---- queue ----
struct MessageFilter {
    HWND window = 0;
    UINT first = 0;
    UINT last = 0;
    bool Matches(const MSG& msg) const;
    bool MatchesNumber(UINT message) const;
};
uint32_t Now();
POINT CursorNow();
void PurgePosted(HWND window);
void ResetQueue();

// ---- input ----
void QueueBackendEvent(const BackendEvent& event);
// The way to the backend's input, for every loop. Waits up to timeoutMs for
// an event when the input queue is empty; true when input is waiting.
bool WaitForInput(uint32_t timeoutMs);
// Takes an event that the backend has ready when the input queue is empty,
// unless a wait has just found none.
void LookForInput();
// The next input message for the filter; WM_SETCURSOR and click activation
// happen here when `remove` is set.
bool TakeInput(MSG* msg, const MessageFilter& filter, bool remove);
// The cp1252 character that the key-down message carried, 0 for none.
uint8_t CharOfKeyMessage(const MSG& msg);
void ResetInput();
int16_t KeyStateOf(int16_t virtualKey);

// ---- timers ----
bool TakeDueTimer(MSG* msg, const MessageFilter& filter, bool remove);
// A timer that the filter lets through is due.
bool TimerDue(const MessageFilter& filter);
// Milliseconds until the queue must wake for a timer; UINT32_MAX when none runs.
uint32_t MsUntilNextTimer();
// The timer may be taken up to `slackMs` late when another timer wakes the
// loop by then, so that the two share one wake-up.
void SetTimerSlack(HWND window, UINT id, uint32_t slackMs);
void KillTimersOf(HWND window);
void ResetTimers();

// ---- capture, hooks, registered messages, system menus ----
void ForgetCapture(HWND window);
void ResetCapture();
void ResetHooks();
void ResetRegisteredMessages();
void ResetCursor();

// ---- DefWindowProc's text handling ----
LRESULT DefaultSetText(HWND window, LPCSTR text);
LRESULT DefaultGetText(HWND window, WPARAM size, LPSTR buffer);
LRESULT DefaultTextLength(HWND window);

// ---- moving by the caption ----
void DragByCaption(HWND window, POINT start);

}  // namespace platform::user
