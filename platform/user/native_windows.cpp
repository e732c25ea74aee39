// Which native window each top-level window is drawn in, and the input grab
// that the screen-covering window holds.
#include "platform/text/cp1252.h"
#include "platform/user/layout_generation.h"
#include "platform/user/rect_ops.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

struct NativeRecord {
    NativeId id = 0;
    RECT bounds{};
    bool covers = false;
    HWND window = 0;  // the top-level window it was made for
};
// A handful at most, and asked for on every drawing call: a short list.
std::vector<NativeRecord> natives;

NativeRecord* FindNative(NativeId id) {
    for (NativeRecord& n : natives)
        if (n.id == id) return &n;
    return nullptr;
}

void ForgetNative(NativeId id) {
    for (size_t i = 0; i < natives.size(); ++i) {
        if (natives[i].id != id) continue;
        natives.erase(natives.begin() + (long)i);
        return;
    }
}

// The grab of the covering window. A cover without it is no lock: it is asked
// for again every kGrabRetryMs for as long as the cover lives, whoever holds it.
constexpr uint32_t kGrabRetryMs = 100;
NativeId grabNative = 0;
bool grabHeld = false;
uint32_t grabAskedAt = 0;

bool CoversScreen(const Window& w) {
    if (!(w.style & WS_POPUP) || !(w.exStyle & WS_EX_TOPMOST)) return false;
    Backend& b = CurrentBackend();
    return w.rect.left <= 0 && w.rect.top <= 0 && w.rect.right >= b.screenWidth() &&
           w.rect.bottom >= b.screenHeight();
}

HWND CoveringWindow() {
    for (const NativeRecord& n : natives)
        if (n.covers) return n.window;
    return 0;
}

void CreateOwnNative(Window& w) {
    NativeWindowSpec spec;
    spec.bounds =
        IntRect{w.rect.left, w.rect.top, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    spec.titleUtf8 = Utf8FromAnsi(w.text);
    NativeId id = CurrentBackend().createWindow(spec);
    if (id == 0) return;
    natives.push_back(NativeRecord{id, w.rect, false, w.handle});
    w.native = id;
    LayoutChanged();
}

void CreateCover(Window& w) {
    Backend& b = CurrentBackend();
    NativeWindowSpec spec;
    spec.bounds = IntRect{0, 0, b.screenWidth(), b.screenHeight()};
    spec.coversScreen = true;
    spec.titleUtf8 = Utf8FromAnsi(w.text);
    NativeId id = b.createWindow(spec);
    if (id == 0) return;
    natives.push_back(NativeRecord{
        id, RECT{0, 0, (int16_t)b.screenWidth(), (int16_t)b.screenHeight()}, true, w.handle});
    w.native = id;
    w.coversScreen = true;
    LayoutChanged();
    grabNative = id;
    grabAskedAt = b.milliseconds();
    grabHeld = b.grabInput(id, true);
}

}  // namespace

void AttachNative(HWND window) {
    Window* w = Find(window);
    if (!w || IsChild(*w) || w->native != 0 || !HasBackend()) return;
    if (CoversScreen(*w)) {
        CreateCover(*w);
        return;
    }
    // Over a covering window nothing else of the screen shows: what it owns,
    // and topmost windows such as message boxes, are drawn inside it.
    HWND cover = CoveringWindow();
    if (cover && (IsOwnedBy(window, cover) || (w->exStyle & WS_EX_TOPMOST))) {
        Window* c = Find(cover);
        if (c && c->native) {
            w->native = c->native;
            w->host = cover;
            LayoutChanged();
            return;
        }
    }
    CreateOwnNative(*w);
}

void DetachNative(HWND window) {
    Window* w = Find(window);
    if (!w || w->native == 0) return;
    NativeId id = w->native;
    bool own = w->host == 0;
    w->native = 0;
    w->host = 0;
    LayoutChanged();
    if (!own) return;
    bool covered = w->coversScreen;
    w->coversScreen = false;
    DropDamage(id);
    Backend& b = CurrentBackend();
    if (covered && grabNative == id) {
        if (grabHeld) b.grabInput(id, false);
        grabNative = 0;
        grabHeld = false;
    }
    ForgetNative(id);
    LayoutChanged();
    b.destroyWindow(id);
    if (!covered) return;
    // Windows drawn inside the covering window move to native windows of their own.
    for (HWND h : TopLevelWindowsInZOrder()) {
        Window* o = Find(h);
        if (!o || o->native != id) continue;
        o->native = 0;
        o->host = 0;
        LayoutChanged();
        if (!(o->style & WS_VISIBLE)) continue;
        AttachNative(h);
        RECT r = o->rect;
        InvalidateScreenArea(h, r, true, true);
        EraseNow(h);
    }
}

bool NativeBounds(NativeId native, RECT* screen) {
    const NativeRecord* n = FindNative(native);
    if (!n) return false;
    *screen = n->bounds;
    return true;
}

void MoveOwnNative(HWND window) {
    Window* w = Find(window);
    if (!w || w->native == 0 || w->host != 0 || w->coversScreen) return;
    NativeRecord* n = FindNative(w->native);
    if (!n) return;
    n->bounds = w->rect;
    LayoutChanged();
    CurrentBackend().moveWindow(w->native,
                                IntRect{w->rect.left, w->rect.top, w->rect.right - w->rect.left,
                                        w->rect.bottom - w->rect.top});
}

void RaiseNativeOf(HWND window) {
    Window* w = Find(window);
    if (!w || w->native == 0 || w->host != 0) return;
    CurrentBackend().raiseWindow(w->native);
}

void RetryInputGrab() {
    if (grabNative == 0 || !HasBackend()) return;
    Backend& b = CurrentBackend();
    if ((uint32_t)(b.milliseconds() - grabAskedAt) < kGrabRetryMs) return;
    grabAskedAt = b.milliseconds();
    // Asked also while held: the backend answers from what it knows, and a
    // grab that it lost since is taken again here.
    grabHeld = b.grabInput(grabNative, true);
}

uint32_t MsUntilGrabRetry() {
    if (grabNative == 0 || grabHeld || !HasBackend()) return UINT32_MAX;
    const uint32_t since = CurrentBackend().milliseconds() - grabAskedAt;
    return since >= kGrabRetryMs ? 0 : kGrabRetryMs - since;
}

bool CoverLacksGrab() { return grabNative != 0 && !grabHeld; }

void ResetNatives() {
    natives.clear();
    LayoutChanged();
    grabNative = 0;
    grabHeld = false;
    grabAskedAt = 0;
}

}  // namespace platform::user

namespace platform {

NativeId NativeWindowOf(HWND window) {
    user::Window* w = user::Find(user::TopLevelOf(window));
    return w ? w->native : 0;
}

POINT NativeOrigin(NativeId native) {
    RECT r;
    if (!user::NativeBounds(native, &r)) return POINT{0, 0};
    return POINT{r.left, r.top};
}

PixelBuffer NativePixels(NativeId native) {
    RECT r;
    if (native == 0 || !user::NativeBounds(native, &r) || !HasBackend()) return PixelBuffer{};
    return BackendForPixels().pixels(native);
}

}  // namespace platform
