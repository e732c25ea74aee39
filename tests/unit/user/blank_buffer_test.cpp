// A native window's buffer that the backend hands out blank: black needs no
// writing and no presenting until something else is drawn on it, and from
// then on black is drawn like any other colour.
#include "user_fixture.h"

namespace usertest {
namespace {

class BlankBufferTest : public UserTest {
public:
    void SetUp() override {
        UserTest::SetUp();
        RegisterRecording("Black", 0, (HBRUSH)GetStockObject(BLACK_BRUSH));
        RegisterRecording("Grey", 0, (HBRUSH)GetStockObject(GRAY_BRUSH));
    }
    HWND Make(const char* cls, int x, int y, int w, int h, DWORD exStyle = 0, HWND owner = 0) {
        HWND window = CreateWindowEx(exStyle, cls, "", WS_POPUP | WS_VISIBLE, (int16_t)x,
                                     (int16_t)y, (int16_t)w, (int16_t)h, owner, 0, 0, nullptr);
        EXPECT_NE(window, 0);
        return window;
    }
    void Blt(HWND window, int x, int y, int w, int h, DWORD rop) {
        HDC dc = GetDC(window);
        PatBlt(dc, (int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, rop);
        ReleaseDC(window, dc);
    }
    void ResetCounts() {
        screen->presents = 0;
        screen->presentedPixels = 0;
    }
};

TEST_F(BlankBufferTest, TheSaversBlackEraseIsNeitherWrittenNorPresented) {
    ResetCounts();
    HWND saver = Make("Black", 0, 0, 640, 480, WS_EX_TOPMOST);
    Pump();
    ASSERT_NE(Last(saver, WM_ERASEBKGND), nullptr);
    EXPECT_EQ(screen->presentedPixels, 0);
    Blt(saver, 10, 10, 2, 2, WHITENESS);
    Pump();
    EXPECT_EQ(screen->presentedPixels, 4);
    EXPECT_EQ(screen->screenPixel(11, 11), 0xFFFFFFu);
}

// Each case draws white first, then black over it: the black must land.
TEST_F(BlankBufferTest, BlackOverWhatWasDrawnIsWrittenAndPresented) {
    struct Case {
        const char* name;
        std::function<void(BlankBufferTest&, HWND)> black;
    };
    const std::vector<Case> cases = {
        {"BLACKNESS", [](BlankBufferTest& t, HWND w) { t.Blt(w, 20, 20, 10, 10, BLACKNESS); }},
        {"black brush",
         [](BlankBufferTest&, HWND w) {
             HDC dc = GetDC(w);
             RECT r{20, 20, 30, 30};
             FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
             ReleaseDC(w, dc);
         }},
        {"erase after invalidation",
         [](BlankBufferTest&, HWND w) {
             InvalidateRect(w, nullptr, TRUE);
             UpdateWindow(w);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND saver = Make("Black", 0, 0, 640, 480, WS_EX_TOPMOST);
        Pump();
        Blt(saver, 20, 20, 10, 10, WHITENESS);
        Pump();
        ASSERT_EQ(screen->screenPixel(25, 25), 0xFFFFFFu);
        ResetCounts();
        c.black(*this, saver);
        Pump();
        EXPECT_EQ(screen->screenPixel(25, 25), 0x000000u);
        EXPECT_GE(screen->presentedPixels, 100);
        DestroyWindow(saver);
    }
}

// A dialog drawn inside the saver's native window leaves it no longer blank:
// when the dialog goes, the saver's black erase must cover where it was.
TEST_F(BlankBufferTest, WhereADialogWasTheSaverErasesBlack) {
    HWND saver = Make("Black", 0, 0, 640, 480, WS_EX_TOPMOST);
    HWND dialog = Make("Grey", 100, 100, 200, 100, 0, saver);
    Pump();
    ASSERT_NE(screen->screenPixel(150, 150), 0x000000u);
    DestroyWindow(dialog);
    Pump();
    EXPECT_EQ(screen->screenPixel(150, 150), 0x000000u);
}

// A resized window's new buffer holds the old pixels and is not blank.
TEST_F(BlankBufferTest, AfterAResizeBlackIsWrittenAgain) {
    HWND window = Make("Black", 50, 50, 100, 100);
    Pump();
    Blt(window, 0, 0, 100, 100, WHITENESS);
    Pump();
    MoveWindow(window, 50, 50, 120, 120, FALSE);
    Blt(window, 0, 0, 100, 100, BLACKNESS);
    Pump();
    EXPECT_EQ(screen->screenPixel(60, 60), 0x000000u);
}

}  // namespace
}  // namespace usertest
