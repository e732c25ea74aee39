#include "platform/testing.h"
#include "platform/user/caret.h"
#include "platform/user/icon_image.h"
#include "platform/user/user_internal.h"

namespace platform {

// Forgets every window, class, message and timer. The backend that held the
// native windows may be gone already, so it is not asked to destroy them.
void ResetUserState() {
    user::ResetWindowTable();
    user::ResetClasses();
    user::ResetZOrder();
    user::ResetNatives();
    user::ResetDamage();
    user::ResetActivation();
    user::ResetQueue();
    user::ResetInput();
    user::ResetTimers();
    user::ResetCapture();
    user::ResetHooks();
    user::ResetRegisteredMessages();
    user::ResetCursor();
    user::ResetDesktop();
    ResetCaret();
    ClearIconCache();
}

}  // namespace platform
