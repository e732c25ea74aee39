// The program's own module on a headless screen with a private control.ini,
// and a way to drive its dialogs: each step runs when the modal loop has
// nothing left to do. Message boxes are answered at once and recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_internal.h"
#include "platform/headless/headless.h"
#include "platform/startup.h"
#include "platform/trace.h"
#include "platform/windows.h"
#include "resources/resource_ids.h"
#include "settings/saver_settings.h"
#include "settings/scrambler.h"
#include "shell/shell_state.h"
#include "tests/support/two_monitors.h"
#include "tests/unit/settings/control_ini_home.h"

namespace settingstest {

struct ShownBox {
    HWND owner;  // the active window when the box came up
    UINT style;
    std::string caption;
    std::string text;
};

// The stored form of a typed password.
inline std::string Scrambled(std::string typed) {
    ScramblePassword(typed.data());
    return typed;
}

class DialogDriver : public ::testing::Test, public platform::TraceSink {
protected:
    void SetUp() override {
        backend = &platform::headless::InstallHeadless(screenWidth, screenHeight, 1000);
        if (twoMonitors) {
            backend->monitorAreas = testsupport::TwoMonitors();
            backend->setCursorPos(idleX, idleY);
        }
        SaverInstance = platform::LoadModuleImage(platform::ProgramModule);
        LoadString(SaverInstance, IDS_APP_NAME, SaverAppName, sizeof SaverAppName);
        SaverStrings = SaverStringsRecord{};
        LoadSaverStrings();
        SaverSettings = {};
        SaverWindow = 0;
        HelpMessageId = 0;
        platform::SetTraceSink(this);
    }
    void TearDown() override {
        platform::SetTraceSink(nullptr);
        backend->onIdle = nullptr;
    }

    // ---- control.ini ----
    std::string iniPath() const { return ini.path(); }
    void writeIni(const std::string& text) { ini.write(text); }
    std::string readIni() const { return ini.read(); }
    bool iniExists() const { return ini.exists(); }
    std::string storedPassword() {
        char buffer[128];
        GetPrivateProfileString("ScreenSaver", "Password", "<none>", buffer, sizeof buffer,
                                "control.ini");
        return buffer;
    }

    // ---- driving ----
    // Runs `body` (which opens a dialog); each step runs once the loop has
    // handled everything before it. Once the steps are used up, any dialog
    // still open is ended with -2 and `overran` is set, so a test that waits
    // for a dialog that never closes fails instead of hanging.
    //
    // The backend is asked for input both when the loop polls and when it
    // waits; a mouse move 1 ms ahead is only taken by a real wait, that is
    // once the queue is empty, and the next step runs after it. The moves go
    // to the screen's bottom right corner (idleX, idleY).
    template <typename Body>
    auto drive(std::vector<std::function<void()>> steps, Body body) {
        size_t next = 0;
        bool tickPending = false;
        backend->onIdle = [this, &steps, &next, &tickPending] {
            if (tickPending && !backend->inputPending()) {
                tickPending = false;
                HWND turn = topDialog();
                if (next < steps.size()) {
                    steps[next++]();
                } else if (turn) {
                    overran = true;
                    EndDialog(turn, -2);
                }
                // A move over a disabled window makes no message; this makes
                // sure the loop turns and sees what the step did.
                if (turn) PostMessage(turn, WM_NULL, 0, 0);
            }
            if (!backend->inputPending()) {
                backend->moveMouse(idleX, idleY, backend->now() + 1);
                tickPending = true;
            }
        };
        auto result = body();
        backend->onIdle = nullptr;
        return result;
    }

    // The most recently opened modal dialog that is still there (the help
    // window is a dialog too, but runs without a loop of its own).
    HWND topDialog() const {
        for (auto it = openDialogs.rbegin(); it != openDialogs.rend(); ++it) {
            const platform::DialogState* state = platform::DialogStateOf(*it);
            if (state && state->modal) return *it;
        }
        return 0;
    }
    bool isOpen(HWND dialog) const {
        return std::find(openDialogs.begin(), openDialogs.end(), dialog) != openDialogs.end();
    }
    HWND item(int id) const { return GetDlgItem(topDialog(), (int16_t)id); }
    int focusId() const { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
    std::string itemText(int id) const {
        char buffer[128];
        GetDlgItemText(topDialog(), (int16_t)id, buffer, sizeof buffer);
        return buffer;
    }
    std::string caption(HWND window) const {
        char buffer[128];
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }
    WORD defaultId() const { return LOWORD(SendMessage(topDialog(), DM_GETDEFID, 0, 0)); }
    void clickOn(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        backend->click(platform::ButtonLeft, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void typeInto(int id, const std::string& text) {
        SetFocus(item(id));
        backend->typeText(text);
    }

    // ---- windows of the test's own ----
    // Registers the class of plainWindow, whose windows fill themselves with
    // `background` (0: they paint nothing).
    void registerPlainWindows(HBRUSH background = 0) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = SaverInstance;
        wc.hbrBackground = background;
        wc.lpszClassName = PlainClassName;
        RegisterClass(&wc);
    }
    // A visible top-level window for a dialog to open over or beside.
    HWND plainWindow(const char* title, int x, int y, int width, int height) {
        return CreateWindowEx(0, PlainClassName, title, WS_POPUP | WS_VISIBLE, (int16_t)x,
                              (int16_t)y, (int16_t)width, (int16_t)height, 0, 0, SaverInstance,
                              nullptr);
    }

    // ---- TraceSink ----
    void patBlt(int, int, int, int, DWORD) override {}
    void dib(const std::string&, int, int, int, int) override {}
    void sound(const std::string&, UINT) override {}
    void messageBox(UINT style, const std::string& boxCaption, const std::string& text) override {
        boxes.push_back({GetActiveWindow(), style, boxCaption, text});
        if (onBox) onBox();
    }
    bool answerMessageBox(int16_t& result) override {
        result = IDOK;
        return true;
    }
    void message(HWND window, UINT msg, WPARAM, LPARAM) override {
        if (msg == WM_INITDIALOG) {
            dialogs.push_back(window);
            openDialogs.push_back(window);
        } else if (msg == WM_DESTROY) {
            // Handles come back for new windows: forget a dialog once it goes.
            openDialogs.erase(std::remove(openDialogs.begin(), openDialogs.end(), window),
                              openDialogs.end());
        }
    }

    ControlIniHome ini;
    platform::headless::HeadlessBackend* backend = nullptr;
    std::vector<HWND> dialogs;  // every dialog that opened, in order
    std::vector<HWND> openDialogs;
    std::vector<ShownBox> boxes;
    std::function<void()> onBox;  // runs as a box is shown (the dialog still open)
    bool overran = false;
    int screenWidth = 640;  // of the headless screen; a fixture may set them before SetUp
    int screenHeight = 480;
    int idleX = 639;
    int idleY = 479;

    // Called before SetUp: the screen of two monitors, the pointer resting at `pointer`.
    void onTwoMonitors(POINT pointer) {
        screenWidth = testsupport::TwoMonitorsWidth;
        screenHeight = testsupport::TwoMonitorsHeight;
        idleX = pointer.x;
        idleY = pointer.y;
        twoMonitors = true;
    }

private:
    static constexpr const char* PlainClassName = "SettingsTestWindow";
    bool twoMonitors = false;
};

}  // namespace settingstest
