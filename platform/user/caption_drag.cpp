// Moving a window by its caption: follows the pointer until the button is
// released; Esc puts it back.
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

namespace platform::user {

namespace {
// Waits in short steps so that the clock and the screen stay alive; gives up
// when no event comes for this long (a lost button release).
constexpr uint32_t kStepMs = 50;
constexpr uint32_t kGiveUpMs = 30000;
}  // namespace

void DragByCaption(HWND window, POINT start) {
    RECT origin;
    if (!WindowScreenRect(window, &origin)) return;
    int16_t width = (int16_t)(origin.right - origin.left);
    int16_t height = (int16_t)(origin.bottom - origin.top);
    std::vector<BackendEvent> others;
    uint32_t quiet = 0;
    for (;;) {
        if (!IsWindow(window)) break;
        PresentDamage();
        BackendEvent e;
        if (!NextRawEvent(e, kStepMs)) {
            quiet += kStepMs;
            if (quiet >= kGiveUpMs) break;
            continue;
        }
        quiet = 0;
        if (e.kind == EventKind::Motion) {
            MoveWindow(window, (int16_t)(origin.left + e.x - start.x),
                       (int16_t)(origin.top + e.y - start.y), width, height, TRUE);
            UpdateWindow(window);
        } else if (e.kind == EventKind::ButtonUp && e.button == ButtonLeft) {
            MoveWindow(window, (int16_t)(origin.left + e.x - start.x),
                       (int16_t)(origin.top + e.y - start.y), width, height, TRUE);
            break;
        } else if (e.kind == EventKind::KeyDown && e.vk == VK_ESCAPE) {
            MoveWindow(window, origin.left, origin.top, width, height, TRUE);
            break;
        } else {
            others.push_back(e);
        }
    }
    UnreadRawEvents(others);
}

}  // namespace platform::user
