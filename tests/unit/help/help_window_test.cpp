// The help window on the headless screen: its parts, the buttons and jumps
// that move between topics, scrolling, the menus and where it opens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/menu.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/user/look.h"
#include "tests/unit/help/help_fixture.h"

namespace {

using helptest::HelpTest;
using namespace platform;

// Drives the help window with queued mouse and keyboard input on the headless screen and checks
// topic, focus, scroll offset and painted pixels. A test opens a topic with open(), sends input
// through the fixture's helpers, which pump the queue before they return, and then reads the
// state. Lists and message boxes run their own loop inside such a helper call, so the test puts
// its actions for them into backend_->onIdle beforehand and clears it afterwards. The handlers
// first compare the active window with the help window, to act only once the other window is up.
class HelpWindow : public HelpTest {
protected:
    // A failed ASSERT here leaves only this helper, not the test that called it. The pump lets the
    // new window paint and settle before anything is measured.
    void open(uint32_t context, HWND caller = 0) {
        ASSERT_NE(WinHelp(caller, "test.hlp", HELP_CONTEXT, context), 0);
        pump();
    }
    // The visible top-level windows other than the help window.
    std::vector<HWND> others() {
        // Used to show that a list has gone once its choice is made; hidden windows are left out.
        std::vector<HWND> found;
        for (HWND h : TopLevelWindowsInZOrder())
            if (h != CurrentHelpWindow() && IsWindowVisible(h)) found.push_back(h);
        return found;
    }
    // Writes a picture only when QUORIN_E2E_SHOTS names a folder; the result is not checked, so a
    // screenshot cannot fail a test.
    void shoot(const char* name) {
        if (const char* shots = getenv("QUORIN_E2E_SHOTS"))
            backend_->writePng(std::string(shots) + "/" + name + ".png");
    }
};

TEST_F(HelpWindow, HasTheCaptionMenuButtonsAndPaneOfWindowsHelp) {
    open(9000);
    HWND window = CurrentHelpWindow();
    // The caption comes from the #title line of the sample file, not from the topic.
    EXPECT_EQ(text(window), "Testhilfe");
    EXPECT_EQ(CurrentHelpTopic(), 9000u);
    std::vector<std::string> buttons;
    for (uint16_t id : {HelpContentsButton, HelpSearchButton, HelpBackButton, HelpHistoryButton})
        buttons.push_back(text(item(id)));
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the "c" of "ck" is one.
    EXPECT_EQ(buttons, (std::vector<std::string>{"&Inhalt", "&Suchen",
                                                 "&Zur\xFC"
                                                 "ck",
                                                 "Bis&her"}));
    EXPECT_FALSE(IsWindowEnabled(item(HelpBackButton)));  // nowhere to go back to yet
    EXPECT_FALSE(IsWindowVisible(item(HelpScrollBar))) << "the first topic fits";
    EXPECT_EQ(GetFocus(), pane());
    // The title is bold black, a jump green and underlined.
    open(1);
    const HelpLayout* layout = HelpPaneLayout(pane());
    ASSERT_NE(layout, nullptr);
    ASSERT_FALSE(layout->pieces.empty());
    EXPECT_TRUE(layout->pieces.front().title);
    EXPECT_EQ(layout->pieces.front().text, "Inhalt");
    // Targets stand in the order they occur in the text, so jump 0 leads to topic 10 and jump 1 to
    // topic 20.
    EXPECT_EQ(layout->jumps, (std::vector<uint32_t>{10, 20}));
    POINT jump = jumpPoint(0);
    int greens = 0;
    // jumpPoint lies 3 pixels inside the jump's left edge at half its height, so dx starts at that
    // edge and dy reaches both the letters and the underline.
    for (int dy = -8; dy <= 10; ++dy)
        for (int dx = -3; dx < 30; ++dx)
            greens += backend_->screenPixel(jump.x + dx, jump.y + dy) == 0x008000;
    EXPECT_GT(greens, 40) << "the jump's text and underline are green";
    shoot("headless-help-contents");
    // A topic that fits has no scroll bar, and the pane takes its room.
    RECT paneRect, helpClient;
    GetWindowRect(pane(), &paneRect);
    GetClientRect(CurrentHelpWindow(), &helpClient);
    EXPECT_FALSE(IsWindowVisible(item(HelpScrollBar)));
    // Without a bar the pane is as wide as the client area; with one, below, its right edge meets
    // the bar's left edge without a gap.
    EXPECT_EQ(paneRect.right - paneRect.left, helpClient.right);
    open(30);
    EXPECT_TRUE(IsWindowVisible(item(HelpScrollBar)));
    GetWindowRect(pane(), &paneRect);
    RECT barRect;
    GetWindowRect(item(HelpScrollBar), &barRect);
    EXPECT_EQ(paneRect.right, barRect.left);
}

TEST_F(HelpWindow, ButtonsAndJumpsMoveBetweenTopics) {
    open(9000);
    // The rows are one walk, each starting at the topic the row before left, so their order
    // matters. Jump 0 means topic 10 from the contents but topic 20 from topic 10. Going back
    // takes topics off again: after 9000, 1, 10, 20 it returns to 10, 1 and 9000, where Back is
    // disabled.
    struct Step {
        const char* what;
        uint16_t button;  // 0: follow jump `jump` by a click
        int jump;
        uint32_t shown;
        bool backEnabled;
    } steps[] = {
        {"Inhalt", HelpContentsButton, 0, 1, true},
        {"jump to B", 0, 1, 20, true},
        {"back to the contents", HelpBackButton, 0, 1, true},
        {"jump to A", 0, 0, 10, true},
        {"jump from A to B", 0, 0, 20, true},
        {"back to A", HelpBackButton, 0, 10, true},
        {"back to the contents", HelpBackButton, 0, 1, true},
        {"back to 9000", HelpBackButton, 0, 9000, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.button)
            clickItem(s.button);
        else
            click(jumpPoint(s.jump));
        EXPECT_EQ(CurrentHelpTopic(), s.shown);
        // IsWindowEnabled returns an integer, made a bool here to compare with the table.
        EXPECT_EQ(IsWindowEnabled(item(HelpBackButton)) != 0, s.backEnabled);
        EXPECT_EQ(GetFocus(), pane());
    }
}

TEST_F(HelpWindow, TabWalksTheJumpsAndEnterFollowsOne) {
    open(1);
    EXPECT_EQ(HelpPaneSelectedJump(pane()), -1);
    key(VK_RETURN, '\r');  // nothing selected: Enter does nothing
    EXPECT_EQ(CurrentHelpTopic(), 1u);
    // The jump selected is shown inverted: black where its background was white.
    auto inverted = [&](int jump) {
        // Samples 22 pixels of one row through the middle of the jump. More than 10 black ones
        // mean a black background, as the strokes of ordinary letters are not expected to fill
        // half the row.
        POINT at = jumpPoint(jump);
        int black = 0;
        for (int dx = -2; dx < 20; ++dx) black += backend_->screenPixel(at.x + dx, at.y) == 0;
        return black > 10;
    };
    key(VK_TAB, '\t');
    EXPECT_EQ(HelpPaneSelectedJump(pane()), 0);
    EXPECT_TRUE(inverted(0));
    EXPECT_FALSE(inverted(1));
    key(VK_TAB, '\t');
    EXPECT_EQ(HelpPaneSelectedJump(pane()), 1);
    EXPECT_FALSE(inverted(0));
    EXPECT_TRUE(inverted(1));
    key(VK_TAB, '\t');
    EXPECT_EQ(HelpPaneSelectedJump(pane()), 0);  // round again
    // Shift+Tab from the first jump wraps round to the last.
    key(VK_TAB, '\t', ModShift);
    EXPECT_EQ(HelpPaneSelectedJump(pane()), 1);
    EXPECT_EQ(GetFocus(), pane());  // Tab stays in the topic
    key(VK_RETURN, '\r');
    EXPECT_EQ(CurrentHelpTopic(), 20u);
    // The selection belongs to the topic shown, so following a jump starts the new topic with
    // none.
    EXPECT_EQ(HelpPaneSelectedJump(pane()), -1);
}

TEST_F(HelpWindow, PaneScrollsByKeysWheelAndScrollBar) {
    open(30);
    HWND bar = item(HelpScrollBar);
    RECT paneRect, barRect;
    GetClientRect(pane(), &paneRect);
    GetWindowRect(bar, &barRect);
    const HelpLayout* layout = HelpPaneLayout(pane());
    // Piece 0 is the title, which may have another height; piece 1 is the first line of plain
    // text.
    int line = layout->pieces[1].height;
    // The greatest offset: at it the last of the layout touches the bottom of the pane.
    int most = layout->height - paneRect.bottom;
    ASSERT_GT(most, 10 * line) << "the long topic must scroll";
    // A page is one line less than the visible height, so one line stays in view as the reader
    // moves on.
    int page = paneRect.bottom - line;
    int16_t low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, most);
    int barX = (barRect.left + barRect.right) / 2;
    POINT downArrow{(int16_t)barX, (int16_t)(barRect.bottom - 4)};
    POINT upArrow{(int16_t)barX, (int16_t)(barRect.top + 4)};
    // 30 pixels above the bottom lies past the arrow but still below a thumb that is near the top.
    POINT lowTrack{(int16_t)barX, (int16_t)(barRect.bottom - 30)};
    // Each case starts at the offset the one before left. The up arrow, for example, follows a
    // page down to line + page and so ends at page.
    struct Case {
        const char* what;
        std::function<void()> act;
        int scroll;
    } cases[] = {
        {"Down", [&] { key(VK_DOWN); }, line},
        {"Down again", [&] { key(VK_DOWN); }, 2 * line},
        {"Up", [&] { key(VK_UP); }, line},
        {"Page Down", [&] { key(VK_NEXT); }, line + page},
        {"Home", [&] { key(VK_HOME); }, 0},
        {"Up at the top", [&] { key(VK_UP); }, 0},
        {"wheel towards the user",
         [&] {
             // One wheel notch moves three lines; a positive count scrolls back up.
             backend_->wheel(-1, centreOf(pane()).x, centreOf(pane()).y);
             pump();
         },
         3 * line},
        {"wheel away",
         [&] {
             backend_->wheel(1, centreOf(pane()).x, centreOf(pane()).y);
             pump();
         },
         0},
        // Over a button the wheel goes up to the window, which hands it to the pane.
        {"wheel over a button",
         [&] {
             POINT at = centreOf(item(HelpContentsButton));
             backend_->wheel(-1, at.x, at.y);
             pump();
         },
         3 * line},
        {"wheel over the scroll bar",
         [&] {
             backend_->wheel(1, barX, (barRect.top + barRect.bottom) / 2);
             pump();
         },
         0},
        {"down arrow", [&] { click(downArrow); }, line},
        {"track below the thumb", [&] { click(lowTrack); }, line + page},
        {"up arrow", [&] { click(upArrow); }, page},
        {"End", [&] { key(VK_END); }, most},
        {"wheel past the end",
         [&] {
             // Already at the end, so two more notches must be held at the greatest offset.
             backend_->wheel(-2, centreOf(pane()).x, centreOf(pane()).y);
             pump();
         },
         most},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // The pane's offset and the bar's position are set separately, so both are checked after
        // each step.
        EXPECT_EQ(HelpPaneScroll(pane()), c.scroll);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.scroll);
    }
    // Dragging the thumb (at the bottom, above the down arrow) to the middle
    // scrolls to the middle.
    int side = barRect.right - barRect.left;
    // Arrow and thumb are each taken as high as the bar is wide. With a width of 16 the thumb's
    // centre is 24 above the bottom: 16 for the arrow and 8 for half the thumb.
    POINT thumb{(int16_t)barX, (int16_t)(barRect.bottom - 2 * side + side / 2)};
    POINT middle{(int16_t)barX, (int16_t)((barRect.top + barRect.bottom) / 2)};
    backend_->buttonDown(ButtonLeft, thumb.x, thumb.y);
    backend_->moveMouse(middle.x, middle.y);
    backend_->buttonUp(ButtonLeft, middle.x, middle.y);
    pump();
    // The thumb moves in whole pixels over a short track, so only about the middle can be asked
    // for.
    EXPECT_NEAR(HelpPaneScroll(pane()), most / 2, most / 10);

    // The down arrow held for a second: a line at once, then after 400 ms one every 60 ms.
    key(VK_HOME);
    uint32_t start = backend_->now();
    backend_->buttonDown(ButtonLeft, downArrow.x, downArrow.y, start);
    // The release is queued now but stamped one second later, so the repeats have to happen in
    // between.
    backend_->buttonUp(ButtonLeft, downArrow.x, downArrow.y, start + 1000);
    MSG msg;
    // GetMessage waits for the coming timer messages, where pump() would return as soon as the
    // queue is empty. The loop ends once the release has been delivered and the bar has let go of
    // the mouse.
    while (backend_->inputPending() || GetCapture()) {
        GetMessage(&msg, 0, 0, 0);
        if (!IsDialogMessage(CurrentHelpWindow(), &msg)) DispatchMessage(&msg);
    }
    // After the first line, the 600 ms left behind the 400 ms delay hold ten steps of 60 ms.
    EXPECT_EQ(HelpPaneScroll(pane()), (1 + 10) * line);
}

TEST_F(HelpWindow, ATopicTallerThanSixteenBitsScrollsToItsEnd) {
    std::string text = "#topic 40 Sehr lang\r\n";
    for (int i = 1; i <= 3000; ++i) text += "Absatz " + std::to_string(i) + ".\r\n\r\n";
    std::ofstream(folder_ + "/tall.hlp", std::ios::binary) << text;
    ASSERT_NE(WinHelp(0, "tall.hlp", HELP_CONTEXT, 40), 0);
    pump();
    RECT paneRect;
    GetClientRect(pane(), &paneRect);
    int most = HelpPaneLayout(pane())->height - paneRect.bottom;
    // Beyond 0x7FFF an offset no longer fits the scroll bar's 16-bit positions, so bar and pane
    // must count on different scales.
    ASSERT_GT(most, 0x7FFF);
    HWND bar = item(HelpScrollBar);
    int16_t low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_GT(high, 0);
    key(VK_END);
    EXPECT_EQ(HelpPaneScroll(pane()), most);
    // The end of the text must match the end of the bar's range, not a cut-off 16-bit value.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), high);
    // The position travels in the low word and the bar's handle in the high word. Half the bar's
    // range must be scaled back up to half the real offset.
    SendMessage(CurrentHelpWindow(), WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(high / 2, bar));
    EXPECT_NEAR(HelpPaneScroll(pane()), most / 2, most / 100);
}

TEST_F(HelpWindow, BisherListsTheTopicsSeenLatestFirst) {
    open(9000);
    clickItem(HelpContentsButton);
    click(jumpPoint(0));  // Thema A
    ASSERT_EQ(CurrentHelpTopic(), 10u);
    std::vector<std::string> listed;
    // The list runs until a choice is made, so it is read and answered from inside the wait for
    // input.
    backend_->onIdle = [&] {
        HWND dialog = GetActiveWindow();
        if (dialog == CurrentHelpWindow() || !listed.empty()) return;
        HWND list = GetDlgItem(dialog, 302);
        char entry[64];
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            SendMessage(list, LB_GETTEXT, i, (LPARAM)entry);
            listed.push_back(entry);
        }
        // The caption is added last; it also makes `listed` non-empty, which stops the handler
        // from running twice.
        listed.push_back(text(dialog));
        // Two steps down from "Thema A" pass "Inhalt" and reach "Kennwort einstellen", topic 9000.
        backend_->keyPress(VK_DOWN);
        backend_->keyPress(VK_DOWN);
        backend_->keyPress(VK_RETURN, '\r');
    };
    clickItem(HelpHistoryButton);
    backend_->onIdle = nullptr;
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Thema A", "Inhalt", "Kennwort einstellen", "Bisher"}));
    EXPECT_EQ(CurrentHelpTopic(), 9000u);
    EXPECT_TRUE(others().empty()) << "the list went with its choice";
    // Back from there goes to where "Bisher" was chosen.
    clickItem(HelpBackButton);
    EXPECT_EQ(CurrentHelpTopic(), 10u);
    // A double click on an entry goes there too: the list is now 10, 9000, 1.
    bool clicked = false;
    backend_->onIdle = [&] {
        HWND dialog = GetActiveWindow();
        if (clicked || dialog == CurrentHelpWindow()) return;
        clicked = true;
        RECT list;
        GetWindowRect(GetDlgItem(dialog, 302), &list);
        // The row height is measured with the dialog font, since the list's rows are that high.
        HDC dc = GetDC(0);
        SelectObject(dc, DialogFont());
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(0, dc);
        // One pixel of border, two whole rows and half a row lead to the middle of the third
        // entry; with rows of 16 that is 41 below the top.
        int x = list.left + 10, y = list.top + 1 + 2 * tm.tmHeight + tm.tmHeight / 2;
        backend_->click(ButtonLeft, x, y);
        backend_->click(ButtonLeft, x, y);
    };
    clickItem(HelpHistoryButton);
    backend_->onIdle = nullptr;
    EXPECT_EQ(CurrentHelpTopic(), 1u);
    EXPECT_TRUE(others().empty());
}

// As the change-password dialog does when it ends while "Bisher" is open.
void CALLBACK QuitHelp(HWND, UINT, UINT id, DWORD) {
    // A timer keeps firing until it is killed, and one made without a window is known only by the
    // id passed in.
    KillTimer(0, id);
    WinHelp(0, "test.hlp", HELP_QUIT, 0);
}

TEST_F(HelpWindow, HelpQuitWhileAListIsOpenClosesBoth) {
    open(1);
    bool quit = false;
    backend_->onIdle = [&] {
        if (quit || GetActiveWindow() == CurrentHelpWindow()) return;
        quit = true;
        // The quit has to arrive while the list's own loop is running, so a timer sends it instead
        // of this handler.
        SetTimer(0, 0, 10, QuitHelp);
        backend_->moveMouse(5, 5);  // ends this wait; the next one waits for the timer
    };
    clickItem(HelpHistoryButton);
    backend_->onIdle = nullptr;
    EXPECT_TRUE(quit);
    EXPECT_EQ(CurrentHelpWindow(), 0);
    // Neither the list nor the help window may be left, not even hidden.
    EXPECT_TRUE(TopLevelWindowsInZOrder().empty());
    // Help opens again as new.
    open(10);
    EXPECT_EQ(CurrentHelpTopic(), 10u);
    // Closing help forgets the topics seen, so a new window has nowhere to go back to.
    EXPECT_FALSE(IsWindowEnabled(item(HelpBackButton)));
}

TEST_F(HelpWindow, SuchenFindsTopicsByTitleAndKeyword) {
    // "thema" also finds "Langes Thema", so a match need not be at the start of the title.
    struct Case {
        const char* typed;
        std::vector<std::string> listed;
        uint32_t shown;  // after Enter; the topic before when nothing is found
    } cases[] = {
        {"alp", {"Thema A"}, 10},                               // a keyword, letter case aside
        {"thema", {"Thema A", "Thema B", "Langes Thema"}, 10},  // titles; Enter takes the first
        {"\xFC"
         "bersicht",
         {"Inhalt"},
         1},  // cp1252 letters fold too
        {"kennwort", {"Kennwort einstellen"}, 9000},
        {"zzz", {}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every search starts from topic 20, which is therefore what remains when "zzz" finds
        // nothing.
        open(20);
        std::vector<std::string> listed;
        bool typed = false;
        backend_->onIdle = [&] {
            HWND dialog = GetActiveWindow();
            if (dialog == CurrentHelpWindow()) return;
            // The first idle call only types. Returning lets the dialog take in the letters, so
            // the list is read on a later call.
            if (!typed) {
                typed = true;
                backend_->typeText(c.typed);
                return;
            }
            // Where no match is expected there is nothing to choose, and Esc closes the dialog
            // with the topic unchanged.
            if (!listed.empty() || c.listed.empty()) {
                backend_->keyPress(VK_ESCAPE);
                backend_->onIdle = nullptr;
                return;
            }
            HWND list = GetDlgItem(dialog, 302);
            char entry[64];
            for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
                SendMessage(list, LB_GETTEXT, i, (LPARAM)entry);
                listed.push_back(entry);
            }
            if (c.shown == 10) shoot("headless-help-search");
            backend_->keyPress(VK_RETURN, '\r');
            backend_->onIdle = nullptr;
        };
        clickItem(HelpSearchButton);
        backend_->onIdle = nullptr;
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(CurrentHelpTopic(), c.shown);
        EXPECT_TRUE(others().empty());
    }
}

TEST_F(HelpWindow, MenusOpenByClickAndKeyAndRunTheirCommands) {
    open(1);
    HWND bar = item(HelpMenuBar);
    RECT barRect;
    GetWindowRect(bar, &barRect);
    POINT datei{(int16_t)(barRect.left + 12), (int16_t)((barRect.top + barRect.bottom) / 2)};
    click(datei);
    EXPECT_EQ(OpenMenuColumn(bar), 0);
    const uint32_t navy = 0x000080;
    EXPECT_EQ(backend_->screenPixel(datei.x - 6, datei.y), navy) << "the open title";
    // An open drop-down takes the focus, which is how the test gets hold of its window.
    HWND drop = GetFocus();
    ASSERT_TRUE(drop && IsWindowVisible(drop));
    RECT dropRect;
    GetWindowRect(drop, &dropRect);
    // The pane repainted under an open drop-down leaves it whole.
    uint32_t before = backend_->screenPixel(dropRect.left + 20, dropRect.top + 8);
    // Repainting the pane beneath must not draw over the drop-down, so a pixel of it is compared
    // before and after.
    InvalidateRect(pane(), nullptr, TRUE);
    pump();
    EXPECT_EQ(backend_->screenPixel(dropRect.left + 20, dropRect.top + 8), before);
    EXPECT_EQ(backend_->screenPixel(dropRect.left + 3, dropRect.bottom - 3), 0xFFFFFFu);
    EXPECT_EQ(backend_->screenPixel(datei.x - 6, datei.y), navy);
    shoot("headless-help-menu");
    // Esc closes it and gives the focus back.
    key(VK_ESCAPE);
    EXPECT_EQ(OpenMenuColumn(bar), -1);
    EXPECT_FALSE(IsWindowVisible(drop));
    EXPECT_EQ(GetFocus(), pane());
    EXPECT_EQ(backend_->screenPixel(dropRect.left + 3, dropRect.bottom - 3), 0xFFFFFFu)
        << "the pane painted where the drop-down was";
    // The title loses its highlight together with the drop-down.
    EXPECT_EQ(backend_->screenPixel(datei.x - 6, datei.y), 0xFFFFFFu);

    // Alt+? opens "?", Enter on its first usable item: "Info..." shows a box.
    std::string boxCaption;
    // The box waits for an answer inside key(), so its caption is noted and Enter pressed from
    // here.
    backend_->onIdle = [&] {
        HWND box = GetActiveWindow();
        if (box == CurrentHelpWindow() || !boxCaption.empty()) return;
        boxCaption = text(box);
        backend_->keyPress(VK_RETURN, '\r');
    };
    key('?', '?', ModAlt);
    EXPECT_EQ(OpenMenuColumn(bar), 3);
    // The letter picks the item directly; this call returns only after the box has been answered.
    key('I', 'i');
    backend_->onIdle = nullptr;
    EXPECT_EQ(boxCaption, "Info");
    EXPECT_EQ(OpenMenuColumn(bar), -1);
    ASSERT_TRUE(CurrentHelpWindow());

    // Grayed items do nothing; Right moves to the next menu; "Beenden" closes help.
    key('D', 'd', ModAlt);
    EXPECT_EQ(OpenMenuColumn(bar), 0);
    // The menu staying open is the sign that the grayed item was not carried out.
    key(VK_RETURN, '\r');  // on "Öffnen...", grayed
    EXPECT_EQ(OpenMenuColumn(bar), 0);
    key(VK_RIGHT);
    EXPECT_EQ(OpenMenuColumn(bar), 1);
    // Back to the first menu, since "Beenden" and its letter B belong to that one.
    key(VK_LEFT);
    key('B', 'b');
    EXPECT_EQ(CurrentHelpWindow(), 0);
}

TEST_F(HelpWindow, GrowsWithTheScreenResolution) {
    struct Size {
        int width, menu, line;
    };
    auto measure = [&](int dpi) {
        // A second backend replaces the fixture's, and backend_ must follow because the input and
        // screenshot helpers go through it. The larger screen leaves room for a window of double
        // size.
        backend_ = &headless::InstallHeadless(2048, 1536, 0);
        // Set before the window opens, so that its fonts and parts are laid out for this
        // resolution.
        backend_->dpi = dpi;
        open(30);
        RECT client, bar;
        GetClientRect(CurrentHelpWindow(), &client);
        GetWindowRect(item(HelpMenuBar), &bar);
        Size size{client.right, bar.bottom - bar.top, HelpPaneLayout(pane())->pieces[1].height};
        shoot(dpi == 96 ? "headless-help-96dpi" : "headless-help-192dpi");
        // The window belongs to the backend in use and must be gone before the next one is
        // installed.
        CloseHelpWindow();
        return size;
    };
    Size vga = measure(96), twice = measure(192);
    // Twice the resolution should give twice the size; the margins allow for rounding of fonts and
    // parts.
    EXPECT_NEAR(twice.width, 2 * vga.width, 12);
    EXPECT_NEAR(twice.menu, 2 * vga.menu, 2);
    EXPECT_NEAR(twice.line, 2 * vga.line, 2);
}

TEST_F(HelpWindow, OpensCascadedOverItsCallerAndStaysOnTheScreen) {
    // One cascade step is a caption plus a dialog frame, and it is applied both across and down.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME);
    struct Case {
        int16_t x, y;
        bool cascaded;  // else pushed back onto the screen
    } cases[] = {{200, 150, true}, {10, 10, true}, {900, 700, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EnsureDialogClasses();
        HWND caller = programWindow(c.x, c.y, 120, 60);
        HWND button = CreateWindow("BUTTON", "Hilfe", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, caller,
                                   (HMENU)109, 0, nullptr);
        ASSERT_TRUE(button);
        // Help is called from a child button, yet the offset below counts from the top-level
        // window's corner: at (200, 150) help opens at 200 + step, 150 + step.
        open(9000, button);
        RECT help;
        GetWindowRect(CurrentHelpWindow(), &help);
        if (c.cascaded) {
            EXPECT_EQ(help.left, c.x + step);
            EXPECT_EQ(help.top, c.y + step);
        } else {
            // From (900, 700) the window would run off the 1024 by 768 screen, so it is moved
            // until its right and bottom edges meet the screen's.
            EXPECT_EQ(help.right, 1024);
            EXPECT_EQ(help.bottom, 768);
        }
        EXPECT_GE(help.left, 0);
        EXPECT_GE(help.top, 0);
        EXPECT_EQ(TopLevelWindowsInZOrder().front(), CurrentHelpWindow());
        EXPECT_EQ(GetActiveWindow(), CurrentHelpWindow());
        // Closed on each round, so the next caller gets a newly placed window and not the one
        // already open.
        CloseHelpWindow();
        DestroyWindow(caller);
    }
}

}  // namespace
