// The X11 display system: the one that the real programs show on under X.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/backend.h"

namespace platform {

// $DISPLAY is set; whether its server answers, the backend finds out.
bool X11AnswersHere();

// The backend on $DISPLAY; null when it cannot be opened.
std::unique_ptr<Backend> CreateX11Backend();

// A locked screen is guarded by a process of its own (guardian.h), which runs
// the show as its child; the show, started again, finds itself under it and
// is not guarded a second time. On XWayland no X grab keeps the compositor
// out, so a locked screen is refused there (exit code 1, a line on stderr).
std::optional<int> GuardTheX11Lock(char** argv, const std::function<bool()>& locksTheScreen);

}  // namespace platform
