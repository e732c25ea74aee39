// Fills of a few pixels are written late (so that the show's scattered stars
// are stored in one run). Nothing may tell: whatever reads or
// writes pixels after them, and every call into the backend, finds them
// written, in the order they were made.
#include <functional>
#include <memory>

#include "gdi_fixture.h"
#include "platform/pixel_tiles.h"
#include "platform/gdi/pending_fills.h"
#include "platform/headless/forwarding_backend.h"
#include "platform/user/window_internal.h"

namespace gdi_test {
namespace {

using platform::NativeId;

constexpr uint32_t kRed = 0xFF0000;

struct Sequence {
    const char* what;
    std::function<void(HDC)> draw;
    uint32_t expected;  // at (10, 10) afterwards
};

class SmallFills : public GdiTest {};

TEST_F(SmallFills, KeepTheirOrderWithEveryOtherDrawing) {
    // In each sequence the last drawing decides the pixel at (10, 10). If a waiting fill were
    // written too late, that pixel would end up white, which no case expects.
    const Sequence sequences[] = {
        {"a star, then a large fill over it",
         [](HDC target) {
             PatBlt(target, 10, 10, 2, 2, WHITENESS);
             PatBlt(target, 0, 0, 30, 30, BLACKNESS);
         },
         kBlack},
        {"a large fill, then a star on it",
         [](HDC target) {
             PatBlt(target, 0, 0, 30, 30, WHITENESS);
             PatBlt(target, 10, 10, 2, 2, BLACKNESS);
         },
         kBlack},
        {"a star, then another over it",
         [](HDC target) {
             PatBlt(target, 10, 10, 3, 3, WHITENESS);
             PatBlt(target, 10, 10, 1, 1, BLACKNESS);
         },
         kBlack},
        {"a star, then inverted with what is around it",
         [](HDC target) {
             PatBlt(target, 10, 10, 1, 1, WHITENESS);
             // DSTINVERT reads what it changes. The star must already be in the buffer for white
             // to turn black; otherwise black would turn white.
             PatBlt(target, 0, 0, 30, 30, DSTINVERT);
         },
         kBlack},
        {"a star, then a pixel set on it",
         [](HDC target) {
             PatBlt(target, 10, 10, 1, 1, WHITENESS);
             SetPixel(target, 10, 10, RGB(255, 0, 0));
         },
         kRed},
        {"more stars than wait at once, the first one last covered",
         [](HDC target) {
             PatBlt(target, 10, 10, 1, 1, WHITENESS);
             // Puts more one-pixel fills in line than can wait together, so some must be written
             // on the way. They stay on row 30 in columns 20..59 and never touch (10, 10).
             for (int i = 0; i < 2 * platform::kWaitingFillRows + 3; ++i)
                 PatBlt(target, (int16_t)(20 + i % 40), 30, 1, 1, WHITENESS);
             PatBlt(target, 10, 10, 1, 1, BLACKNESS);
         },
         kBlack},
    };
    for (const Sequence& s : sequences) {
        Clear(kBlack);
        PatBlt(dc, 0, 0, 30, 30, WHITENESS);  // not the blank buffer the black fills skip
        PatBlt(dc, 0, 0, 30, 30, BLACKNESS);
        s.draw(dc);
        EXPECT_EQ(At(10, 10), s.expected) << s.what;
    }
}

TEST_F(SmallFills, AreReadBack) {
    // No other drawing comes between the fill and GetPixel, so the read itself has to find the
    // fill written.
    PatBlt(dc, 10, 10, 1, 1, WHITENESS);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
}

// Looks at one pixel of the buffer, as it is in memory, whenever the core
// calls the backend to present, move or free it.
class PixelWatch final : public platform::headless::ForwardingBackend {
public:
    PixelWatch() : ForwardingBackend(kScreenW, kScreenH) {}
    // One entry per watched call, in call order, with the pixel found in memory at that moment.
    std::vector<std::pair<const char*, uint32_t>> seen;

    // The overrides look before they forward: the fill must be in the buffer by the time the
    // backend is called, and after a destroy the buffer may no longer exist.
    void present(NativeId w, const platform::IntRect* r, int n) override {
        look("present", w);
        ForwardingBackend::present(w, r, n);
    }
    void moveWindow(NativeId w, const platform::IntRect& b) override {
        look("move", w);
        ForwardingBackend::moveWindow(w, b);
    }
    void destroyWindow(NativeId w) override {
        look("destroy", w);
        ForwardingBackend::destroyWindow(w);
    }

private:
    void look(const char* call, NativeId w) {
        platform::PixelBuffer b = inner.pixels(w);
        // A window may have no pixels or be too small to contain (10, 10), and then nothing is
        // recorded. The mask drops the top byte, which is not part of the colour.
        if (platform::HasPixels(b) && b.width > 10 && b.height > 10)
            seen.emplace_back(call, platform::PixelAt(b, 10, 10) & 0xFFFFFF);
    }
};

TEST(SmallFillsAndTheBackend, AreWrittenBeforeTheBufferIsPresentedMovedOrFreed) {
    auto backend = std::make_unique<PixelWatch>();
    // Taken before the pointer is moved away. The object itself stays in place, so the reference
    // holds as long as this backend is installed.
    PixelWatch& watch = *backend;
    platform::InstallBackend(std::move(backend));
    platform::ResetForTests();
    WNDCLASS wc{};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = "Watched";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND window =
        CreateWindowEx(0, "Watched", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    HDC dc = GetDC(window);
    // Captures dc by reference because dc is replaced after the move, and the last star must go to
    // the new one.
    auto star = [&](DWORD rop) { PatBlt(dc, 10, 10, 1, 1, rop); };

    // The stars alternate white, black, white. Each recorded pixel thus proves that its own star
    // was written, since a leftover of the one before would have the other colour.
    star(WHITENESS);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);  // then it presents
    star(BLACKNESS);
    // No messages are pumped between the star and this call, so the move itself must get the
    // waiting fill written. The width grows from 40 to 44.
    MoveWindow(window, 0, 0, 44, 30, FALSE);
    ReleaseDC(window, dc);
    dc = GetDC(window);
    star(WHITENESS);
    ReleaseDC(window, dc);
    DestroyWindow(window);

    const std::vector<std::pair<const char*, uint32_t>> expected = {
        {"present", kWhite}, {"move", kBlack}, {"destroy", kWhite}};
    // The names are compared as std::string, because pairs of const char* would compare addresses
    // rather than text.
    std::vector<std::pair<std::string, uint32_t>> got, want;
    // Repeated calls of one kind in a row count once, with the pixel of the first: present,
    // present, move becomes present, move. How often the core presents is thereby left open.
    for (const auto& [call, pixel] : watch.seen)
        if (got.empty() || got.back().first != call) got.emplace_back(call, pixel);
    for (const auto& [call, pixel] : expected) want.emplace_back(call, pixel);
    EXPECT_EQ(got, want);
    // Replaces the watching backend, so that later tests do not run on it; watch must not be used
    // after this.
    platform::headless::InstallHeadless();
}

}  // namespace
}  // namespace gdi_test
