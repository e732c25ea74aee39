// Window classes by name; names compare without regard to case.
#include <cctype>

#include "platform/user/window_internal.h"
#include "platform/user/window_table.h"

namespace platform::user {

namespace {

// The map entry holds one reference to the class and each window made from it holds another, so
// erasing an entry never frees a class that a window still uses.
struct Registered {
    std::shared_ptr<WindowClass> cls;
    ATOM atom;
};
std::map<std::string, Registered> classes;
ATOM nextAtom = 0xC000;

// Windows of the class keep their own reference to it.
bool HasWindows(const std::shared_ptr<WindowClass>& cls) {
    // Compares the class objects, not their names, so a window of an earlier class that had the
    // same name doesn't count.
    for (HWND h : AllWindows()) {
        Window* w = Find(h);
        if (w && w->cls == cls) return true;
    }
    return false;
}

// Strings are folded to upper case, so "Edit" and "EDIT" both give "EDIT"; an integer name such as
// 5 gives "#5". A null name would pass as integer 0, which is why callers turn null away first.
std::string Key(LPCSTR name) {
    std::string key;
    if (IS_INTRESOURCE(name)) return key.append("#").append(std::to_string((uintptr_t)name));
    for (const char* p = name; *p; ++p) key += (char)std::toupper((unsigned char)*p);
    return key;
}

// Returns 0, with nothing registered, when the name or procedure is missing, the name is empty, or
// the key is already taken.
ATOM Register(const WNDCLASS* wc, bool system) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    if (!IS_INTRESOURCE(wc->lpszClassName) && wc->lpszClassName[0] == 0) return 0;
    std::string key = Key(wc->lpszClassName);
    if (classes.count(key)) return 0;
    auto cls = std::make_shared<WindowClass>();
    // The name keeps the case it was registered with; only the map key is folded.
    cls->name = IS_INTRESOURCE(wc->lpszClassName) ? key : std::string(wc->lpszClassName);
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    // A negative count of extra bytes is taken as none.
    cls->wndExtra = wc->cbWndExtra < 0 ? 0 : wc->cbWndExtra;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    cls->system = system;
    ATOM atom = nextAtom++;
    classes[key] = Registered{cls, atom};
    return atom;
}

}  // namespace

// The pointer is borrowed: it lasts only while the class stays registered or something holds a
// reference. Use ClassRef to keep the class beyond that.
const WindowClass* FindClass(LPCSTR name) {
    if (!name) return nullptr;
    auto it = classes.find(Key(name));
    return it == classes.end() ? nullptr : it->second.cls.get();
}

std::shared_ptr<const WindowClass> ClassRef(LPCSTR name) {
    if (!name) return nullptr;
    auto it = classes.find(Key(name));
    return it == classes.end() ? nullptr : it->second.cls;
}

void ResetClasses() {
    classes.clear();
    nextAtom = 0xC000;
}

}  // namespace platform::user

ATOM RegisterClass(const WNDCLASS* wc) { return platform::user::Register(wc, false); }

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    using namespace platform::user;
    if (!className) return FALSE;
    std::string key = Key(className);
    auto it = classes.find(key);
    // A class with live windows stays registered and the call fails. The instance argument plays
    // no part in the lookup.
    if (it == classes.end() || HasWindows(it->second.cls)) return FALSE;
    classes.erase(it);
    return TRUE;
}

namespace platform {
ATOM RegisterSystemClass(const WNDCLASS* wc) { return user::Register(wc, true); }

// Drops the classes a module registered, passing over system classes and those that still have
// windows; these remain findable by name.
void UnregisterModuleClasses(HINSTANCE instance) {
    using namespace user;
    std::erase_if(classes, [instance](const auto& entry) {
        const std::shared_ptr<WindowClass>& cls = entry.second.cls;
        return !cls->system && cls->instance == instance && !HasWindows(cls);
    });
}
}  // namespace platform
