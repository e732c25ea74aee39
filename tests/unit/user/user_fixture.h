// A headless screen, a recording window class and helpers to run the queue.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/windows.h"
#include "tests/support/temp_dir.h"

namespace usertest {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message any window of the recording classes gets, in order.
extern std::vector<Logged> journal;
// Answers a message instead of DefWindowProc when it returns true.
extern std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> answer;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The messages of `window` (0: of all windows) among `wanted`, in order.
std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& wanted);
const Logged* Last(HWND window, UINT message);
int Count(HWND window, UINT message);

class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers class `name` with the recording procedure.
    void RegisterRecording(const char* name, UINT style = 0, HBRUSH background = 0);
    HWND Popup(int x, int y, int w, int h, DWORD exStyle = 0, HWND owner = 0,
               DWORD style = WS_POPUP | WS_VISIBLE);
    HWND Child(HWND parent, int x, int y, int w, int h, WORD id = 1,
               DWORD style = WS_CHILD | WS_VISIBLE);
    // Takes and dispatches messages until the queue would wait.
    void Pump();
    // Takes and dispatches messages until the clock reaches `until`.
    void PumpUntil(uint32_t until);

    platform::headless::HeadlessBackend* screen = nullptr;
    std::string configDir;  // XDG_CONFIG_HOME and XDG_RUNTIME_DIR

private:
    testsupport::TempConfigHome configHome_{"quorin-user-test"};
};

}  // namespace usertest
