// A small show on the headless screen: the show's state cleared, a canvas
// window whose DC the show draws on, and a record of every call.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/windows.h"
#include "show/logo_banner.h"
#include "show/random.h"
#include "show/show_state.h"
#include "show/starfield.h"
#include "tests/unit/dib/dib_builder.h"
#include "tests/unit/show/trace_recorder.h"

class ShowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &platform::headless::InstallHeadless(640, 480);
        ResetShowState();
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "ShowTestCanvas";
        RegisterClass(&wc);
        canvas = CreateWindowEx(WS_EX_TOPMOST, "ShowTestCanvas", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                640, 480, 0, 0, 0, nullptr);
        ShowState.showDC = GetDC(canvas);
        setScreen(640, 480);
    }
    void TearDown() override {
        ReleaseDC(canvas, ShowState.showDC);
        DestroyWindow(canvas);
    }

    void setScreen(WORD width, WORD height) {
        ShowState.screenWidth = width;
        ShowState.screenHeight = height;
        ShowState.centreX = width / 2;
        ShowState.centreY = height / 2;
    }

    // Frame n is n pixels wide and banner n is 100 + n pixels wide, so that
    // the record tells which bitmap was drawn.
    void giveBitmaps() {
        for (int n = 1; n <= LogoFrameCount; ++n) {
            DibSpec frame;
            frame.width = n;
            frame.clrUsed = 1;  // a one-colour table: every pixel is index 0
            frame.table = {RGBQUAD{0, 0, 0, 0}};
            frame.pixels.assign(4 * ((n + 3) / 4), 0);
            ShowState.frameHandles[n] = DibInGlobalMemory(frame);
        }
        for (int n = 1; n <= BannerCount; ++n) {
            DibSpec banner;
            banner.width = 100 + n;
            banner.clrUsed = 1;
            banner.table = {RGBQUAD{0, 0, 0, 0}};
            banner.pixels.assign(4 * ((100 + n + 3) / 4), 0);
            ShowState.textHandles[n] = DibInGlobalMemory(banner);
        }
    }

    platform::headless::HeadlessBackend* backend = nullptr;
    HWND canvas = 0;
    TraceRecorder trace;
};
