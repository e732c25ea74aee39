// Prints what the program draws, plays and asks, one line an event, and
// drives the run: after the wanted number of ticks it presses a key.
#pragma once

#include <cstdio>
#include <string>

#include "platform/headless/headless.h"
#include "platform/trace.h"
#include "tools/trace/trace_options.h"

class TraceRecorder final : public platform::TraceSink {
public:
    TraceRecorder(platform::headless::HeadlessBackend& backend, const TraceOptions& options,
                  std::FILE* out);
    ~TraceRecorder() override;
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    void patBlt(int x, int y, int width, int height, DWORD rop) override;
    void dib(const std::string& resource, int x, int y, int width, int height) override;
    void sound(const std::string& resource, UINT flags) override;
    void messageBox(UINT style, const std::string& caption, const std::string& text) override;
    // Boxes never wait for a user: they are answered with OK.
    bool answerMessageBox(int16_t& result) override;
    void message(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // After the program has ended: the screen dump (if it is still due) and the exit line.
    // False when the dump could not be written.
    bool finish(int exitCode);

    // Ticks the show may run on after the key before the run counts as stuck
    // (a key that did not end it, say at a password prompt); then message()
    // throws std::runtime_error.
    static constexpr int kTicksAfterKey = 600;

private:
    void line(const std::string& text);
    bool dumpScreen();

    platform::headless::HeadlessBackend& backend_;
    TraceOptions options_;
    std::FILE* out_;
    HWND saverWindow_ = 0;
    int ticks_ = 0;
    bool dumped_ = false;
    bool dumpFailed_ = false;
};
