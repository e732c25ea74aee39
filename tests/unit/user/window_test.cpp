// Window life: creation and destruction messages, classes, window words,
// geometry by style, texts and the close command.
#include <cstring>

#include "platform/user/window_internal.h"
#include "user_fixture.h"

namespace usertest {
namespace {

class WindowTest : public UserTest {
protected:
    // An owned popup with a child and a grandchild: parents and an owner.
    struct Family {
        HWND owner, popup, child, grandchild;
    };
    // The same argument slot means two things: for the WS_POPUP window it names an owner, for the
    // WS_CHILD ones a parent. The ids 107 and 3 are what the window word test expects back.
    Family MakeFamily() {
        Family f;
        f.owner = Popup(0, 0, 100, 100);
        f.popup = Popup(10, 10, 50, 50, 0, f.owner);
        f.child = Child(f.popup, 0, 0, 10, 10, 107);
        f.grandchild = Child(f.child, 0, 0, 5, 5, 3);
        return f;
    }
};

TEST_F(WindowTest, CreationSendsNcCreateThenCreateWithTheArguments) {
    static CREATESTRUCT seen;
    answer = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        // The structure is copied because lParam points to it only for the length of the message,
        // while the checks run after creation has returned.
        if (message == WM_CREATE) seen = *(const CREATESTRUCT*)lParam;
        // False passes the message on to DefWindowProc, so watching does not change how the window
        // is created.
        return false;
    };
    int marker = 0;
    HWND w = CreateWindowEx(WS_EX_TOPMOST, "RECORDING", "Titel", WS_POPUP | WS_VISIBLE, 1, 2, 30,
                            40, 0, 0, 7, &marker);
    ASSERT_NE(w, 0);
    EXPECT_EQ(MessagesOf(w, {WM_NCCREATE, WM_CREATE}), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.cy, 40);
    EXPECT_EQ((DWORD)seen.style, (DWORD)(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(seen.dwExStyle, (DWORD)WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), 7);
    EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(WindowTest, WindowIsNotVisibleDuringItsCreation) {
    // Starts as TRUE so that the test fails if WM_CREATE never arrives, instead of passing on an
    // untouched value.
    static BOOL visibleInCreate = TRUE;
    answer = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_CREATE) visibleInCreate = IsWindowVisible(w);
        return false;
    };
    Popup(0, 0, 10, 10);
    EXPECT_FALSE(visibleInCreate);
}

TEST_F(WindowTest, MinusOneFromCreateDestroysTheWindowAndGivesZero) {
    answer = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* r) {
        // WM_NCCREATE and the rest must still reach DefWindowProc, as creation would stop before
        // WM_CREATE if WM_NCCREATE were answered with 0.
        if (message != WM_CREATE) return false;
        *r = -1;
        return true;
    };
    HWND w = CreateWindow("Recording", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(w, 0);
    ASSERT_FALSE(journal.empty());
    // Creation gave back 0, so the handle of the short-lived window has to come from the first
    // message it logged.
    HWND made = journal.front().window;
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(MessagesOf(made, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    // The window was asked for as visible, but a failed creation must not leave it active.
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(WindowTest, ChildrenGoAfterTheParentsDestroyAndBeforeItsNcDestroy) {
    HWND top = Popup(0, 0, 100, 100);
    HWND a = Child(top, 0, 0, 10, 10, 1);
    HWND b = Child(top, 20, 0, 10, 10, 2);
    HWND grandchild = Child(a, 0, 0, 5, 5, 3);
    // Drops the messages of creation, so the order below holds the destruction alone.
    journal.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : journal)
        if (l.message == WM_DESTROY || l.message == WM_NCDESTROY)
            order.push_back({l.window, l.message});
    // WM_DESTROY goes down the tree and WM_NCDESTROY comes back up. One child's whole branch is
    // finished before its sibling starts: `a` and its grandchild are gone before `b` hears
    // anything, and `top` gets the last message.
    std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_DESTROY}, {a, WM_DESTROY}, {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
        {a, WM_NCDESTROY}, {b, WM_DESTROY}, {b, WM_NCDESTROY},        {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, a, b, grandchild}) EXPECT_FALSE(IsWindow(h));
    // The handle is dead by now, so a second call must report failure.
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, ClassNamesIgnoreCaseAndCannotBeTakenTwice) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "recording";
    // SetUp has registered "Recording", so this spelling names the same class and is refused with
    // 0.
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_NE(CreateWindow("ReCoRdInG", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow("Missing", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
    WNDCLASS system{};
    system.lpfnWndProc = RecordingProc;
    system.lpszClassName = "CoreControl";
    // Registered through the platform's own call, not RegisterClass. Both classes share one window
    // procedure, so the checks below show that the way of registering tells them apart.
    ASSERT_NE(platform::RegisterSystemClass(&system), 0);
    HWND control = CreateWindow("corecontrol", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    HWND own = CreateWindow("Recording", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    EXPECT_TRUE(platform::IsSystemClassWindow(control));
    EXPECT_FALSE(platform::IsSystemClassWindow(own));
}

TEST_F(WindowTest, WindowWordsNameParentOwnerInstanceAndId) {
    const auto [owner, popup, child, grandchild] = MakeFamily();
    struct Case {
        HWND window;
        // Kept beside `getParent` because the two are read by different calls. For the popup both
        // must give its owner, although an owner is not a parent to IsChild.
        WORD parentWord;
        HWND getParent;
        WORD id;
    } cases[] = {{owner, 0, 0, 0},
                 {popup, owner, owner, 0},
                 {child, popup, popup, 107},
                 {grandchild, child, child, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(GetWindowWord(c.window, GWW_HWNDPARENT), c.parentWord);
        EXPECT_EQ(GetParent(c.window), c.getParent);
        EXPECT_EQ(GetWindowWord(c.window, GWW_ID), c.id);
    }
    EXPECT_EQ(platform::OwnerOf(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_CHILD), child);
    EXPECT_NE(GetWindowLong(child, GWL_STYLE) & WS_CHILD, 0);
}

// The relation goes down through several levels, but a window is not its own child. An owner is no
// ancestor either: `owner` to `child` is FALSE although `popup` lies between them. A 0 on either
// side gives FALSE.
TEST_F(WindowTest, IsChildFollowsParentsButNotOwners) {
    const auto [owner, popup, child, grandchild] = MakeFamily();
    struct Case {
        HWND parent, window;
        BOOL expected;
    } cases[] = {{popup, child, TRUE},       {popup, grandchild, TRUE}, {child, grandchild, TRUE},
                 {grandchild, child, FALSE}, {child, child, FALSE},     {owner, popup, FALSE},
                 {owner, child, FALSE},      {popup, 0, FALSE},         {0, child, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsChild(c.parent, c.window), c.expected) << c.parent << " " << c.window;
}

TEST_F(WindowTest, ClientAreaIsTheWindowLessItsFrame) {
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        // Frame widths on the four sides. The modal dialog's 4, 23, 4, 4 turn a 200 by 100 window
        // into a client area of 200 - 4 - 4 = 192 by 100 - 23 - 4 = 73.
        int16_t left, top, right, bottom;
    } cases[] = {
        {"bare popup", WS_POPUP, 0, 0, 0, 0, 0},
        {"border", WS_POPUP | WS_BORDER, 0, 1, 1, 1, 1},
        {"caption", WS_POPUP | WS_CAPTION, 0, 1, 20, 1, 1},
        {"modal dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 4, 23, 4, 4},
        {"dialog frame alone", WS_POPUP | WS_DLGFRAME, 0, 4, 4, 4, 4},
        {"modal frame ex-style", WS_POPUP, WS_EX_DLGMODALFRAME, 4, 4, 4, 4},
        // The dialog-frame bit means something else for controls.
        {"child with that bit", WS_CHILD | 0x80L, 0, 0, 0, 0, 0},
    };
    HWND parent = Popup(0, 0, 400, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = CreateWindowEx(c.exStyle, "Recording", "", c.style, 10, 20, 200, 100,
                                (c.style & WS_CHILD) ? parent : 0, 1, 0, nullptr);
        ASSERT_NE(w, 0);
        RECT window, client;
        GetWindowRect(w, &window);
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 200 - c.left - c.right);
        EXPECT_EQ(client.bottom, 100 - c.top - c.bottom);
        // The client's 0,0 must land on the window's corner moved by the left and top frame, and
        // converting back must give 0,0 again. Comparing with the window rectangle keeps this
        // right for the child too.
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x, window.left + c.left);
        EXPECT_EQ(origin.y, window.top + c.top);
        ScreenToClient(w, &origin);
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
    }
    // The caption's 20 fits the table if it takes in one border line: 1 + 19 = 20 under a plain
    // border and 4 + 19 = 23 under a dialog frame.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
}

TEST_F(WindowTest, TextsTravelAsMessagesAndAreKeptByTheDefaultHandling) {
    HWND w = Popup(0, 0, 100, 100, 0, 0, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    journal.clear();
    SetWindowText(w, "Quorin GmbH");
    EXPECT_EQ(Count(w, WM_SETTEXT), 1);
    // Cleared again so that the WM_GETTEXT count below covers just the length query and the read.
    journal.clear();
    EXPECT_EQ(GetWindowTextLength(w), 11);
    // Too short on purpose: six bytes hold five characters and the ending zero, so the text is cut
    // to "Quori" and the returned length leaves the zero out.
    char buffer[6];
    EXPECT_EQ(GetWindowText(w, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Quori");
    EXPECT_EQ(Count(w, WM_GETTEXT), 1);
}

TEST_F(WindowTest, CloseCommandClosesUnlessTheSystemMenuDisablesIt) {
    struct Case {
        const char* what;
        bool disable;
        bool revert;
        bool closes;
    } cases[] = {{"enabled", false, false, true},
                 {"disabled", true, false, false},
                 {"restored", true, true, true}};
    for (const Case& c : cases) {
        // Both ways of closing must obey the same menu state. Each pass makes a window of its own,
        // since an earlier one may have closed.
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byKey ? " by Alt+F4" : " by command"));
            HWND w = Popup(0, 0, 100, 100);
            if (c.disable)
                EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE,
                               MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
            // TRUE puts the default system menu back and with it an enabled close item, so the
            // earlier disabling no longer counts.
            if (c.revert) GetSystemMenu(w, TRUE);
            if (byKey) {
                // The key enters through the screen and needs the pump to become a close command,
                // while SendMessage in the other branch has done its work when it returns.
                screen->keyDown(VK_F4, 0, platform::ModAlt);
                Pump();
            } else {
                SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            EXPECT_EQ(!IsWindow(w), c.closes);
            // The disabled case leaves its window alive. It must go before the next pass, or it
            // could still take part in activation and get the next key.
            if (IsWindow(w)) DestroyWindow(w);
        }
    }
}

TEST_F(WindowTest, EnableWindowReportsThePreviousStateAndTellsTheWindow) {
    HWND w = Popup(0, 0, 100, 100);
    // The result tells whether the window was disabled before the call, not whether the call
    // worked: FALSE here, then TRUE twice.
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, FALSE));
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_TRUE(IsWindowEnabled(w));
    // Three calls but two messages, because disabling a window that is already disabled changes
    // nothing.
    EXPECT_EQ(Count(w, WM_ENABLE), 2);
}

TEST_F(WindowTest, WindowFromPointFindsTheDeepestVisibleWindowElseTheDesktop) {
    HWND top = Popup(100, 100, 200, 200);
    HWND child = Child(top, 10, 10, 50, 50);
    // The child's place is relative to its parent: 100 + 10 = 110, so it spans 110 to 160 on the
    // screen. 115 is inside it, 250 lies in the parent alone, and 5 is outside both.
    EXPECT_EQ(WindowFromPoint(POINT{115, 115}), child);
    EXPECT_EQ(WindowFromPoint(POINT{250, 250}), top);
    HWND desktop = GetDesktopWindow();
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), desktop);
    RECT r;
    GetWindowRect(desktop, &r);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
}

}  // namespace
}  // namespace usertest
