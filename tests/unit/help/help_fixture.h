// The help tests' fixture: a help file of their own in a folder of their
// own, the headless screen, and input delivered through the queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/help/help_layout.h"
#include "platform/help/help_topic_pane.h"
#include "platform/help/help_window.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"
#include "tests/support/temp_dir.h"

namespace helptest {

// Topic 30 is long enough to scroll; the others jump between each other.
inline std::string SampleFile() {
    std::string text =
        "# comment line\r\n"
        "#title Testhilfe\r\n"
        "#topic 1 Inhalt\r\n"
        "#keywords \xDC"
        "bersicht\r\n"
        "Erste Zeile\r\n"
        "  gleich weiter.\r\n"
        "\r\n"
        "Zum {Thema A|10} oder zum {Thema B|20}.\r\n"
        "#topic 10 Thema A\r\n"
        "#keywords Alpha; Anfang\r\n"
        "Text A. Weiter zu {Thema B|20}.\r\n"
        "#topic 20 Thema B\r\n"
        "Text B.\r\n"
        "#topic 9000 Kennwort einstellen\r\n"
        "Geben Sie das Kennwort zweimal ein.\r\n"
        "#topic 30 Langes Thema\r\n";
    for (int i = 1; i <= 80; ++i) text += "Absatz " + std::to_string(i) + ".\r\n\r\n";
    return text;
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = configHome_.path();
        setenv("QUORIN_HELP_DIR", folder_.c_str(), 1);
        std::ofstream(folder_ + "/test.hlp", std::ios::binary) << SampleFile();
        backend_ = &platform::headless::InstallHeadless(1024, 768, 0);
    }
    void TearDown() override {
        platform::CloseHelpWindow();
        unsetenv("QUORIN_HELP_DIR");
    }

    // A plain top-level window of the program, for help to be called from.
    HWND programWindow(int16_t x, int16_t y, int16_t width, int16_t height) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HelpTestCaller";
        RegisterClass(&wc);  // once per run of the window manager; later calls fail harmlessly
        return CreateWindow("HelpTestCaller", "Aufrufer", WS_POPUP | WS_VISIBLE | WS_CAPTION, x, y,
                            width, height, 0, 0, 0, nullptr);
    }
    // Takes what the queue holds now, as a modal loop would.
    void pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            HWND help = platform::CurrentHelpWindow();
            if (!help || !IsDialogMessage(help, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    std::string text(HWND window) {
        char buffer[256] = "";
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }
    HWND item(uint16_t id) { return GetDlgItem(platform::CurrentHelpWindow(), id); }
    HWND pane() { return item(platform::HelpPane); }
    POINT centreOf(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return POINT{(int16_t)((r.left + r.right) / 2), (int16_t)((r.top + r.bottom) / 2)};
    }
    void click(POINT at) {
        backend_->click(platform::ButtonLeft, at.x, at.y);
        pump();
    }
    void clickItem(uint16_t id) { click(centreOf(item(id))); }
    void key(uint16_t vk, uint8_t ch = 0, uint16_t modifiers = 0) {
        backend_->keyPress(vk, ch, modifiers);
        pump();
    }
    // The screen point of jump `index` of the topic shown.
    POINT jumpPoint(int index) {
        const platform::HelpLayout* layout = platform::HelpPaneLayout(pane());
        for (const platform::HelpPiece& piece : layout->pieces) {
            if (piece.jump != index) continue;
            POINT at{(int16_t)(piece.x + 3),
                     (int16_t)(piece.y - platform::HelpPaneScroll(pane()) + piece.height / 2)};
            ClientToScreen(pane(), &at);
            return at;
        }
        ADD_FAILURE() << "no jump " << index;
        return POINT{0, 0};
    }

    std::string folder_;  // XDG_CONFIG_HOME and QUORIN_HELP_DIR
    platform::headless::HeadlessBackend* backend_ = nullptr;

private:
    testsupport::TempConfigHome configHome_{"quorin-help"};
};

}  // namespace helptest
