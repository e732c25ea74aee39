// The show's life in the real saver window, with the program's own module.
#include "platform/kernel/failure_injection.h"
#include "platform/startup.h"
#include "resources/resource_ids.h"
#include "shell/dismissal.h"
#include "shell/saver_window.h"
#include "shell/shell_state.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/show/show_fixture.h"

namespace {

// Each test starts with a fresh 640 by 480 headless screen and a cleared show, and creates the
// window itself through CreateSaverWindow. Tests drive the show by hand with runOneTick and read
// the result from the trace and from ShowState.
class SaverProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        configHome = tempHome_.path();
        // The last argument sets the clock's starting value, which the creation test compares with
        // now() to show that no time has passed.
        backend = &platform::headless::InstallHeadless(640, 480, 5000);
        ResetShowState();
        SaverInstance = platform::LoadModuleImage(platform::ProgramModule);
        LoadString(SaverInstance, IDS_APP_NAME, SaverAppName, sizeof SaverAppName);
        // These globals outlive a single test, so they are put back before the next window is
        // created.
        SaverWindow = 0;
        CursorOriginKnown = FALSE;
        DismissInProgress = FALSE;
    }
    // Clears a failure that a test armed but did not use up, so it cannot hit the next test's
    // loads.
    void TearDown() override { platform::FailNextResourceLoads(0); }

    // Dispatches what is queued up to and including the next WM_TIMER.
    bool runOneTick() {
        // Messages queued ahead of the timer are dispatched too, in order. The result is false
        // when the queue runs empty before a tick turns up.
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
            if (msg.message == WM_TIMER) return true;
        }
        return false;
    }
    bool queued(UINT message) {
        MSG msg;
        // A peek filtered to one message can still return WM_QUIT, so the number is compared as
        // well. PM_NOREMOVE leaves the queue as it was, which lets a test ask about several
        // messages in turn.
        return PeekMessage(&msg, 0, message, message, PM_NOREMOVE) && msg.message == message;
    }

    std::string configHome;
    platform::headless::HeadlessBackend* backend = nullptr;
    TraceRecorder trace;

private:
    testsupport::TempConfigHome tempHome_{"quorin-show"};
};

TEST_F(SaverProcTest, CreationLoadsThePicturesAndQueuesTheFirstTick) {
    ASSERT_TRUE(CreateSaverWindow(SaverInstance, 0));
    EXPECT_TRUE(trace.boxes.empty());
    // Frame slots count from 1. Each one must be loaded and still hold a lock after creation.
    for (int n = 1; n <= LogoFrameCount; ++n) {
        ASSERT_NE(ShowState.frameHandles[n], 0) << n;
        EXPECT_GE(LockCount(ShowState.frameHandles[n]), 1u) << n;
    }
    EXPECT_EQ(ShowState.logoWidth, 175);
    EXPECT_EQ(ShowState.logoHeight, 160);
    EXPECT_EQ(ShowState.textWidths[1], 418);
    EXPECT_EQ(ShowState.textWidths[2], 352);
    EXPECT_EQ(ShowState.textWidths[3], 463);
    EXPECT_NE(ShowState.showPalette, 0);
    EXPECT_NE(ShowState.timerId, 0);
    for (WORD i = 0; i < ShowState.starCount; ++i) EXPECT_EQ(ShowState.stars.z[i], 100);
    EXPECT_EQ(ShowState.targetStarSpeed, 10);

    // The first tick is already queued, before the timer's first interval.
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 0);
    EXPECT_EQ(backend->now(), 5000u);
}

TEST_F(SaverProcTest, FirstTickDrawsEveryStarThenFrameTwo) {
    ASSERT_TRUE(CreateSaverWindow(SaverInstance, 0));
    trace.clear();
    ASSERT_TRUE(runOneTick());
    // The raster operation tells erasing (BLACKNESS) from drawing (WHITENESS). A star skipped in
    // either step would bring its count below 100.
    int erased = 0, drawn = 0;
    for (const TraceRecorder::Blit& b : trace.blits) {
        erased += b.rop == BLACKNESS;
        drawn += b.rop == WHITENESS;
    }
    EXPECT_EQ(erased, 100);
    EXPECT_EQ(drawn, 100);
    ASSERT_FALSE(trace.pictures.empty());
    // The first picture on screen is already the second frame, at the logo's place of (5, 5).
    EXPECT_EQ(trace.pictures[0].resource, "BILD2");
    EXPECT_EQ(trace.pictures[0].x, 5);
    EXPECT_EQ(trace.pictures[0].y, 5);
    EXPECT_EQ(trace.pictures[0].width, 175);
    EXPECT_EQ(trace.pictures[0].height, 160);
    EXPECT_TRUE(ShowState.firstTickDone);
}

TEST_F(SaverProcTest, DestructionStopsTheSoundAndReleasesTheShow) {
    ASSERT_TRUE(CreateSaverWindow(SaverInstance, 0));
    ASSERT_TRUE(runOneTick());
    // The handle is kept in a local so that the check below does not depend on what ShowState
    // holds after destruction.
    const HGLOBAL firstFrame = ShowState.frameHandles[1];
    trace.clear();
    DestroyWindow(SaverWindow);
    ASSERT_FALSE(trace.sounds.empty());
    // A recorded name of "null" stands for a null sound pointer, the call that stops playback.
    EXPECT_EQ(trace.sounds.back().resource, "null");
    EXPECT_EQ(trace.sounds.back().flags, 0u);
    // Locking a freed handle gives null, which shows that the frame's memory was released.
    EXPECT_EQ(GlobalLock(firstFrame), nullptr);
    EXPECT_TRUE(queued(WM_QUIT));
}

TEST_F(SaverProcTest, DestructionBeforeTheFirstTickReleasesNothingButTheTimer) {
    ASSERT_TRUE(CreateSaverWindow(SaverInstance, 0));
    const HGLOBAL firstFrame = ShowState.frameHandles[1];
    trace.clear();
    DestroyWindow(SaverWindow);
    EXPECT_TRUE(trace.sounds.empty());
    // With no tick dispatched the frame stays allocated, so locking it still works. The unlock
    // below balances this lock.
    EXPECT_NE(GlobalLock(firstFrame), nullptr);
    GlobalUnlock(firstFrame);
    EXPECT_TRUE(queued(WM_QUIT));
}

TEST_F(SaverProcTest, LowMemoryWarnsAndEndsWithoutAShow) {
    // Armed after SetUp has loaded the application name, so the failure falls on a load made while
    // the window is created.
    platform::FailNextResourceLoads(1);
    CreateSaverWindow(SaverInstance, 0);
    ASSERT_EQ(trace.boxes.size(), 1u);
    EXPECT_EQ(trace.boxes[0].style, UINT(MB_OK));
    EXPECT_EQ(trace.boxes[0].caption, "Vidarion - Warnung");
    // The umlauts are written as single-byte character codes. The literal is split after \xDF
    // because the following "e" is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(trace.boxes[0].text,
              "Dieser Bildschirmschoner ben\xF6tigt f\xFCr seine aufwendige 3D-Animation mehr "
              "Speicherplatz, als zur Zeit verf\xFCgbar ist. Schlie\xDF"
              "en Sie einige Anwendungen oder w\xE4hlen Sie einen anderen Bildschirmschoner aus!");
    EXPECT_TRUE(queued(WM_QUIT));
    EXPECT_FALSE(queued(WM_TIMER));
    EXPECT_EQ(ShowState.timerId, 0);
    EXPECT_EQ(ShowState.showPalette, 0);
}

}  // namespace
