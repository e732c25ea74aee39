// The configure dialog, configure mode around it, and CentreDialog.
#include "dialog_driver.h"
#include "platform/kernel/failure_injection.h"
#include "resources/resource_ids.h"
#include "settings/change_password.h"
#include "settings/configure_dialog.h"
#include "shell/configure_mode.h"

namespace settingstest {
namespace {

// Drives the configure dialog on the headless screen and checks what it shows, what it writes to
// control.ini, where focus goes and where it sits. A test hands over a list of steps. Each step
// runs only when the modal loop has emptied its queue, so a click made in one step shows its
// effect in the next. The expectations on the file and the return value follow once the dialog has
// closed. Handles of opened dialogs pile up in `dialogs`, so a test that opens the dialog again
// must clear that list first.
class ConfigureDialog : public DialogDriver {
protected:
    // The base goes first: registering the window class needs the SaverInstance that it loads.
    void SetUp() override {
        DialogDriver::SetUp();
        registerPlainWindows();
    }

    HWND makeWindow(int x, int y, int width, int height) {
        return plainWindow("Fenster", x, y, width, height);
    }
    // The argument 1 asks for the active window as owner. The result is 1 after OK and after
    // Cancel alike, and 0 if no dialog could be made.
    int16_t run(std::vector<std::function<void()>> steps) {
        return drive(std::move(steps), [] { return RunConfigureDialog(SaverInstance, 1); });
    }
    // The first dialog opened, so it still means the configure dialog while the change-password
    // dialog lies on top, where topDialog() would give the other one. The handle stays in the list
    // after the dialog has closed.
    HWND configure() const { return dialogs.empty() ? 0 : dialogs.front(); }
    bool checked(int id) const { return IsDlgButtonChecked(configure(), (int16_t)id) != 0; }
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(configure(), (int16_t)id)); }
    void click(int id) { clickOn(GetDlgItem(configure(), (int16_t)id)); }
    // The change-password dialog opened from 119, a new password typed twice.
    std::vector<std::function<void()>> setPasswordSteps(const std::string& typed) {
        // The first step clicks in the configure dialog; the other three look up their control in
        // topDialog(), by then the change-password dialog. `typed` is captured by value because
        // the steps run after this function has returned.
        return {
            [this] { click(IDC_SET_PASSWORD); }, [this, typed] { typeInto(IDC_NEW_EDIT, typed); },
            [this, typed] { typeInto(IDC_REPEAT_EDIT, typed); }, [this] { clickOn(item(IDOK)); }};
    }
    // Joins two step lists in order. Calls nest: one step, then the four of setPasswordSteps, then
    // one more make a run of six.
    std::vector<std::function<void()>> then(std::vector<std::function<void()>> first,
                                            std::vector<std::function<void()>> rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    }
};

struct OpeningCase {
    const char* file;  // null: no control.ini
    bool protection;
    bool sound;
};

// Any nonzero number switches a flag on, so 2 counts like 1, and a missing key counts as off. The
// last case puts the key into another section, where it must not be found.
const OpeningCase OpeningCases[] = {
    {nullptr, false, false},
    {"[ScreenSaver.Quorin]\nTonausgabe=1\n", false, true},
    {"[ScreenSaver.Quorin]\nPWProtected=1\n", true, false},
    {"[ScreenSaver.Quorin]\nPWProtected=2\nTonausgabe=0\n", true, false},
    {"[ScreenSaver]\nPWProtected=1\n", false, false},
};

TEST_F(ConfigureDialog, OpensWithTheFlagsOfTheFile) {
    for (const OpeningCase& c : OpeningCases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Otherwise the case without a file would read the one an earlier case left behind.
        std::filesystem::remove(iniPath());
        if (c.file) writeIni(c.file);
        dialogs.clear();
        EXPECT_EQ(run({[&] {
                      EXPECT_EQ(checked(IDC_PROTECTION_CHECKBOX), c.protection);
                      EXPECT_EQ(enabled(IDC_SET_PASSWORD), c.protection);
                      EXPECT_EQ(checked(IDC_SOUND_CHECKBOX), c.sound);
                      EXPECT_EQ(focusId(), IDOK);
                      // These two globals must hold the handles of the live controls, so they are
                      // compared while the dialog is still open.
                      EXPECT_EQ(SetPasswordButton, GetDlgItem(configure(), IDC_SET_PASSWORD));
                      EXPECT_EQ(ConfigOkButton, GetDlgItem(configure(), IDOK));
                      backend->keyPress(VK_ESCAPE, 0x1B);
                  }}),
                  1);
        EXPECT_FALSE(overran);
    }
}

TEST_F(ConfigureDialog, SetPasswordButtonFollowsTheProtectionBox) {
    writeIni("[ScreenSaver.Quorin]\nPWProtected=2\n");
    std::vector<bool> seen;
    // Adds a pair, box then button. Starting from checked, a click gives false, false; a second
    // click true, true; Alt+W false, false again.
    auto look = [&] {
        seen.push_back(checked(IDC_PROTECTION_CHECKBOX));
        seen.push_back(enabled(IDC_SET_PASSWORD));
    };
    run({[&] { click(IDC_PROTECTION_CHECKBOX); },
         [&] {
             look();  // a hand-written 2 switches off like a 1
             click(IDC_PROTECTION_CHECKBOX);
         },
         [&] {
             look();
             backend->keyPress('W', 'w', platform::ModAlt);  // the box's mnemonic
         },
         [&] {
             look();
             click(IDOK);
         }});
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_FALSE(overran);
    // The default 9 is neither 0 nor 1, so a key that was never written cannot pass for a cleared
    // flag.
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quorin", "PWProtected", 9, "control.ini"), 0u);
}

TEST_F(ConfigureDialog, OkWritesSoundThenProtectionAsZeroOrOne) {
    struct Case {
        const char* file;
        std::vector<int> clicks;
        const char* written;
    };
    // A new file gets its keys in writing order, sound first. Keys already there keep their
    // places, so the third case still has PWProtected on top, and OK without a click turns its 7
    // and 3 into 1 and 1.
    const Case cases[] = {
        {nullptr, {IDC_PROTECTION_CHECKBOX}, "[ScreenSaver.Quorin]\nTonausgabe=0\nPWProtected=1\n"},
        {nullptr, {IDC_SOUND_CHECKBOX}, "[ScreenSaver.Quorin]\nTonausgabe=1\nPWProtected=0\n"},
        {"[ScreenSaver.Quorin]\nPWProtected=7\nTonausgabe=3\n",
         {},
         "[ScreenSaver.Quorin]\nPWProtected=1\nTonausgabe=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        std::filesystem::remove(iniPath());
        if (c.file) writeIni(c.file);
        dialogs.clear();
        std::vector<std::function<void()>> steps;
        // `id` is copied into the step because the loop variable is gone by the time the dialog
        // runs.
        for (int id : c.clicks) steps.push_back([&, id] { click(id); });
        steps.push_back([&] { click(IDOK); });
        EXPECT_EQ(run(steps), 1);
        EXPECT_FALSE(overran);
        EXPECT_EQ(readIni(), c.written);
    }
}

TEST_F(ConfigureDialog, FailedWriteIsSaidAndTheDialogStaysOpen) {
    using Unwritable = ControlIniHome::Unwritable;
    for (Unwritable how :
         {Unwritable::FolderCannotBeMade, Unwritable::FifoInPlace, Unwritable::FolderInPlace}) {
        SCOPED_TRACE((int)how);
        // Clears what the previous case put in place: a FIFO left at the file's path would keep
        // the next case from making a folder there.
        std::filesystem::remove_all(std::filesystem::path(iniPath()).parent_path());
        ini.makeUnwritable(how);
        // Taken after the obstacle is set up, so the comparison at the end shows only what the
        // failed write changed, such as a stray temporary file.
        const std::string before = ini.snapshot();
        boxes.clear();
        dialogs.clear();
        run({[&] { click(IDC_PROTECTION_CHECKBOX); }, [&] { click(IDOK); },
             [&] {
                 // The driver has already answered the box with OK, so this step finds the
                 // configure dialog on top again with the user's choice intact.
                 ASSERT_EQ(boxes.size(), 1u);
                 EXPECT_EQ(boxes[0].caption, "Quorin GmbH");
                 EXPECT_EQ(boxes[0].style, (UINT)(MB_OK | MB_ICONSTOP));
                 EXPECT_EQ(boxes[0].text, SaverStrings.msgNotSaved);
                 EXPECT_TRUE(isOpen(configure()));
                 EXPECT_TRUE(checked(IDC_PROTECTION_CHECKBOX));
                 backend->keyPress(VK_ESCAPE, 0x1B);
             }});
        EXPECT_FALSE(overran);
        EXPECT_EQ(ini.snapshot(), before);
        // The first case points XDG_CONFIG_HOME below a regular file. Left so, the later cases
        // would fail for that reason and not for their own.
        ini.restoreHome();
    }
}

TEST_F(ConfigureDialog, CancelWritesNothing) {
    const std::string file = "[ScreenSaver.Quorin]\nPWProtected=1\n";
    writeIni(file);
    EXPECT_EQ(run({[&] { click(IDC_PROTECTION_CHECKBOX); }, [&] { click(IDC_SOUND_CHECKBOX); },
                   [&] { click(IDCANCEL); }}),
              1);
    EXPECT_EQ(readIni(), file);

    // Second round without a file: cancelling must not even create one.
    std::filesystem::remove(iniPath());
    dialogs.clear();
    run({[&] { click(IDC_PROTECTION_CHECKBOX); }, [&] { backend->keyPress(VK_ESCAPE, 0x1B); }});
    EXPECT_FALSE(iniExists());
    EXPECT_FALSE(overran);
}

TEST_F(ConfigureDialog, PasswordSetThenCancelKeepsThePasswordAndTheOldFlag) {
    writeIni("[ScreenSaver.Quorin]\nPWProtected=0\n");
    int focusAfter = 0;
    // The box has to be ticked first, since the Set Password button is disabled while the flag is
    // 0. The inner OK stores the password at once, while the flag waits for the outer OK, which
    // never comes here.
    run(then({[&] { click(IDC_PROTECTION_CHECKBOX); }}, then(setPasswordSteps("geheim"), {[&] {
                                                                 focusAfter = focusId();
                                                                 click(IDCANCEL);
                                                             }})));
    EXPECT_FALSE(overran);
    EXPECT_EQ(focusAfter, IDOK);
    EXPECT_EQ(storedPassword(), Scrambled("geheim"));
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quorin", "PWProtected", 9, "control.ini"), 0u);
}

TEST_F(ConfigureDialog, FocusGoesToOkAfterTheChangePasswordDialogEitherWay) {
    writeIni("[ScreenSaver.Quorin]\nPWProtected=1\n");
    int focusAfterCancel = 0;
    int focusAfterOk = 0;
    run(then({[&] { click(IDC_SET_PASSWORD); },
              [&] {
                  // The inner dialog must be a separate one, owned by the configure dialog.
                  EXPECT_NE(topDialog(), configure());
                  EXPECT_EQ(GetWindow(topDialog(), GW_OWNER), configure());
                  backend->keyPress(VK_ESCAPE, 0x1B);
              },
              [&] { focusAfterCancel = focusId(); }},
             then(setPasswordSteps("neu"), {[&] {
                      focusAfterOk = focusId();
                      click(IDOK);
                  }})));
    EXPECT_FALSE(overran);
    EXPECT_EQ(focusAfterCancel, IDOK);
    EXPECT_EQ(focusAfterOk, IDOK);
    EXPECT_EQ(storedPassword(), Scrambled("neu"));
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quorin", "PWProtected", 9, "control.ini"), 1u);
}

TEST_F(ConfigureDialog, SetPasswordDoesNothingWhenItsProcedureCannotBeMade) {
    writeIni("[ScreenSaver.Quorin]\nPWProtected=1\n");
    bool stillAlone = false;
    run({[&] {
             // Set inside the step, not before the run: the configure dialog needs a procedure
             // instance of its own and would otherwise use up the failure.
             platform::FailNextProcInstances(1);
             click(IDC_SET_PASSWORD);
         },
         [&] {
             // `dialogs` grows with each WM_INITDIALOG, so a size of 1 also rules out a dialog
             // that opened and closed again at once.
             stillAlone = topDialog() == configure() && dialogs.size() == 1;
             click(IDCANCEL);
         }});
    platform::ClearFailureInjection();
    EXPECT_TRUE(stillAlone);
    EXPECT_FALSE(overran);
}

TEST_F(ConfigureDialog, GreyDialogWithWhiteFields) {
    HWND window = makeWindow(0, 0, 50, 50);
    HDC dc = GetDC(window);
    struct Case {
        WORD type;
        COLORREF background;
        int brush;
    };
    // The list box is the odd one: a white brush, but the grey background colour behind its text.
    const Case cases[] = {
        {CTLCOLOR_EDIT, RGB(255, 255, 255), WHITE_BRUSH},
        {CTLCOLOR_LISTBOX, RGB(192, 192, 192), WHITE_BRUSH},
        {CTLCOLOR_MSGBOX, RGB(192, 192, 192), LTGRAY_BRUSH},
        {CTLCOLOR_BTN, RGB(192, 192, 192), LTGRAY_BRUSH},
        {CTLCOLOR_DLG, RGB(192, 192, 192), LTGRAY_BRUSH},
        {CTLCOLOR_SCROLLBAR, RGB(192, 192, 192), LTGRAY_BRUSH},
        {CTLCOLOR_STATIC, RGB(192, 192, 192), LTGRAY_BRUSH},
    };
    for (const Case& c : cases) {
        // A colour no case expects, so a handler that leaves the background alone is noticed, and
        // so is a value left over from the case before.
        SetBkColor(dc, RGB(1, 2, 3));
        // The procedure is called directly, without a dialog. For WM_CTLCOLOR its return value is
        // the brush itself, not a yes or no.
        const BOOL brush =
            SCREENSAVERCONFIGUREDIALOG(0, WM_CTLCOLOR, dc, MAKELPARAM(window, c.type));
        EXPECT_EQ((HBRUSH)brush, (HBRUSH)GetStockObject(c.brush)) << "type " << c.type;
        EXPECT_EQ(GetBkColor(dc), c.background) << "type " << c.type;
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);

    // On the screen: the dialog's face between its controls is light grey.
    uint32_t face = 0;
    run({[&] {
        RECT client;
        GetClientRect(configure(), &client);
        // Three pixels in from the client area's bottom right corner, where no control lies;
        // screenPixel wants screen coordinates.
        POINT corner{(int16_t)(client.right - 3), (int16_t)(client.bottom - 3)};
        ClientToScreen(configure(), &corner);
        face = backend->screenPixel(corner.x, corner.y);
        click(IDCANCEL);
    }});
    EXPECT_EQ(face, 0xC0C0C0u);
}

TEST_F(ConfigureDialog, OwnerIsTheActiveWindowOnlyWhenAsked) {
    HWND active = makeWindow(10, 10, 100, 100);
    SetActiveWindow(active);
    // SetUp leaves 0 here, so only a nonzero start shows that the run resets it.
    SaverWindow = 1234;
    HWND owner = 1;
    drive({[&] {
              owner = GetWindow(topDialog(), GW_OWNER);
              click(IDCANCEL);
          }},
          [] { return RunConfigureDialog(SaverInstance, 1); });
    EXPECT_EQ(owner, active);
    EXPECT_EQ(SaverWindow, 0);

    // Made active again so that the missing owner below comes from the argument 0 and not from the
    // lack of an active window.
    SetActiveWindow(active);
    owner = 1;
    dialogs.clear();
    EXPECT_EQ(drive({[&] {
                        owner = GetWindow(topDialog(), GW_OWNER);
                        click(IDOK);
                    }},
                    [] { return RunConfigureDialog(SaverInstance, 0); }),
              1);
    EXPECT_EQ(owner, 0);
    EXPECT_FALSE(overran);
}

TEST_F(ConfigureDialog, NoProcedureInstanceNoDialog) {
    platform::FailNextProcInstances(1);
    // With no steps given, a dialog that did open would be ended by the driver with -2, and the 0
    // would not match.
    EXPECT_EQ(run({}), 0);
    platform::ClearFailureInjection();
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(ConfigureDialog, CentreDialogPutsTheMiddleOnTheScreensMiddle) {
    struct Case {
        int width, height;
        int left, top;  // on the 640 x 480 screen
    };
    // The middle is 320, 240. For 100 x 50 that gives 320 - 50 = 270 and 240 - 25 = 215. For 701 x
    // 601 it gives 320 - 350 = -30 and 240 - 300 = -60: the position is not held at the screen's
    // edge.
    const Case cases[] = {
        {100, 50, 270, 215},
        {101, 51, 270, 215},  // the halves truncate
        {640, 480, 0, 0},
        {701, 601, -30, -60},  // larger than the screen
    };
    for (const Case& c : cases) {
        HWND window = makeWindow(5, 7, c.width, c.height);
        CentreDialog(window);
        RECT r;
        GetWindowRect(window, &r);
        EXPECT_EQ(r.left, c.left) << c.width << " x " << c.height;
        EXPECT_EQ(r.top, c.top) << c.width << " x " << c.height;
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        DestroyWindow(window);
    }
}

TEST_F(ConfigureDialog, OpensCentred) {
    RECT r{};
    run({[&] {
        GetWindowRect(configure(), &r);
        click(IDCANCEL);
    }});
    // The same sum as for CentreDialog, taken from the size the dialog really has, since that
    // depends on its base units.
    EXPECT_EQ(r.left, 320 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, 240 - (r.bottom - r.top) / 2);
    EXPECT_GT(r.right - r.left, 300);
}

// On a screen of two monitors the dialog opens in the middle of the one
// that holds the pointer: the desktop's client area is that monitor.
class ConfigureOnMonitors : public ConfigureDialog,
                            public ::testing::WithParamInterface<testsupport::PointerPlace> {
protected:
    // Done in the constructor because SetUp builds the screen from these values. The driver's idle
    // mouse moves go to the same point, so the pointer stays on its monitor during the run.
    ConfigureOnMonitors() { onTwoMonitors(GetParam().pointer); }
};

TEST_P(ConfigureOnMonitors, OpensOnThePointersMonitor) {
    RECT r{};
    run({[&] {
        GetWindowRect(configure(), &r);
        click(IDCANCEL);
    }});
    EXPECT_TRUE(testsupport::CentredOn(r, GetParam().monitor));
}

// Runs the test once for each place in PointerPlaces.
INSTANTIATE_TEST_SUITE_P(Settings, ConfigureOnMonitors,
                         ::testing::ValuesIn(testsupport::PointerPlaces), testsupport::PlaceName);

}  // namespace
}  // namespace settingstest
