// The program's one message queue. A message is taken in this order: posted
// messages, the quit message, input, WM_PAINT for a window that needs it,
// and WM_TIMER for a timer that is due. Only when none is there does the
// queue present what was drawn and wait for the backend.
#include <algorithm>
#include <deque>

#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {

constexpr uint32_t kForever = 0xFFFFFFFFu;

std::deque<MSG> posted;
bool quitPending = false;
int16_t quitCode = 0;

bool TakePostedOrQuit(MSG* msg, const MessageFilter& filter, bool remove) {
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!filter.Matches(*it)) continue;
        *msg = *it;
        if (remove) posted.erase(it);
        return true;
    }
    if (quitPending && filter.MatchesNumber(WM_QUIT)) {
        *msg = MSG{0, WM_QUIT, (WPARAM)quitCode, 0, Now(), CursorNow()};
        if (remove) quitPending = false;
        return true;
    }
    return false;
}

HWND WindowToPaintFor(const MessageFilter& filter) {
    return filter.MatchesNumber(WM_PAINT) ? WindowToPaint(filter.window) : 0;
}

// When a wait follows if nothing is here (GetMessage), that wait is the look
// for input; only a paint or a timer about to be taken has it look first.
// This spares the show one system call a frame.
enum class Look { Now, BeforePaintOrTimer };

bool Take(MSG* msg, const MessageFilter& filter, bool remove, Look look) {
    if (TakePostedOrQuit(msg, filter, remove)) return true;
    if (look == Look::Now) LookForInput();
    if (TakeInput(msg, filter, remove)) return true;
    // Events that make no message of their own (the window manager's close)
    // may have posted one on the way, or the quit: it comes before a wait.
    if (TakePostedOrQuit(msg, filter, remove)) return true;
    HWND dirty = WindowToPaintFor(filter);
    if (look == Look::BeforePaintOrTimer) {
        if (!dirty && !TimerDue(filter)) return false;
        return Take(msg, filter, remove, Look::Now);
    }
    if (dirty) {
        *msg = MSG{dirty, WM_PAINT, 0, 0, Now(), CursorNow()};
        return true;
    }
    return TakeDueTimer(msg, filter, remove);
}

void Wait() {
    PresentDamage();
    RetryInputGrab();
    if (!HasBackend()) return;
    uint32_t timeout = std::min(MsUntilNextTimer(), MsUntilGrabRetry());
    WaitForInput(timeout == UINT32_MAX ? kForever : timeout);
}

}  // namespace

bool MessageFilter::MatchesNumber(UINT message) const {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool MessageFilter::Matches(const MSG& msg) const {
    if (!MatchesNumber(msg.message)) return false;
    return window == 0 || IsSelfOrDescendant(msg.hwnd, window);
}

uint32_t Now() { return HasBackend() ? CurrentBackend().milliseconds() : 0; }

POINT CursorNow() {
    POINT p{0, 0};
    if (HasBackend()) GetCursorPos(&p);
    return p;
}

void PurgePosted(HWND window) {
    for (auto it = posted.begin(); it != posted.end();)
        it = it->hwnd == window ? posted.erase(it) : it + 1;
}

void ResetQueue() {
    posted.clear();
    quitPending = false;
    quitCode = 0;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL GetMessage(LPMSG msg, HWND window, UINT first, UINT last) {
    MessageFilter filter{window, first, last};
    MSG local;
    if (!msg) msg = &local;
    while (!Take(msg, filter, true, Look::BeforePaintOrTimer)) Wait();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
    MessageFilter filter{window, first, last};
    MSG local;
    if (!msg) msg = &local;
    if (Take(msg, filter, (remove & PM_REMOVE) != 0, Look::Now)) return TRUE;
    PresentDamage();
    RetryInputGrab();
    return FALSE;
}

LONG DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = (TIMERPROC)msg->lParam;
        proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
    }
    if (!msg->hwnd || !Find(msg->hwnd)) return 0;
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !Find(window)) return FALSE;
    posted.push_back(MSG{window, message, wParam, lParam, Now(), CursorNow()});
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Send(window, message, wParam, lParam);
}

void PostQuitMessage(int16_t exitCode) {
    quitPending = true;
    quitCode = exitCode;
}
