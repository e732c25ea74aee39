// The configure dialog on a screen of twice the usual resolution: the base
// units double, so every size and place doubles (to the half pixel that the
// 96-dpi layout truncates away), and the font is drawn anew at its larger size.
#include <vector>

#include "platform/gdi/dc_internal.h"
#include "platform/user/window_internal.h"
#include "shell/configure_mode.h"
#include "tests/unit/settings/dialog_driver.h"

namespace settingstest {
namespace {

struct ControlPlace {
    int id;
    RECT rect;  // relative to the dialog's client origin
};

struct DialogLayout {
    RECT window{};
    RECT client{};
    std::vector<ControlPlace> controls;
    RECT unit{0, 0, 4, 8};  // four by eight dialog units: the base units
    int fontHeight = 0;
};

class ConfigureDialogResolution : public DialogDriver {
protected:
    ConfigureDialogResolution() {
        screenWidth = 1600;
        screenHeight = 1200;
        idleX = 1599;
        idleY = 1199;
    }

    DialogLayout openAt(int dpi) {
        backend->dpi = dpi;
        DialogLayout layout;
        drive({[&] {
                  HWND dialog = topDialog();
                  GetWindowRect(dialog, &layout.window);
                  GetClientRect(dialog, &layout.client);
                  POINT origin{0, 0};
                  ClientToScreen(dialog, &origin);
                  for (HWND control : platform::ChildrenOf(dialog)) {
                      RECT r;
                      GetWindowRect(control, &r);
                      layout.controls.push_back(
                          {GetDlgCtrlID(control),
                           RECT{(int16_t)(r.left - origin.x), (int16_t)(r.top - origin.y),
                                (int16_t)(r.right - origin.x), (int16_t)(r.bottom - origin.y)}});
                  }
                  MapDialogRect(dialog, &layout.unit);
                  TEXTMETRIC metrics{};
                  HDC dc = GetDC(dialog);
                  SelectObject(dc, platform::DialogFont());
                  GetTextMetrics(dc, &metrics);
                  ReleaseDC(dialog, dc);
                  layout.fontHeight = metrics.tmHeight;
                  clickOn(item(IDCANCEL));
              }},
              [] { return RunConfigureDialog(SaverInstance, 0); });
        return layout;
    }
};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Twice the 96-dpi pixels, or one more: at 96 dpi a place or size of an odd
// number of half pixels is truncated, at 192 it is whole.
::testing::AssertionResult Doubled(int at96, int at192) {
    if (at192 == 2 * at96 || at192 == 2 * at96 + 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << at192 << " at 192 dpi for " << at96 << " at 96";
}

TEST_F(ConfigureDialogResolution, At192DpiEverythingIsTwiceItsSizeAndPlace) {
    const DialogLayout vga = openAt(96);
    const DialogLayout large = openAt(192);
    ASSERT_FALSE(overran);
    ASSERT_GT(Width(vga.window), 300);

    EXPECT_EQ(large.unit.right, 2 * vga.unit.right);
    EXPECT_EQ(large.unit.bottom, 2 * vga.unit.bottom);
    EXPECT_TRUE(Doubled(Width(vga.window), Width(large.window)));
    EXPECT_TRUE(Doubled(Height(vga.window), Height(large.window)));
    EXPECT_TRUE(Doubled(vga.client.right, large.client.right));
    EXPECT_TRUE(Doubled(vga.client.bottom, large.client.bottom));
    ASSERT_EQ(large.controls.size(), vga.controls.size());
    ASSERT_EQ(vga.controls.size(), 13u);
    for (size_t i = 0; i < vga.controls.size(); ++i) {
        const ControlPlace& small = vga.controls[i];
        const ControlPlace& big = large.controls[i];
        EXPECT_EQ(big.id, small.id);
        EXPECT_TRUE(Doubled(small.rect.left, big.rect.left)) << "control " << small.id;
        EXPECT_TRUE(Doubled(small.rect.top, big.rect.top)) << "control " << small.id;
        EXPECT_TRUE(Doubled(Width(small.rect), Width(big.rect))) << "control " << small.id;
        EXPECT_TRUE(Doubled(Height(small.rect), Height(big.rect))) << "control " << small.id;
    }
    // The text is set in a font of the larger size, not the small one blown up,
    // and no larger than the layout made room for.
    EXPECT_GE(large.fontHeight, 2 * vga.fontHeight - 2);
    EXPECT_LE(large.fontHeight, 2 * vga.fontHeight);
}

TEST_F(ConfigureDialogResolution, DrawsItsTextAndBoxesAtTheLargerSize) {
    // The checkbox square beside "Kenn&wortschutz" is 13 pixels at 96 dpi and 26 at 192.
    for (int dpi : {96, 192}) {
        backend->dpi = dpi;
        int side = 0;
        drive({[&] {
                  HWND box = item(IDC_PROTECTION_CHECKBOX);
                  RECT r;
                  GetWindowRect(box, &r);
                  platform::PresentDamage();
                  // Down the box's left edge: the black frame runs as long as the box is tall.
                  for (int y = r.top; y < r.bottom; ++y)
                      side += backend->screenPixel(r.left, y) == 0x000000;
                  clickOn(item(IDCANCEL));
              }},
              [] { return RunConfigureDialog(SaverInstance, 0); });
        EXPECT_EQ(side, dpi == 96 ? 13 : 26) << dpi << " dpi";
    }
}

}  // namespace
}  // namespace settingstest
