/*
 * Records which drawing calls reach the trace sink, and compares an icon on the screen with its
 * image and mask. The sink turns each call into a line of text, so a test can compare the whole
 * trace, order included, with a list. Drawing by the program must be traced with its arguments as
 * given, while drawing in windows of a system class must reach the screen without leaving a trace.
 */
#include "gdi_fixture.h"
#include "platform/trace.h"
#include "platform/user/icon_image.h"
#include "platform/user/window_internal.h"

namespace gdi_test {
namespace {

struct Recorder : platform::TraceSink {
    std::vector<std::string> calls;
    void patBlt(int x, int y, int w, int h, DWORD rop) override {
        // The operation is written in decimal, so WHITENESS (0x00FF0062) reads 16711778 and
        // BLACKNESS (0x00000042) reads 66.
        calls.push_back("patBlt " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(rop));
    }
    void dib(const std::string& resource, int x, int y, int w, int h) override {
        calls.push_back("dib '" + resource + "' " + std::to_string(x) + " " + std::to_string(y) +
                        " " + std::to_string(w) + " " + std::to_string(h));
    }
    void sound(const std::string&, UINT) override {}
    void messageBox(UINT, const std::string&, const std::string&) override {}
};

class TraceTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        // Set only after the base class is done, so that drawing during its set-up is not
        // recorded.
        platform::SetTraceSink(&recorder);
    }
    void TearDown() override {
        // The sink is a plain pointer to a member of this fixture, so it is cleared before the
        // base class tears down and before the recorder goes away.
        platform::SetTraceSink(nullptr);
        GdiTest::TearDown();
    }
    Recorder recorder;
};

TEST_F(TraceTest, PatBltAndDibsOfTheProgramAreTracedAsCalled) {
    // The negative width must appear in the trace as -3, not as the rectangle it works out to.
    PatBlt(dc, 10, 20, -3, 2, WHITENESS);
    PatBlt(dc, 100, 200, 3, 3, BLACKNESS);  // off the screen: traced all the same
    // Room for the 40-byte header and two palette entries of 4 bytes each, matching biClrUsed.
    uint8_t header[48] = {};
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(header);
    h->biSize = 40;
    h->biWidth = 2;
    h->biHeight = 1;
    h->biPlanes = 1;
    h->biBitCount = 8;
    h->biClrUsed = 2;
    // The image row has two pixels of one byte each, and DIB rows are padded to a multiple of 4
    // bytes.
    uint8_t bits[4] = {0, 1, 0, 0};
    SetDIBitsToDevice(dc, -5, 7, 2, 1, 0, 0, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(header),
                      DIB_RGB_COLORS);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"patBlt 10 20 -3 2 16711778", "patBlt 100 200 3 3 66",
                                        "dib '' -5 7 2 1"}));
}

TEST_F(TraceTest, DrawingOfTheCoresOwnWindowsIsNotTraced) {
    WNDCLASS wc{};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "GdiTestSystemClass";
    ASSERT_NE(platform::RegisterSystemClass(&wc), 0);
    HWND control = CreateWindowEx(0, "GdiTestSystemClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                  show, 0, 0, nullptr);
    ASSERT_TRUE(platform::IsSystemClassWindow(control));
    HDC cdc = GetDC(control);
    PatBlt(cdc, 0, 0, 5, 5, WHITENESS);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(Count(0, 0, 5, 5, kWhite), 25) << "but it is drawn";
    ReleaseDC(control, cdc);
}

TEST_F(GdiTest, IconIsDrawnThroughItsMask) {
    HICON icon = LoadIcon(0, IDI_HAND);
    const platform::IconImage* image = platform::IconFromHandle(icon);
    ASSERT_NE(image, nullptr);
    int transparent = 0;
    for (bool t : image->transparent) transparent += t;
    // With only one kind of pixel, one branch of the comparison below would never run.
    ASSERT_GT(transparent, 0) << "the fixture must have both kinds of pixel";
    ASSERT_LT(transparent, 32 * 32);

    HBRUSH back = CreateSolidBrush(RGB(1, 2, 3));
    RECT all{0, 0, kScreenW, kScreenH};
    FillRect(dc, &all, back);
    EXPECT_TRUE(DrawIcon(dc, 20, 10, icon));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (20 + x >= kScreenW || 10 + y >= kScreenH) continue;
            // The arrays hold 32 pixels per row. Where the mask is transparent the background
            // 0x010203 must show through; elsewhere the icon's own colour counts, without its top
            // byte.
            uint32_t want =
                image->transparent[y * 32 + x] ? 0x010203u : image->pixels[y * 32 + x] & 0xFFFFFF;
            ASSERT_EQ(At(20 + x, 10 + y), want) << x << "," << y;
        }
    // A handle that belongs to no icon makes DrawIcon return FALSE.
    EXPECT_FALSE(DrawIcon(dc, 0, 0, 0x7FFF));
    DeleteObject(back);
}

}  // namespace
}  // namespace gdi_test
