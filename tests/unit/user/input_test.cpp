// Backend input as Windows 3.1 messages: key lParam layout, system keys,
// characters, mouse routing, double clicks and WM_SETCURSOR.
#include "user_fixture.h"

namespace usertest {
namespace {

using platform::BackendEvent;
using platform::EventKind;

// Each test pushes backend events into the headless screen and checks what the message functions
// make of them. Some tests take the messages out one at a time with PeekMessage and look at the
// MSG itself, while others let Pump or PumpUntil dispatch them and then read the fixture's journal
// through Count, Last and MessagesOf. The `answer` hook replies to chosen messages in place of the
// usual handling. Windows are set up before the events that concern them, because focus, capture
// and the window under the point decide who receives an event.
class InputTest : public UserTest {
protected:
    // Takes messages, translating and dispatching them, until one of `kind` arrives.
    MSG Take(UINT message) {
        MSG msg{};
        // The bound stops a window that keeps producing messages from hanging the test; an empty
        // queue ends the search sooner.
        for (int guard = 0; guard < 100; ++guard) {
            if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            // The match has already been dispatched here, so its window has handled it and the
            // journal counts it.
            if (msg.message == message) return msg;
        }
        // ADD_FAILURE records the failure without returning, which a function with a return value
        // needs; the ASSERT macros only compile in void functions. The caller then gets a zeroed
        // MSG with hwnd 0.
        ADD_FAILURE() << "no message " << message;
        return MSG{};
    }
};

// Builds an event in full, where the screen's keyDown and keyUp shorthands do not spell out scan
// code, extended flag and repeat. A `ch` of 0 stands for a key that brings no text.
BackendEvent Key(EventKind kind, uint16_t vk, uint8_t scan, bool extended, uint16_t mods,
                 bool repeat = false, uint8_t ch = 0) {
    BackendEvent e;
    e.kind = kind;
    e.vk = vk;
    e.scanCode = scan;
    e.extended = extended;
    e.modifiers = mods;
    e.repeat = repeat;
    e.ch = ch;
    return e;
}

TEST_F(InputTest, KeyEventsBecomeKeyMessagesWithTheWindowsLayout) {
    using platform::ModAlt;
    using platform::ModCtrl;
    using platform::ModShift;
    // Expected lParam: repeat count 1 in the low word, scan code in bits 16 to 23, extended key in
    // bit 24, Alt in bit 29, previous state in bit 30, release in bit 31. So the Alt release of
    // scan code 0x2D is 0xE02D0001, its top digit E being bits 31, 30 and 29 together. Ctrl beside
    // Alt turns the message back into WM_KEYDOWN but leaves bit 29 set: 0x202D0001.
    struct Case {
        const char* what;
        BackendEvent event;
        UINT message;
        DWORD lParam;
    } cases[] = {
        {"plain press", Key(EventKind::KeyDown, 'A', 0x1E, false, 0), WM_KEYDOWN, 0x001E0001},
        {"held repeat", Key(EventKind::KeyDown, 'A', 0x1E, false, 0, true), WM_KEYDOWN, 0x401E0001},
        {"release", Key(EventKind::KeyUp, 'A', 0x1E, false, 0), WM_KEYUP, 0xC01E0001},
        {"extended cursor key", Key(EventKind::KeyDown, VK_LEFT, 0x4B, true, 0), WM_KEYDOWN,
         0x014B0001},
        {"shift does not make a system key", Key(EventKind::KeyDown, 'A', 0x1E, false, ModShift),
         WM_KEYDOWN, 0x001E0001},
        {"alt makes a system key", Key(EventKind::KeyDown, 'X', 0x2D, false, ModAlt), WM_SYSKEYDOWN,
         0x202D0001},
        {"alt release", Key(EventKind::KeyUp, 'X', 0x2D, false, ModAlt), WM_SYSKEYUP, 0xE02D0001},
        {"alt with ctrl is no system key",
         Key(EventKind::KeyDown, 'X', 0x2D, false, ModAlt | ModCtrl), WM_KEYDOWN, 0x202D0001},
        {"F10 alone", Key(EventKind::KeyDown, VK_F10, 0x44, false, 0), WM_SYSKEYDOWN, 0x00440001},
        {"F10 release", Key(EventKind::KeyUp, VK_F10, 0x44, false, 0), WM_SYSKEYUP, 0xC0440001},
        {"alt F4", Key(EventKind::KeyDown, VK_F4, 0x3E, false, ModAlt), WM_SYSKEYDOWN, 0x203E0001},
    };
    HWND w = Popup(0, 0, 100, 100);
    answer = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;  // keep Alt+F4 from closing the window
        return message == WM_SYSKEYDOWN || message == WM_SYSCOMMAND;
    };
    // Key messages go to the focus window, so the hwnd check in the loop rests on this.
    ASSERT_EQ(GetFocus(), w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen->push(c.event);
        MSG msg{};
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.message, c.message);
        EXPECT_EQ(msg.wParam, c.event.vk);
        // Releases have bit 31 set, so the values are compared as unsigned bit patterns.
        EXPECT_EQ((DWORD)msg.lParam, c.lParam);
        // Leave no key down for the next case.
        screen->push(Key(EventKind::KeyUp, c.event.vk, c.event.scanCode, false, 0));
        // The release must be taken out too, or the next case would read it in place of its own
        // event. With the key up again, bit 30 in the "held repeat" case can only come from the
        // event's repeat flag.
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    }
}

// Neither event has its repeat flag set, so bit 30 of the second message has to come from the key
// state kept between the two.
TEST_F(InputTest, SecondPressOfAHeldKeyHasThePreviousStateBit) {
    Popup(0, 0, 100, 100);
    screen->push(Key(EventKind::KeyDown, 'A', 0x1E, false, 0));
    screen->push(Key(EventKind::KeyDown, 'A', 0x1E, false, 0));
    MSG first{}, second{};
    ASSERT_TRUE(PeekMessage(&first, 0, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&second, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ((DWORD)first.lParam & (1u << 30), 0u);
    EXPECT_NE((DWORD)second.lParam & (1u << 30), 0u);
    // A negative state means the key is down; no release was pushed.
    EXPECT_LT(GetKeyState('A'), 0);
}

TEST_F(InputTest, TranslateMessagePostsTheCharacterRightAfterTheKey) {
    HWND w = Popup(0, 0, 100, 100);
    // Where the event brings text, that byte becomes wParam. Enter and Backspace come without text
    // and still give 0x0D and 0x08, so these are derived from the virtual key.
    struct Case {
        const char* what;
        BackendEvent event;
        UINT charMessage;
        WPARAM ch;
    } cases[] = {
        {"letter", Key(EventKind::KeyDown, 'A', 0x1E, false, 0, false, 'a'), WM_CHAR, 'a'},
        {"umlaut", Key(EventKind::KeyDown, 0xDE, 0x28, false, 0, false, 0xE4), WM_CHAR, 0xE4},
        {"enter without text", Key(EventKind::KeyDown, VK_RETURN, 0x1C, false, 0), WM_CHAR, 0x0D},
        {"backspace without text", Key(EventKind::KeyDown, VK_BACK, 0x0E, false, 0), WM_CHAR, 0x08},
        {"alt letter", Key(EventKind::KeyDown, 'K', 0x25, false, platform::ModAlt, false, 'k'),
         WM_SYSCHAR, 'k'},
    };
    // The loop dispatches its keys, so the Alt+K press is answered here and not left to the
    // default handling.
    answer = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        return message == WM_SYSKEYDOWN;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        screen->push(c.event);
        // The release is already waiting when the press is translated. The character must still
        // come out ahead of it, which is the order checked below.
        screen->push(Key(EventKind::KeyUp, c.event.vk, c.event.scanCode, false, 0));
        MSG key{};
        ASSERT_TRUE(PeekMessage(&key, 0, 0, 0, PM_REMOVE));
        EXPECT_TRUE(TranslateMessage(&key));
        DispatchMessage(&key);
        MSG next{};
        ASSERT_TRUE(PeekMessage(&next, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(next.message, c.charMessage);
        EXPECT_EQ(next.wParam, c.ch);
        // The character message repeats the lParam of the key press that made it.
        EXPECT_EQ(next.lParam, key.lParam);
        EXPECT_EQ(next.hwnd, w);
        ASSERT_TRUE(PeekMessage(&next, 0, 0, 0, PM_REMOVE));
        EXPECT_FALSE(TranslateMessage(&next));  // a release types nothing
    }
    // A shift press types nothing.
    screen->push(Key(EventKind::KeyDown, VK_SHIFT, 0x2A, false, platform::ModShift));
    MSG shift{};
    ASSERT_TRUE(PeekMessage(&shift, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(TranslateMessage(&shift));
}

// A goes to the popup, which has the focus from its creation, and B to the child once that is
// given the focus. C is typed with no focus at all and falls back to the active window, still as a
// plain WM_KEYDOWN.
TEST_F(InputTest, KeyboardGoesToTheFocusElseTheActiveWindowAndNotToDisabledOnes) {
    HWND top = Popup(0, 0, 200, 200);
    HWND edit = Child(top, 10, 10, 50, 20);
    screen->keyDown('A', 'a');
    EXPECT_EQ(Take(WM_KEYDOWN).hwnd, top);
    SetFocus(edit);
    screen->keyDown('B', 'b');
    EXPECT_EQ(Take(WM_KEYDOWN).hwnd, edit);
    SetFocus(0);
    screen->keyDown('C', 'c');
    EXPECT_EQ(Take(WM_KEYDOWN).hwnd, top);
    // The popup is now the only candidate for the key and is disabled, so D must reach no window.
    EnableWindow(top, FALSE);
    screen->keyDown('D', 'd');
    Pump();
    // Window 0 counts over all windows: A, B and C, but not D.
    EXPECT_EQ(Count(0, WM_KEYDOWN), 3);
}

// The child's origin on the screen is (100 + 20, 50 + 30) = (120, 80), so the point (130, 90) is
// (10, 10) in the child. The point (200, 150) lies outside it and is (100, 100) in the popup. The
// press does not capture the mouse, so the release goes to the popup. The button flags tell the
// state after the event: MK_LBUTTON is set on the press and gone on the release.
TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndButtonFlags) {
    HWND top = Popup(100, 50, 200, 200);
    HWND child = Child(top, 20, 30, 50, 40);
    screen->moveMouse(130, 90);  // in the child
    screen->buttonDown(1, 130, 90);
    screen->moveMouse(200, 150);  // outside the child, in the popup
    screen->buttonUp(1, 200, 150);
    Pump();
    struct Expected {
        HWND window;
        UINT message;
        WPARAM keys;
        int x, y;
    } expected[] = {{child, WM_MOUSEMOVE, 0, 10, 10},
                    {child, WM_LBUTTONDOWN, MK_LBUTTON, 10, 10},
                    {top, WM_MOUSEMOVE, MK_LBUTTON, 100, 100},
                    {top, WM_LBUTTONUP, 0, 100, 100}};
    // The journal holds other messages as well, WM_SETCURSOR among them, so only the range of
    // mouse messages is kept.
    std::vector<Logged> mouse;
    for (const Logged& l : journal)
        if (l.message >= WM_MOUSEMOVE && l.message <= WM_MBUTTONDBLCLK) mouse.push_back(l);
    ASSERT_EQ(mouse.size(), std::size(expected));
    for (size_t i = 0; i < mouse.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mouse[i].window, expected[i].window);
        EXPECT_EQ(mouse[i].message, expected[i].message);
        EXPECT_EQ(mouse[i].wParam, expected[i].keys);
        // The coordinates are signed 16-bit halves of lParam; without the cast a negative one
        // would read as a large positive number.
        EXPECT_EQ((int16_t)LOWORD(mouse[i].lParam), expected[i].x);
        EXPECT_EQ((int16_t)HIWORD(mouse[i].lParam), expected[i].y);
    }
}

// The point (120, 120) lies in b, yet a has the capture and receives it in its own coordinates:
// 120 - 10 = 110.
TEST_F(InputTest, CaptureTakesTheMouseAndADisabledChildPassesItToItsParent) {
    HWND top = Popup(0, 0, 300, 300);
    HWND a = Child(top, 10, 10, 50, 50, 1);
    HWND b = Child(top, 100, 100, 50, 50, 2);
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    screen->moveMouse(120, 120);
    Pump();
    const Logged* m = Last(a, WM_MOUSEMOVE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ((int16_t)LOWORD(m->lParam), 110);
    EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
    // The capture has to go first, since it would keep sending the mouse to a whatever window lies
    // under the pointer. The disabled b is then passed over and the parent gets the point as 121.
    ReleaseCapture();
    EnableWindow(b, FALSE);
    screen->moveMouse(121, 121);
    Pump();
    EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
    m = Last(top, WM_MOUSEMOVE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ((int16_t)LOWORD(m->lParam), 121);
}

TEST_F(InputTest, ATransparentChildLetsTheMouseThroughToTheSiblingBeneath) {
    HWND top = Popup(0, 0, 300, 300);
    // Static, so that the lambda can name it without a capture.
    static HWND group;
    group = Child(top, 10, 10, 200, 100, 1);  // first: above its siblings
    HWND button = Child(top, 50, 50, 40, 20, 2);
    // Only the group's hit test is answered; false leaves the rest to the usual handling.
    answer = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT* r) {
        if (w != group || message != WM_NCHITTEST) return false;
        *r = HTTRANSPARENT;
        return true;
    };
    // The group covers 10 to 210 across and 10 to 110 down, the button 50 to 90 and 50 to 70. The
    // point (60, 55) is in both, with the group on top, and must fall through to the button; (20,
    // 20) has no sibling beneath.
    screen->click(1, 60, 55);
    screen->click(1, 20, 20);  // on the group only: the parent gets it
    Pump();
    EXPECT_EQ(Count(button, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(group, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 1);
    // WindowFromPoint must look through the transparent group as mouse routing does.
    EXPECT_EQ(WindowFromPoint(POINT{60, 55}), button);
}

TEST_F(InputTest, SetCursorReachesTheWindowBeforeEachMouseMessage) {
    HWND top = Popup(0, 0, 300, 300);
    screen->moveMouse(5, 5);
    screen->click(1, 5, 5);
    Pump();
    std::vector<UINT> seen =
        MessagesOf(top, {WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(seen, (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_LBUTTONDOWN,
                                       WM_SETCURSOR, WM_LBUTTONUP}));
    // WM_SETCURSOR names the window in wParam, the hit-test code in the low word of lParam and the
    // mouse message that is about to follow in the high word.
    const Logged* s = Last(top, WM_SETCURSOR);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->wParam, top);
    EXPECT_EQ(LOWORD(s->lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(s->lParam), WM_LBUTTONUP);
}

TEST_F(InputTest, SetCursorWithNoCursorHidesThePointerAndAClassCursorShowsIt) {
    HWND top = Popup(0, 0, 300, 300);
    answer = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* r) {
        if (message != WM_SETCURSOR) return false;
        SetCursor(0);
        *r = TRUE;
        return true;
    };
    screen->moveMouse(5, 5);
    Pump();
    EXPECT_FALSE(screen->cursorVisible);
    // With the hook gone WM_SETCURSOR gets its usual handling, which takes the cursor from the
    // window's class.
    answer = nullptr;
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = 32512;
    wc.lpszClassName = "WithCursor";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Both windows cover (6, 6); the topmost style makes sure the new one is hit and not `top`.
    HWND other = CreateWindowEx(WS_EX_TOPMOST, "WithCursor", "", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                50, 0, 0, 0, nullptr);
    ASSERT_NE(other, 0);
    screen->moveMouse(6, 6);
    Pump();
    EXPECT_TRUE(screen->cursorVisible);
    (void)top;
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndOnlyCloseInTimeAndPlace) {
    RegisterRecording("Double", CS_DBLCLKS);
    // `gap` is the time between the two presses in milliseconds and `dx` the sideways move. Four
    // pixels still pair and five do not; 100 ms pairs and 500 ms does not. A class without
    // CS_DBLCLKS gets two plain presses however close they are.
    struct Case {
        const char* what;
        const char* cls;
        uint32_t gap;
        int dx;
        UINT second;
    } cases[] = {
        {"quick and close", "Double", 100, 0, WM_LBUTTONDBLCLK},
        {"within four pixels", "Double", 100, 4, WM_LBUTTONDBLCLK},
        {"too far", "Double", 100, 5, WM_LBUTTONDOWN},
        {"too late", "Double", 500, 0, WM_LBUTTONDOWN},
        {"class without CS_DBLCLKS", "Recording", 100, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w =
            CreateWindowEx(0, c.cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
        ASSERT_NE(w, 0);
        // The clicks are stamped a little ahead of the virtual clock, and PumpUntil then runs it 1
        // ms past the second one, so both have been delivered before the journal is read.
        uint32_t t = screen->now() + 10;
        screen->click(1, 20, 20, t);
        screen->click(1, 20 + c.dx, 20, t + c.gap);
        PumpUntil(t + c.gap + 1);
        std::vector<UINT> presses = MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[0], (UINT)WM_LBUTTONDOWN);
        EXPECT_EQ(presses[1], c.second);
        // The window has to go before the next case puts its own in the same place.
        DestroyWindow(w);
    }
}

// The presses are 50 ms apart in one spot, so the third is as close to the second as the second
// was to the first. It is plain all the same, because a double click uses up the press before it
// and does not start a new pair.
TEST_F(InputTest, AThirdQuickPressIsAPlainPressAgain) {
    RegisterRecording("Double", CS_DBLCLKS);
    HWND w =
        CreateWindowEx(0, "Double", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    uint32_t t = screen->now() + 10;
    screen->click(1, 20, 20, t);
    screen->click(1, 20, 20, t + 50);
    screen->click(1, 20, 20, t + 100);
    PumpUntil(t + 101);
    EXPECT_EQ(MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

}  // namespace
}  // namespace usertest
