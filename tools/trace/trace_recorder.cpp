/*
 * Writes a run as lines of text, one event to a line, and also steers it to its end. message waits
 * for the saver window to be created, then follows that window alone: it counts timer ticks,
 * presses the space bar at the chosen tick and gives up if the show goes on too long. The screen
 * is dumped once, at the first key press, at the window's destruction or in finish, whichever
 * comes first. Call finish last, since it writes the exit line and reports a failed dump.
 */
#include "tools/trace/trace_recorder.h"

#include <stdexcept>

#include "platform/windows.h"
#include "shell/saver_window.h"
#include "tools/trace/text_escape.h"

namespace {

std::string RopName(DWORD rop) {
    if (rop == BLACKNESS) return "BLACKNESS";
    if (rop == WHITENESS) return "WHITENESS";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(rop));
    return buffer;
}

// lpszClass may be an atom instead of a pointer, so IS_INTRESOURCE has to rule that out before
// lstrcmpi reads it as text.
bool IsSaverCreation(UINT msg, LPARAM lParam) {
    if (msg != WM_CREATE || lParam == 0) return false;
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    return create->lpszClass && !IS_INTRESOURCE(create->lpszClass) &&
           lstrcmpi(create->lpszClass, SaverClassName) == 0;
}

}  // namespace

TraceRecorder::TraceRecorder(platform::headless::HeadlessBackend& backend,
                             const TraceOptions& options, std::FILE* out)
    : backend_(backend), options_(options), out_(out) {
    // What reaches the screen, in the window's own places: what a replay of
    // the run must put to the screen to show the same.
    if (options_.presents)
        backend_.onPresent = [this](platform::NativeId, const platform::IntRect* rects, int count) {
            for (int i = 0; i < count; ++i)
                line("present " + std::to_string(rects[i].x) + " " + std::to_string(rects[i].y) +
                     " " + std::to_string(rects[i].width) + " " + std::to_string(rects[i].height));
        };
}

// The callback captures this, so it must not outlive the recorder.
TraceRecorder::~TraceRecorder() { backend_.onPresent = nullptr; }

void TraceRecorder::line(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
}

void TraceRecorder::patBlt(int x, int y, int width, int height, DWORD rop) {
    line("patblt " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
         " " + std::to_string(height) + " " + RopName(rop));
}

void TraceRecorder::dib(const std::string& resource, int x, int y, int width, int height) {
    // A question mark takes the place of an empty resource name, so the line keeps its number of
    // fields.
    line("dib " + (resource.empty() ? std::string("?") : resource) + " " + std::to_string(x) + " " +
         std::to_string(y) + " " + std::to_string(width) + " " + std::to_string(height));
}

void TraceRecorder::sound(const std::string& resource, UINT flags) {
    line("sound " + resource + " " + std::to_string(flags));
}

void TraceRecorder::messageBox(UINT style, const std::string& caption, const std::string& text) {
    line("msgbox " + std::to_string(style) + " " + QuotedLine(caption) + " " + QuotedLine(text));
}

bool TraceRecorder::answerMessageBox(int16_t& result) {
    // Each box is answered with OK at once, so a run does not wait for a user.
    result = IDOK;
    return true;
}

void TraceRecorder::message(HWND window, UINT msg, WPARAM /*wParam*/, LPARAM lParam) {
    if (IsSaverCreation(msg, lParam)) {
        saverWindow_ = window;
        line("create " + std::to_string(GetCurrentTime()));
        return;
    }
    // saverWindow_ is 0 again after WM_DESTROY, so without the first test a message with no window
    // would match it.
    if (window == 0 || window != saverWindow_) return;
    switch (msg) {
    case WM_TIMER:
        ++ticks_;
        line("tick " + std::to_string(GetTickCount()));
        // The key is due at once, so it arrives before the next tick.
        if (ticks_ == options_.ticks) backend_.keyDown(VK_SPACE, ' ');
        if (ticks_ > options_.ticks + kTicksAfterKey)
            throw std::runtime_error("the key did not end the show");
        break;
    case WM_KEYDOWN:
        // The show as the last tick left it, before the key takes effect.
        if (!dumped_) dumpScreen();
        break;
    case WM_DESTROY:
        if (!dumped_) dumpScreen();
        saverWindow_ = 0;
        break;
    default:
        break;
    }
}

bool TraceRecorder::dumpScreen() {
    // Set before writing, so a failed dump is not tried again.
    dumped_ = true;
    if (options_.dumpFile.empty()) return true;
    const std::string& path = options_.dumpFile;
    const bool png = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    const bool written = png ? backend_.writePng(path) : backend_.writeBmp(path);
    if (!written) dumpFailed_ = true;
    return written;
}

bool TraceRecorder::finish(int exitCode) {
    if (!dumped_) dumpScreen();
    line("exit " + std::to_string(exitCode));
    std::fflush(out_);
    return !dumpFailed_;
}
