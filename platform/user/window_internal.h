// What the rest of the core (GDI, dialogs, help) needs of the window manager.
// Coordinates are screen pixels unless a name says otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"
#include "platform/user.h"

namespace platform {

// Top-level windows owned, directly or through their owners, by a window that
// covers the screen are drawn inside that window's native window; every other
// top-level window has a native window of its own. Children share their
// top-level window's native window.
NativeId NativeWindowOf(HWND window);
// Screen position of the native window's top-left pixel.
POINT NativeOrigin(NativeId native);
PixelBuffer NativePixels(NativeId native);
// Marks a screen rectangle of the native window as changed; shown when the
// queue next waits.
void AddDamage(NativeId native, const RECT& screenRect);
// Presents every damaged rectangle of every native window.
void PresentDamage();
// The same for what a drawing call wrote into the buffer (inside it, so no
// clipping is needed), which also notes that the buffer is no longer blank.
// Called for every star the show draws: kept to one look-up.
void AddDrawnDamage(NativeId native, const RECT& screenRect, const PixelBuffer& buffer);
// Whether the core has drawn on a buffer that the backend handed out blank;
// a blank buffer needs no black written into it.
bool StillBlank(NativeId native, const PixelBuffer& buffer);

bool WindowScreenRect(HWND window, RECT* rect);
bool ClientScreenRect(HWND window, RECT* rect);

// The parts of the window (its client area, or the whole window) that can be
// drawn on: inside every ancestor's client area and not covered by a visible
// window above it in the same native window (top-level windows higher in the
// z-order, and for a child also its higher siblings and their ancestors'
// higher siblings, each where the lower window has WS_CLIPSIBLINGS, as on
// Windows). Screen coordinates, disjoint rectangles.
std::vector<RECT> VisibleRects(HWND window, bool wholeWindow);

// Frame of the non-client area by style: caption, dialog frame and border.
struct NonClientMetrics {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    int16_t captionHeight = 0;  // part of `top`
};
NonClientMetrics NonClientFor(DWORD style, DWORD exStyle);

// One pointer a window's class implementation (a control, the dialog
// manager) keeps with the window; null until set.
void* WindowClassData(HWND window);
void SetWindowClassData(HWND window, void* data);

// The window that owns a top-level window (0 for none or for a child).
HWND OwnerOf(HWND window);
// The top-level window a window sits in, its parents followed past every
// child (0 where a parent is gone); any other window is its own.
HWND TopLevelHolder(HWND window);
// Top-level windows, topmost first: a copy, for walks that may create,
// destroy or restack windows.
std::vector<HWND> TopLevelWindowsInZOrder();
// The same order itself, for a walk that changes no window.
const std::vector<HWND>& TopLevelZOrder();
// True for windows of the core's own classes (dialogs, controls, message
// boxes, help): the trace records only what the program itself draws.
bool IsSystemClassWindow(HWND window);
// Children of a window in creation order (dialog template order).
std::vector<HWND> ChildrenOf(HWND window);

// Registers one of the core's own classes (dialogs, controls, message boxes,
// help): IsSystemClassWindow is true for its windows. Fails like RegisterClass
// when the name is taken.
ATOM RegisterSystemClass(const WNDCLASS* wc);
// What Windows does when a program ends: the classes its instance registered
// go with it (a class whose windows are left stays, as UnregisterClass leaves
// it). The core's own classes stay.
void UnregisterModuleClasses(HINSTANCE instance);
// A cursor handle that shows the ordinary pointer (SetCursor with it shows
// the pointer; DefWindowProc uses it over frames and captions).
constexpr HCURSOR ArrowCursor = 32512;
}  // namespace platform
