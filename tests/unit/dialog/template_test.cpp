// Reading templates, and their dialog units turned into pixels.
#include "dialog_fixture.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/gdi/dc_internal.h"

namespace dialogtest {
namespace {

TEST(DialogTemplate, ReadsEveryFieldInOrder) {
    std::vector<uint8_t> bytes = MainTemplate();
    platform::DialogTemplate t;
    ASSERT_TRUE(platform::ParseDialogTemplate(bytes.data(), bytes.size(), &t));
    EXPECT_EQ(t.style, (DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(t.x, 20);
    EXPECT_EQ(t.cy, 90);
    EXPECT_EQ(t.caption, "Test");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.face, "MS Sans Serif");
    ASSERT_EQ(t.items.size(), 6u);
    EXPECT_EQ(t.items[1].className, "EDIT");
    EXPECT_EQ(t.items[1].id, NameEdit);
    EXPECT_EQ(t.items[1].x, 50);
    EXPECT_EQ(t.items[2].className, "BUTTON");
    EXPECT_EQ(t.items[2].text, "Kenn&wortschutz");
    EXPECT_EQ(t.items[5].style & BS_TYPEMASK, (DWORD)BS_PUSHBUTTON);
}

// The loop ends one byte short of the full size, so every proper prefix, the empty one included,
// has to fail. This also needs the last byte of MainTemplate to matter to the parser: padding
// added at its end would turn the longest prefix into a valid template.
TEST(DialogTemplate, TruncatedBytesAreRefusedAtEveryLength) {
    std::vector<uint8_t> bytes = MainTemplate();
    for (size_t n = 0; n < bytes.size(); ++n) {
        platform::DialogTemplate t;
        EXPECT_FALSE(platform::ParseDialogTemplate(bytes.data(), n, &t)) << n;
    }
}

// A horizontal dialog unit is a quarter of bx, a vertical one an eighth of by, and the division
// truncates. With bx 6 and by 13, a width of 200 gives 300 pixels and a bottom of 19 gives 247 / 8
// = 30.
TEST_F(DialogTest, DialogUnitsBecomePixelsOfTheDialogFont) {
    int16_t bx = 0, by = 0;
    platform::FontBaseUnits(platform::DialogFont(), &bx, &by);
    ASSERT_GT(bx, 0);
    RECT client{}, edit{}, mapped{50, 6, 130, 19};
    POINT origin{0, 0};
    // Measured while the dialog is open and kept in locals, so the checks can follow once run
    // returns.
    run(MainDialog, {[&] {
            GetClientRect(dialog(), &client);
            ClientToScreen(dialog(), &origin);
            edit = screenRect(item(NameEdit));
            MapDialogRect(dialog(), &mapped);
        }});
    EXPECT_EQ(client.right, 200 * bx / 4);
    EXPECT_EQ(client.bottom, 90 * by / 8);
    EXPECT_EQ(origin.x, 20 * bx / 4);
    EXPECT_EQ(origin.y, 20 * by / 8);
    EXPECT_EQ(edit.left - origin.x, 50 * bx / 4);
    EXPECT_EQ(edit.right - edit.left, 80 * bx / 4);
    EXPECT_EQ(mapped.left, 50 * bx / 4);
    EXPECT_EQ(mapped.bottom, 19 * by / 8);
}

// The owner is a popup without border or caption, so its client area starts at its window
// position, 100, 50. With bx 6 the dialog's client area must start at x = 100 + 30 = 130.
TEST_F(DialogTest, PopupTemplatePositionCountsFromTheOwnersClientArea) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance();
    wc.lpszClassName = "Holder";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "Holder", "", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, 0, 0,
                                instance(), nullptr);
    int16_t bx = 0, by = 0;
    platform::FontBaseUnits(platform::DialogFont(), &bx, &by);
    POINT origin{0, 0};
    run(MainDialog, {[&] { ClientToScreen(dialog(), &origin); }}, owner);
    EXPECT_EQ(origin.x, 100 + 20 * bx / 4);
    EXPECT_EQ(origin.y, 50 + 20 * by / 8);
}

}  // namespace
}  // namespace dialogtest
