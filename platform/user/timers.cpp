// Timers. WM_TIMER is made when the queue finds a timer due and nothing else
// to do, so a timer never has more than one WM_TIMER waiting; the next one is
// due an interval after the last was taken.
#include <algorithm>
#include <vector>

#include "platform/user/user_internal.h"

namespace platform::user {

namespace {

struct Timer {
    HWND window;
    UINT id;
    UINT interval;
    TIMERPROC proc;
    uint32_t due;
    uint32_t slack = 0;  // how late it may be taken, to share a wake-up with another timer
};
std::vector<Timer> timers;
UINT nextThreadTimerId = 1;

bool IsDue(const Timer& t, uint32_t now) { return (int32_t)(now - t.due) >= 0; }

// The timer that the filter lets through and that has been due longest.
Timer* DueTimer(const MessageFilter& filter, uint32_t now) {
    if (!filter.MatchesNumber(WM_TIMER)) return nullptr;
    Timer* pick = nullptr;
    for (Timer& t : timers) {
        if (!IsDue(t, now)) continue;
        if (filter.window && !filter.Matches(MSG{t.window, WM_TIMER, 0, 0, 0, {}})) continue;
        if (!pick || (int32_t)(t.due - pick->due) < 0) pick = &t;
    }
    return pick;
}

}  // namespace

bool TimerDue(const MessageFilter& filter) { return DueTimer(filter, Now()) != nullptr; }

bool TakeDueTimer(MSG* msg, const MessageFilter& filter, bool remove) {
    uint32_t now = Now();
    Timer* pick = DueTimer(filter, now);
    if (!pick) return false;
    *msg = MSG{pick->window, WM_TIMER, (WPARAM)pick->id, (LPARAM)pick->proc, now, CursorNow()};
    if (remove) pick->due = now + pick->interval;
    return true;
}

uint32_t MsUntilNextTimer() {
    uint32_t now = Now();
    auto waitFor = [now](const Timer& t) { return IsDue(t, now) ? 0 : t.due - now; };
    uint32_t best = UINT32_MAX;
    for (const Timer& t : timers)
        if (t.slack == 0) best = std::min(best, waitFor(t));
    // A timer with slack wakes the loop only when no other one does so within its slack.
    for (const Timer& t : timers) {
        if (t.slack == 0) continue;
        uint32_t wait = waitFor(t);
        if (best != UINT32_MAX && best <= wait + t.slack) continue;
        best = std::min(best, wait);
    }
    return best;
}

void SetTimerSlack(HWND window, UINT id, uint32_t slackMs) {
    for (Timer& t : timers)
        if (t.window == window && t.id == id) t.slack = slackMs;
}

void KillTimersOf(HWND window) {
    std::erase_if(timers, [window](const Timer& t) { return t.window == window; });
}

void ResetTimers() {
    timers.clear();
    nextThreadTimerId = 1;
}

}  // namespace platform::user

using namespace platform::user;

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc) {
    if (window && !Find(window)) return 0;
    if (elapse == 0) elapse = 1;
    if (!window) {
        id = nextThreadTimerId++;
        if (nextThreadTimerId == 0) nextThreadTimerId = 1;
    }
    uint32_t due = Now() + elapse;
    for (Timer& t : timers) {
        if (t.window == window && t.id == id) {
            t.interval = elapse;
            t.proc = proc;
            t.due = due;
            return id ? id : 1;
        }
    }
    timers.push_back(Timer{window, id, elapse, proc, due});
    return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT id) {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
