// What the dialogs look like: control colours asked of the dialog procedure,
// and a few probe pixels of the Windows 3.1 look.
#include <map>
#include <set>

#include "dialog_fixture.h"

namespace dialogtest {
namespace {

// Runs the fixture's dialogs and checks how they are painted, in two ways: by recording the
// WM_CTLCOLOR requests that reach the scripted procedure, and by reading single pixels while a
// dialog is up. Probes run inside the steps given to run(), since the windows exist only then;
// they store what they read in locals, which are compared after the dialog has ended. Colours are
// written 0xRRGGBB, and probe points are in screen coordinates.
constexpr uint32_t Black = 0x000000, White = 0xFFFFFF, Grey = 0xC0C0C0, DarkGrey = 0x808080,
                   Navy = 0x000080;

TEST_F(DialogTest, EachControlAsksForItsColoursWithItsType) {
    // Sets rather than counts: repainting may ask several times, but a control that ever asked
    // with a second type would fail the comparison.
    std::map<int, std::set<int>> typesById;
    script.onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> BOOL {
        if (message != WM_CTLCOLOR) return FALSE;
        // WM_CTLCOLOR packs the asking window into the low word of lParam and the CTLCOLOR type
        // into the high word. The dialog's own request is filed under id 0.
        HWND from = (HWND)LOWORD(lParam);
        int id = from == dialog ? 0 : GetDlgCtrlID(from);
        typesById[id].insert(HIWORD(lParam));
        return FALSE;
    };
    run(MainDialog, {[&] { InvalidateRect(dialog(), nullptr, TRUE); }});
    EXPECT_EQ(typesById[0], std::set<int>{CTLCOLOR_DLG});
    EXPECT_EQ(typesById[NameLabel], std::set<int>{CTLCOLOR_STATIC});
    EXPECT_EQ(typesById[NameEdit], std::set<int>{CTLCOLOR_EDIT});
    EXPECT_EQ(typesById[ProtectBox], std::set<int>{CTLCOLOR_BTN});
    EXPECT_EQ(typesById[IDOK], std::set<int>{CTLCOLOR_BTN});
}

// A corner of the client area no control covers.
POINT EmptyClientPoint(HWND dialog) {
    POINT p{2, 2};
    ClientToScreen(dialog, &p);
    return p;
}

TEST_F(DialogTest, BrushAndBackgroundColourFromTheProcedurePaint) {
    // The brush is handed out on every repaint, so it has to live until run() has returned; it is
    // deleted only then.
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    script.onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message != WM_CTLCOLOR) return FALSE;
        SetBkColor((HDC)wParam, RGB(0, 128, 0));
        WORD type = HIWORD(lParam);
        // The brush handle itself is the BOOL answer. Edits and labels get FALSE, and so the
        // default brush, even though the background colour was set for them too.
        return (type == CTLCOLOR_DLG || type == CTLCOLOR_BTN) ? (BOOL)green : FALSE;
    };
    uint32_t background = 0, checkBoxArea = 0, editArea = 0;
    run(MainDialog, {[&] {
            POINT p = EmptyClientPoint(dialog());
            background = pixel(p.x, p.y);
            RECT box = screenRect(item(ProtectBox));
            // Near the top right corner, away from the check box's square at the left, so the area
            // behind the control is read.
            checkBoxArea = pixel(box.right - 2, box.top + 1);
            RECT edit = screenRect(item(NameEdit));
            editArea = pixel(edit.right - 3, edit.top + 3);
        }});
    DeleteObject(green);
    EXPECT_EQ(background, 0x008000u);
    EXPECT_EQ(checkBoxArea, 0x008000u);
    EXPECT_EQ(editArea, White);  // an edit left to the default stays white
}

TEST_F(DialogTest, DefaultsAreWhiteWindowsAndGreyButtons) {
    uint32_t background = 0, buttonFace = 0;
    run(MainDialog, {[&] {
            POINT p = EmptyClientPoint(dialog());
            background = pixel(p.x, p.y);
            // Cancel is probed because it is not the default button at the start. Four pixels
            // down, the point lies below the frame and the highlight, on the plain face.
            RECT ok = screenRect(item(IDCANCEL));
            buttonFace = pixel((ok.left + ok.right) / 2, ok.top + 4);
        }});
    EXPECT_EQ(background, White);
    EXPECT_EQ(buttonFace, Grey);
}

TEST_F(DialogTest, ActiveCaptionIsDarkBlueAndInactiveWhite) {
    uint32_t activeCaption = 0, inactiveCaption = 0;
    auto captionProbe = [&](HWND window) {
        RECT r = screenRect(window);
        // Right of the system-menu box, left of the centred title.
        return pixel(r.left + 30, r.top + 6);
    };
    // DialogBox returns only when the inner dialog ends, so the second step below runs inside this
    // call, while the outer dialog is still open but inactive.
    script.onCommand = [&](HWND dialog, int id, int) {
        if (id != SetButton) return false;
        DialogBox(instance(), MAKEINTRESOURCE(InnerDialog), dialog, ScriptedDialogProc);
        return true;
    };
    // Kept so that the second step still probes the outer caption once the inner dialog is active.
    HWND outer = 0;
    run(MainDialog, {[&] {
                         outer = dialog();
                         activeCaption = captionProbe(outer);
                         backend->keyPress('K', 'k', platform::ModAlt);
                     },
                     [&] {
                         inactiveCaption = captionProbe(outer);
                         backend->keyPress(VK_RETURN, '\r');
                     }});
    EXPECT_EQ(activeCaption, Navy);
    EXPECT_EQ(inactiveCaption, White);
}

TEST_F(DialogTest, DefaultButtonHasTheHeavyFrameWhichFollowsTheFocus) {
    // One pixel in from the left edge, at mid-height: black where the frame is two pixels thick,
    // white where a thin frame leaves the button's highlight there.
    auto secondRing = [&](int id) {
        RECT r = screenRect(item(id));
        return pixel(r.left + 1, (r.top + r.bottom) / 2);
    };
    auto corner = [&](int id) {
        RECT r = screenRect(item(id));
        return pixel(r.left, r.top);
    };
    uint32_t okAtStart = 0, cancelAtStart = 0, okCorner = 0, okWithCancelFocused = 0,
             cancelFocused = 0, okBackOnEdit = 0;
    run(MainDialog, {[&] {
                         okAtStart = secondRing(IDOK);
                         cancelAtStart = secondRing(IDCANCEL);
                         okCorner = corner(IDOK);
                         // A nonzero lParam tells WM_NEXTDLGCTL that wParam is the control to
                         // focus. The probes wait for the next step, after the change has been
                         // handled.
                         SendMessage(dialog(), WM_NEXTDLGCTL, item(IDCANCEL), 1);
                     },
                     [&] {
                         okWithCancelFocused = secondRing(IDOK);
                         cancelFocused = secondRing(IDCANCEL);
                         // An edit cannot be the default button, so the heavy frame has to go back
                         // to OK.
                         SendMessage(dialog(), WM_NEXTDLGCTL, item(NameEdit), 1);
                     },
                     [&] { okBackOnEdit = secondRing(IDOK); }});
    EXPECT_EQ(okAtStart, Black);
    EXPECT_EQ(cancelAtStart, White);  // its highlight
    EXPECT_NE(okCorner, Black);       // the rounded-off corner
    EXPECT_EQ(okWithCancelFocused, White);
    EXPECT_EQ(cancelFocused, Black);
    EXPECT_EQ(okBackOnEdit, Black);
}

TEST_F(DialogTest, CheckBoxShowsAnXWhenChecked) {
    auto centre = [&] {
        // The middle of the 13-pixel box, centred on the control's height.
        RECT r = screenRect(item(ProtectBox));
        // For a control 20 pixels high the box starts (20 - 13) / 2 = 3 down, and its middle is at
        // 3 + 6 = 9. The strokes of the X cross there.
        return pixel(r.left + 6, r.top + (r.bottom - r.top - 13) / 2 + 6);
    };
    uint32_t unchecked = 0, checked = 0;
    run(MainDialog, {[&] {
            unchecked = centre();
            CheckDlgButton(dialog(), ProtectBox, 1);
            checked = centre();
        }});
    EXPECT_EQ(unchecked, White);
    EXPECT_EQ(checked, Black);
}

TEST_F(DialogTest, DisabledLabelIsGreyed) {
    // Compares only the low (blue) byte, which is enough to rank greys: Black 0, DarkGrey 0x80,
    // White 0xFF. An area with nothing darker gives White.
    auto darkest = [&](int id) {
        RECT r = screenRect(item(id));
        uint32_t best = White;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t p = pixel(x, y);
                if ((p & 0xFF) < (best & 0xFF)) best = p;
            }
        return best;
    };
    uint32_t enabled = White, disabled = White;
    run(MainDialog, {[&] {
            enabled = darkest(NameLabel);
            EnableWindow(item(NameLabel), FALSE);
            // DarkGrey as the darkest value also proves that no black pixel of the enabled text is
            // left behind.
            disabled = darkest(NameLabel);
        }});
    EXPECT_EQ(enabled, Black);
    EXPECT_EQ(disabled, DarkGrey);
}

}  // namespace
}  // namespace dialogtest
