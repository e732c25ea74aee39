// Message boxes: icon, text, buttons and answers, modality, the trace sink.
#include "dialog_fixture.h"
#include "platform/trace.h"
#include "platform/user/window_internal.h"
#include "tests/support/two_monitors.h"

namespace dialogtest {
namespace {

// Shows message boxes and records what is on screen while they are up, then checks the record
// together with the answer MessageBox returned. MessageBox blocks until the box is closed, so a
// Stepper has to be set up beforehand: its step runs inside the box's loop, looks at the active
// window and presses the key that closes it. Other tests put a trace sink in front of the box, or
// place it on a screen of two monitors.
struct SeenBox {
    HWND box = 0;
    std::vector<std::string> texts;  // of the box's controls, in order
    // Stays 0 if none of the controls holds an icon.
    HICON icon = 0;
    RECT rect{};
    // Stays empty unless a control's text equals the message text exactly.
    RECT textRect{};
};

class MessageBoxTest : public DialogTest {
protected:
    // Runs MessageBox; at its first idle turn records the box and presses `key`.
    int16_t show(HWND owner, const char* text, UINT style, uint16_t key, SeenBox* seen) {
        // Created before the call and alive until it returns; without its key press the box would
        // never close.
        Stepper stepper(instance(), {[&] {
                            seen->box = GetActiveWindow();
                            seen->rect = screenRect(seen->box);
                            for (HWND child : platform::ChildrenOf(seen->box)) {
                                char buffer[1024];
                                GetWindowText(child, buffer, sizeof buffer);
                                seen->texts.push_back(buffer);
                                // Sent to every control without asking for its class; 0 counts as
                                // no icon, so only the icon control is recorded.
                                if (HICON icon = (HICON)SendMessage(child, STM_GETICON, 0, 0))
                                    seen->icon = icon;
                                if (std::string(buffer) == text) seen->textRect = screenRect(child);
                            }
                            // Any key other than Enter is sent with the Esc character, so callers
                            // should pass only VK_RETURN or VK_ESCAPE.
                            backend->keyPress(key, key == VK_RETURN ? '\r' : 0x1B);
                        }},
                        nullptr);
        return MessageBox(owner, text, "Warnung", style);
    }
};

// The buttons are listed as labelled on screen, in the order of the box's controls.
struct AnswerCase {
    const char* name;
    UINT style;
    uint16_t key;
    int16_t expected;
    std::vector<std::string> buttons;
};

class MessageBoxAnswers : public MessageBoxTest,
                          public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswers, EnterAndEscapeGiveTheButtonsAnswer) {
    const AnswerCase& c = GetParam();
    SeenBox seen;
    EXPECT_EQ(show(0, "Text", c.style, c.key, &seen), c.expected);
    // None of these styles has an icon, so the message text comes first and the buttons follow
    // directly.
    std::vector<std::string> expected{"Text"};
    expected.insert(expected.end(), c.buttons.begin(), c.buttons.end());
    EXPECT_EQ(seen.texts, expected);
    EXPECT_FALSE(IsWindow(seen.box));
}

// Esc in a box with only OK answers IDOK, as there is no Cancel to choose; with both buttons it
// answers IDCANCEL.
INSTANTIATE_TEST_SUITE_P(
    Dialog, MessageBoxAnswers,
    ::testing::Values(
        AnswerCase{"OkByEnter", MB_OK, VK_RETURN, IDOK, {"OK"}},
        AnswerCase{"OkByEscape", MB_OK, VK_ESCAPE, IDOK, {"OK"}},
        AnswerCase{"OkCancelByEnter", MB_OKCANCEL, VK_RETURN, IDOK, {"OK", "Abbrechen"}},
        AnswerCase{"OkCancelByEscape", MB_OKCANCEL, VK_ESCAPE, IDCANCEL, {"OK", "Abbrechen"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MessageBoxTest, IconsComeFromTheSystemIcons) {
    struct Case {
        UINT style;
        HICON expected;
    } cases[] = {{MB_ICONSTOP, LoadIcon(0, IDI_HAND)},
                 {MB_ICONEXCLAMATION, LoadIcon(0, IDI_EXCLAMATION)},
                 {MB_OK, 0}};
    for (const Case& c : cases) {
        // A fresh record for each pass, since show() appends to texts and leaves icon alone when
        // there is none.
        SeenBox seen;
        show(0, "Text", c.style, VK_RETURN, &seen);
        EXPECT_EQ(seen.icon, c.expected) << "style " << c.style;
        if (c.expected) {
            EXPECT_EQ(seen.texts.size(), 3u);  // icon, text, OK
            // The text has to start beyond the width of the 32-pixel icon at its left.
            EXPECT_GT(seen.textRect.left - seen.rect.left, 32);
        }
    }
}

TEST_F(MessageBoxTest, BoxIsSizedToItsTextAndWrapsLongLines) {
    SeenBox one, two, longText;
    show(0, "Eine Zeile", MB_OK, VK_RETURN, &one);
    show(0, "Eine Zeile\nZwei Zeilen", MB_OK, VK_RETURN, &two);
    std::string many;
    // 60 times five characters gives 300, far too wide for one line but well within the 1024-byte
    // buffer in show().
    for (int i = 0; i < 60; ++i) many += "Wort ";
    show(0, many.c_str(), MB_OK, VK_RETURN, &longText);
    int oneHeight = one.textRect.bottom - one.textRect.top;
    EXPECT_GE(two.textRect.bottom - two.textRect.top, 2 * oneHeight);
    // Two thirds of the 640-pixel screen is 426, and 20 more are allowed for the frame, so at most
    // 446. Text that was not wrapped would exceed this.
    EXPECT_LE(longText.rect.right - longText.rect.left, 640 * 2 / 3 + 20);
    EXPECT_GE(longText.textRect.bottom - longText.textRect.top, 3 * oneHeight);
    // Centred on the screen.
    EXPECT_NEAR((one.rect.left + one.rect.right) / 2, 320, 1);
    EXPECT_NEAR((one.rect.top + one.rect.bottom) / 2, 240, 1);
}

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(MessageBoxTest, TaskModalDisablesTheProgramsWindowsAndOwnerlessBoxIsTopmost) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = instance();
    wc.lpszClassName = "Cover";
    RegisterClass(&wc);
    // A topmost window over the whole screen: an ownerless box that was not topmost itself would
    // open hidden behind it.
    HWND cover = CreateWindowEx(WS_EX_TOPMOST, "Cover", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                0, 0, instance(), nullptr);
    BOOL enabledDuring = TRUE;
    HWND topmost = 0;
    SeenBox seen;
    // Not show(), because the cover's state and the window order have to be read while the box is
    // open.
    Stepper stepper(instance(), {[&] {
                        enabledDuring = IsWindowEnabled(cover);
                        // The list starts with the uppermost window, which must be the box and not
                        // the cover.
                        topmost = platform::TopLevelWindowsInZOrder().front();
                        seen.box = GetActiveWindow();
                        backend->keyPress(VK_RETURN, '\r');
                    }},
                    nullptr);
    int16_t result =
        MessageBox(0, "Zu wenig Speicher", "Warnung", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(cover));
    EXPECT_EQ(topmost, seen.box);
}

// Records each box it is told about, whether or not it goes on to answer it. The drawing and sound
// calls are ignored.
class AnsweringSink : public platform::TraceSink {
public:
    void patBlt(int, int, int, int, DWORD) override {}
    void dib(const std::string&, int, int, int, int) override {}
    void sound(const std::string&, UINT) override {}
    void messageBox(UINT style, const std::string& caption, const std::string& text) override {
        seen.push_back({style, caption + "|" + text});
    }
    // An answer of 0 means "not answered": result is left untouched and the box is shown as usual.
    bool answerMessageBox(int16_t& result) override {
        if (!answer) return false;
        result = answer;
        return true;
    }
    std::vector<std::pair<UINT, std::string>> seen;
    int16_t answer = 0;
};

TEST_F(MessageBoxTest, TraceSinkSeesTheBoxAndMayAnswerIt) {
    AnsweringSink sink;
    sink.answer = IDCANCEL;
    platform::SetTraceSink(&sink);
    // No Stepper exists here, so the call can return only because the sink answers in place of the
    // user.
    int16_t answered = MessageBox(0, "Text", "Titel", MB_OKCANCEL | MB_ICONSTOP);
    // Counted after the call has returned: the answered box must have left no window behind.
    int windowsDuring = (int)platform::TopLevelWindowsInZOrder().size();
    sink.answer = 0;
    SeenBox seen;
    int16_t shown = show(0, "Zweiter", MB_OK, VK_RETURN, &seen);
    // The sink is a local, so it is taken out before the test ends and its address becomes
    // invalid.
    platform::SetTraceSink(nullptr);
    EXPECT_EQ(answered, IDCANCEL);
    EXPECT_EQ(windowsDuring, 0);
    EXPECT_EQ(shown, IDOK);
    ASSERT_EQ(sink.seen.size(), 2u);
    EXPECT_EQ(sink.seen[0],
              (std::pair<UINT, std::string>{MB_OKCANCEL | MB_ICONSTOP, "Titel|Text"}));
    EXPECT_EQ(sink.seen[1].second, "Warnung|Zweiter");
}

// On a screen of two monitors a box stays on one of them.
class MessageBoxOnMonitors : public MessageBoxTest,
                             public ::testing::WithParamInterface<testsupport::PointerPlace> {
protected:
    // The base set-up runs first, then its screen is replaced by one spanning both monitors. The
    // pointer is placed before any box opens, as its position decides where some of them go.
    void SetUp() override {
        MessageBoxTest::SetUp();
        backend = &platform::headless::InstallHeadless(testsupport::TwoMonitorsWidth,
                                                       testsupport::TwoMonitorsHeight, 1000);
        backend->monitorAreas = testsupport::TwoMonitors();
        backend->setCursorPos(GetParam().pointer.x, GetParam().pointer.y);
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = instance();
        wc.lpszClassName = "Plain";
        RegisterClass(&wc);
    }
    // Takes int for the callers' sake and narrows to the 16-bit coordinates of CreateWindowEx, so
    // values have to fit into int16_t.
    HWND window(int x, int y, int width, int height) {
        return CreateWindowEx(0, "Plain", "", WS_POPUP | WS_VISIBLE, (int16_t)x, (int16_t)y,
                              (int16_t)width, (int16_t)height, 0, 0, instance(), nullptr);
    }
};

TEST_P(MessageBoxOnMonitors, AloneOrOverTheWholeScreenGoesOnThePointersMonitor) {
    SeenBox alone, overShow;
    show(0, "Zu wenig Speicher", MB_OK | MB_ICONEXCLAMATION, VK_RETURN, &alone);
    EXPECT_TRUE(testsupport::CentredOn(alone.rect, GetParam().monitor));
    // Covers both monitors, so it belongs to neither; the box over it has to follow the pointer,
    // just like the one without an owner.
    const HWND saverLike =
        window(0, 0, testsupport::TwoMonitorsWidth, testsupport::TwoMonitorsHeight);
    show(saverLike, "Zu wenig Speicher", MB_OK | MB_ICONEXCLAMATION, VK_RETURN, &overShow);
    EXPECT_TRUE(testsupport::CentredOn(overShow.rect, GetParam().monitor));
}

// Over an owner near the seam the box keeps to the owner's monitor, wherever
// the pointer is.
TEST_P(MessageBoxOnMonitors, OverAnOwnerKeepsToTheOwnersMonitor) {
    // The owner's middle is at x 1330, y 325. The box keeps that height, but centring it sideways
    // as well would carry it over the seam, so its left edge must stop at the monitor's edge.
    const HWND owner = window(1280, 300, 100, 50);
    SeenBox seen;
    // The text is split after \xFC because a hex escape takes in every hex digit that follows:
    // "be" would otherwise become part of the character code.
    show(owner,
         "Die Kennw\xF6rter stimmen nicht \xFC"
         "berein.",
         MB_OK | MB_ICONSTOP, VK_RETURN, &seen);
    EXPECT_EQ(seen.rect.left, testsupport::RightMonitor.left);
    EXPECT_LE(seen.rect.right, testsupport::RightMonitor.right);
    EXPECT_NEAR((seen.rect.top + seen.rect.bottom) / 2, 325, 1);
}

// Each test runs once for every pointer place, which shows where the pointer matters and where the
// owner overrides it.
INSTANTIATE_TEST_SUITE_P(Dialog, MessageBoxOnMonitors,
                         ::testing::ValuesIn(testsupport::PointerPlaces), testsupport::PlaceName);

}  // namespace
}  // namespace dialogtest
