/*
 * Runs windows on a headless 640 by 480 screen and logs the messages they get, so that tests can
 * check order and counts. RecordingProc appends to the shared journal, then asks the shared answer
 * hook, and DefWindowProc handles what the hook leaves. SetUp installs the screen before it
 * registers the first class, and the query helpers read the journal back. Queued messages reach
 * their windows when a test pumps.
 */
#include "user_fixture.h"

#include <algorithm>

namespace usertest {

std::vector<Logged> journal;
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> answer;

// Logging comes before the hook, so answered messages are in the journal too, and a message sent
// while another is handled stands after it. A hook that returns true without setting its result
// answers 0.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    journal.push_back(Logged{window, message, wParam, lParam});
    LRESULT result = 0;
    if (answer && answer(window, message, wParam, lParam, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

std::vector<UINT> MessagesOf(HWND window, const std::vector<UINT>& wanted) {
    std::vector<UINT> out;
    for (const Logged& l : journal) {
        if (window && l.window != window) continue;
        if (std::find(wanted.begin(), wanted.end(), l.message) != wanted.end())
            out.push_back(l.message);
    }
    return out;
}

// Searches from the newest entry back. The pointer leads into the journal, so it is good only
// until another message is logged or the journal is cleared.
const Logged* Last(HWND window, UINT message) {
    for (auto it = journal.rbegin(); it != journal.rend(); ++it)
        if (it->window == window && it->message == message) return &*it;
    return nullptr;
}

int Count(HWND window, UINT message) {
    int n = 0;
    for (const Logged& l : journal)
        if ((!window || l.window == window) && l.message == message) ++n;
    return n;
}

void UserTest::SetUp() {
    configDir = configHome_.path();
    setenv("XDG_RUNTIME_DIR", configDir.c_str(), 1);
    screen = &platform::headless::InstallHeadless(640, 480, 1000);
    journal.clear();
    answer = nullptr;
    RegisterRecording("Recording");
}

void UserTest::TearDown() {
    answer = nullptr;
    journal.clear();
}

void UserTest::RegisterRecording(const char* name, UINT style, HBRUSH background) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0);
}

HWND UserTest::Popup(int x, int y, int w, int h, DWORD exStyle, HWND owner, DWORD style) {
    HWND window = CreateWindowEx(exStyle, "Recording", "", style, (int16_t)x, (int16_t)y,
                                 (int16_t)w, (int16_t)h, owner, 0, 0, nullptr);
    EXPECT_NE(window, 0);
    return window;
}

HWND UserTest::Child(HWND parent, int x, int y, int w, int h, WORD id, DWORD style) {
    HWND window = CreateWindow("Recording", "", style, (int16_t)x, (int16_t)y, (int16_t)w,
                               (int16_t)h, parent, id, 0, nullptr);
    EXPECT_NE(window, 0);
    return window;
}

void UserTest::Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void UserTest::PumpUntil(uint32_t until) {
    // A timer keeps the queue from waiting for ever.
    UINT id = SetTimer(0, 0, 10, [](HWND, UINT, UINT, DWORD) {});
    MSG msg;
    // The signed difference survives a wrap of the clock: at 0xFFFFFFF0 with `until` 0x10 it is
    // -32, so the loop goes on. WM_QUIT ends it early.
    while ((int32_t)(screen->now() - until) < 0 && GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    KillTimer(0, id);
}

}  // namespace usertest
