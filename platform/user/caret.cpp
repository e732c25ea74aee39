// The caret: one per program, a small inverted rectangle in a window's
// client area. It blinks on a timer at the caret blink time (530 ms unless
// set), showing only while its window's top-level window is the active one
// of an active program; each half-period costs one inversion of its pixels,
// done when the loop wakes for another timer if one is due soon enough.
#include <cstdint>

#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/caret.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

constexpr UINT DefaultBlinkMs = 530;
// A blink may wait this long for another timer's wake-up (the show's ticks):
// the tick of the Windows 3.1 clock, which its caret blinked by.
constexpr uint32_t BlinkSlackMs = 55;

struct Caret {
    HWND window = 0;
    int16_t x = 0, y = 0, width = 1, height = 1;
    int hidden = 1;        // ShowCaret takes one off; the caret shows at 0
    bool phaseOn = false;  // the blink's half-period that shows it
    bool drawn = false;    // its pixels are inverted now
    int drawing = 0;       // DCs of its window that draw now
    bool inverting = false;
    UINT timer = 0;
};

Caret TheCaret;
UINT BlinkMs = DefaultBlinkMs;

bool MayShow() {
    const Caret& c = TheCaret;
    if (!c.window || c.hidden > 0 || !IsWindow(c.window) || !IsWindowVisible(c.window))
        return false;
    return user::TopLevelOf(c.window) == GetActiveWindow() && user::ProgramIsActive();
}

void Invert() {
    Caret& c = TheCaret;
    c.inverting = true;
    HDC dc = GetDC(c.window);
    RECT r{c.x, c.y, (int16_t)(c.x + c.width), (int16_t)(c.y + c.height)};
    if (dc) InvertRect(dc, &r);
    ReleaseDC(c.window, dc);
    c.inverting = false;
    c.drawn = !c.drawn;
}

// Brings the pixels in line with the phase and whether it may show.
void Settle() {
    Caret& c = TheCaret;
    if (c.drawing > 0) return;
    bool want = c.phaseOn && MayShow();
    if (want != c.drawn) Invert();
}

void Erase() {
    if (TheCaret.drawn && TheCaret.drawing == 0) Invert();
}

void CALLBACK Blink(HWND, UINT, UINT, DWORD) {
    Caret& c = TheCaret;
    if (!c.window || !IsWindow(c.window)) {
        DestroyCaret();
        return;
    }
    // While the window may not show it, the caret waits in its on phase.
    c.phaseOn = MayShow() ? !c.phaseOn : true;
    Settle();
}

// The caret shows at once and blinks on from now.
void Restart() {
    Caret& c = TheCaret;
    if (c.timer) KillTimer(0, c.timer);
    c.timer = SetTimer(0, 0, BlinkMs, Blink);
    user::SetTimerSlack(0, c.timer, BlinkSlackMs);
    c.phaseOn = true;
    Settle();
}

}  // namespace

void CaretActivationChanged() {
    // Back in an active window it shows at once and blinks on from there.
    if (TheCaret.timer && !TheCaret.drawn && MayShow())
        Restart();
    else
        Settle();
}

void CaretBeforeDrawing(HWND window) {
    Caret& c = TheCaret;
    if (window != c.window || !window || c.inverting) return;
    if (c.drawing == 0 && c.drawn) Invert();
    ++c.drawing;
}

void CaretAfterDrawing(HWND window) {
    Caret& c = TheCaret;
    if (window != c.window || !window || c.inverting || c.drawing == 0) return;
    if (--c.drawing == 0) Settle();
}

void ResetCaret() {
    TheCaret = Caret{};
    BlinkMs = DefaultBlinkMs;
}

}  // namespace platform

using namespace platform;

BOOL CreateCaret(HWND window, HANDLE, int16_t width, int16_t height) {
    if (!IsWindow(window)) return FALSE;
    DestroyCaret();
    Caret& c = TheCaret;
    c.window = window;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    return TRUE;
}

void DestroyCaret() {
    Caret& c = TheCaret;
    if (!c.window) return;
    if (IsWindow(c.window)) Erase();
    if (c.timer) KillTimer(0, c.timer);
    c = Caret{};
}

void HideCaret(HWND window) {
    Caret& c = TheCaret;
    if (!c.window || (window && window != c.window)) return;
    ++c.hidden;
    Erase();
    if (c.timer) KillTimer(0, c.timer);
    c.timer = 0;
}

void ShowCaret(HWND window) {
    Caret& c = TheCaret;
    if (!c.window || (window && window != c.window) || c.hidden == 0) return;
    if (--c.hidden == 0) Restart();
}

void SetCaretPos(int16_t x, int16_t y) {
    Caret& c = TheCaret;
    if (!c.window || (c.x == x && c.y == y)) return;
    Erase();
    c.x = x;
    c.y = y;
    // Moved (typing, the arrows): it shows at once where it now stands.
    if (c.hidden == 0) Restart();
}

void GetCaretPos(LPPOINT point) {
    if (point) *point = POINT{TheCaret.x, TheCaret.y};
}

void SetCaretBlinkTime(UINT milliseconds) {
    BlinkMs = milliseconds ? milliseconds : DefaultBlinkMs;
    if (TheCaret.timer && TheCaret.hidden == 0) Restart();
}

UINT GetCaretBlinkTime() { return BlinkMs; }
