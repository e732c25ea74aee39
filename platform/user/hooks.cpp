// The WH_MSGFILTER chain, newest first. Each hook passes a message on itself,
// through DefHookProc and the hook that SetWindowsHook handed it.
#include <algorithm>
#include <vector>

#include "platform/user/user_internal.h"

namespace platform::user {

namespace {
std::vector<HOOKPROC> msgFilters;
}

void ResetHooks() { msgFilters.clear(); }

}  // namespace platform::user

using platform::user::msgFilters;

HOOKPROC SetWindowsHook(int16_t hookType, HOOKPROC proc) {
    if (hookType != WH_MSGFILTER || !proc) return nullptr;
    HOOKPROC previous = msgFilters.empty() ? nullptr : msgFilters.front();
    msgFilters.insert(msgFilters.begin(), proc);
    return previous;
}

BOOL UnhookWindowsHook(int16_t hookType, HOOKPROC proc) {
    if (hookType != WH_MSGFILTER) return FALSE;
    auto it = std::find(msgFilters.begin(), msgFilters.end(), proc);
    if (it == msgFilters.end()) return FALSE;
    msgFilters.erase(it);
    return TRUE;
}

LRESULT DefHookProc(int16_t code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook) {
    if (!nextHook || !*nextHook) return 0;
    return (*nextHook)(code, wParam, lParam);
}

BOOL CallMsgFilter(LPMSG msg, int16_t code) {
    if (msgFilters.empty() || !msg) return FALSE;
    return msgFilters.front()(code, 0, (LPARAM)msg) != 0 ? TRUE : FALSE;
}
