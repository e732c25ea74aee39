// For tests that stand between the core and the headless backend: every call
// goes on to `inner`; a test overrides the calls it watches or changes.
#pragma once

#include "platform/headless/headless.h"

namespace platform::headless {

// Holds a HeadlessBackend rather than deriving from it, since that class is final. An override
// that still wants the usual effect has to call the same method on `inner` itself. Calls that
// `inner` makes on its own methods do not come back through here: its createWindow raises the new
// window without an overridden raiseWindow hearing of it.
class ForwardingBackend : public Backend {
public:
    ForwardingBackend(int screenWidth, int screenHeight) : inner(screenWidth, screenHeight, 0) {}
    // Public so that a test can script input on it and read its records directly.
    HeadlessBackend inner;

    const char* name() const override { return "headless"; }
    int screenWidth() override { return inner.screenWidth(); }
    int screenHeight() override { return inner.screenHeight(); }
    std::vector<MonitorArea> monitors() override { return inner.monitors(); }
    NativeId createWindow(const NativeWindowSpec& s) override { return inner.createWindow(s); }
    void destroyWindow(NativeId w) override { inner.destroyWindow(w); }
    void moveWindow(NativeId w, const IntRect& b) override { inner.moveWindow(w, b); }
    void setTitle(NativeId w, const std::string& t) override { inner.setTitle(w, t); }
    void raiseWindow(NativeId w) override { inner.raiseWindow(w); }
    PixelBuffer pixels(NativeId w) override { return inner.pixels(w); }
    void present(NativeId w, const IntRect* r, int n) override { inner.present(w, r, n); }
    // The wait moves the clock of `inner`, which milliseconds() reads, so an override that changes
    // one of the two has to keep the other in step.
    bool waitEvent(BackendEvent& e, uint32_t t) override { return inner.waitEvent(e, t); }
    uint32_t milliseconds() override { return inner.milliseconds(); }
    void cursorPos(int& x, int& y) override { inner.cursorPos(x, y); }
    void setCursorPos(int x, int y) override { inner.setCursorPos(x, y); }
    void showCursor(bool v) override { inner.showCursor(v); }
    bool grabInput(NativeId w, bool grab) override { return inner.grabInput(w, grab); }
    bool playWave(const uint8_t* i, size_t s) override { return inner.playWave(i, s); }
    void stopSound() override { inner.stopSound(); }
    bool joinRunningCopies() override { return inner.joinRunningCopies(); }
    void leaveRunningCopies() override { inner.leaveRunningCopies(); }
};

}  // namespace platform::headless
