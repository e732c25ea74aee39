// A headless screen with one full-screen topmost window (like the show's),
// so that windows it owns are drawn into the same native window above it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/testing.h"
#include "platform/windows.h"

namespace gdi_test {

constexpr int kScreenW = 64;
constexpr int kScreenH = 48;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

inline LRESULT TestProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProc(w, m, wp, lp);
}

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { OpenScreen(kScreenW, kScreenH, 96); }

    // A fresh screen of its own size and resolution, the window and its DC
    // on it, all black.
    void OpenScreen(int width, int height, int dpi) {
        screen = &platform::headless::InstallHeadless(width, height);
        screen->dpi = dpi;
        WNDCLASS wc{};
        wc.lpfnWndProc = TestProc;
        wc.hbrBackground = GetStockObject(BLACK_BRUSH);
        wc.lpszClassName = "GdiTestWindow";
        ASSERT_NE(RegisterClass(&wc), 0);
        show = CreateWindowEx(WS_EX_TOPMOST, "GdiTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0,
                              (int16_t)width, (int16_t)height, 0, 0, 0, nullptr);
        ASSERT_NE(show, 0);
        dc = GetDC(show);
        ASSERT_NE(dc, 0);
        ASSERT_TRUE(PatBlt(dc, 0, 0, (int16_t)width, (int16_t)height, BLACKNESS));
    }

    void TearDown() override {
        if (dc) ReleaseDC(show, dc);
    }

    void Clear(uint32_t pixel) {
        ASSERT_TRUE(PatBlt(dc, 0, 0, kScreenW, kScreenH, pixel == kWhite ? WHITENESS : BLACKNESS));
    }

    // A window owned by the show, so drawn inside its native window, above it.
    HWND OwnedPopup(int x, int y, int w, int h) {
        return CreateWindowEx(0, "GdiTestWindow", "", WS_POPUP | WS_VISIBLE, (int16_t)x, (int16_t)y,
                              (int16_t)w, (int16_t)h, show, 0, 0, nullptr);
    }

    HWND Child(int x, int y, int w, int h) {
        return CreateWindowEx(0, "GdiTestWindow", "", WS_CHILD | WS_VISIBLE, (int16_t)x, (int16_t)y,
                              (int16_t)w, (int16_t)h, show, 0, 0, nullptr);
    }

    uint32_t At(int x, int y) const { return screen->screenPixel(x, y); }

    // Pixels of a screen rectangle that differ from `pixel`.
    int CountNot(int left, int top, int right, int bottom, uint32_t pixel) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(x, y) != pixel;
        return n;
    }
    int Count(int left, int top, int right, int bottom, uint32_t pixel) const {
        return (right - left) * (bottom - top) - CountNot(left, top, right, bottom, pixel);
    }

    // The screen as rows of '#' (not black) and '.', for readable failures.
    std::string Picture(int left, int top, int right, int bottom) const {
        std::string s;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) s += At(x, y) != kBlack ? '#' : '.';
            s += '\n';
        }
        return s;
    }

    // '#' where the screen has exactly `ink`.
    std::string Marks(int left, int top, int right, int bottom, uint32_t ink) const {
        std::string s;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) s += At(x, y) == ink ? '#' : '.';
            s += '\n';
        }
        return s;
    }

    platform::headless::HeadlessBackend* screen = nullptr;
    HWND show = 0;
    HDC dc = 0;
};

}  // namespace gdi_test
