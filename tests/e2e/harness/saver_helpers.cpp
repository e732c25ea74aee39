/*
 * Starts the saver on an X display with a given profile, judges the show from screenshots and
 * collects exit codes, stderr and audio samples. The image side builds up in layers:
 * ColouredPatches groups pixels into boxes, IsWholeLogo judges one box, and LooksLikeShow joins
 * that with the spread of white pixels; StartShow waits for this last verdict.
 * WaitForScreenChanges and WatchScreenFor compare successive shots instead, the first to know that
 * the show has moved on, the second to check a condition over a span of time.
 */
#include "tests/e2e/harness/saver_helpers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace e2e {

bool WriteControlIni(const Display& display, const std::string& text) {
    const std::string folder = display.configDir() + "/quorin";
    std::error_code error;
    // The error is not examined here: without the folder the stream fails to open, and the flush
    // check below returns false.
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/control.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    // Set explicitly, because the mode of a newly created file depends on the umask and an
    // existing file keeps its old one.
    return chmod(path.c_str(), 0600) == 0;
}

std::vector<Patch> ColouredPatches(const Image& shot) {
    // Coloured pixels are gathered in cells; touching cells form one patch.
    constexpr int kCell = 6;
    // Rounded up so that a partial cell at the edge counts: 640 pixels give 645 / 6 = 107 columns,
    // where plain division would give 106 and lose the last four.
    const int columns = (shot.width + kCell - 1) / kCell;
    const int rows = (shot.height + kCell - 1) / kCell;
    std::vector<Patch> cells(static_cast<size_t>(columns) * rows);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.at(x, y);
            if (p == kBlack || p == kWhite) continue;
            Patch& cell = cells[static_cast<size_t>(y / kCell) * columns + x / kCell];
            // A zero count marks an unused cell. Its first pixel sets the box, since min against
            // the default 0 would pin left and top to the screen's corner.
            if (cell.pixels == 0) cell = Patch{x, y, x, y, 0};
            cell.left = std::min(cell.left, x);
            cell.right = std::max(cell.right, x);
            cell.top = std::min(cell.top, y);
            cell.bottom = std::max(cell.bottom, y);
            ++cell.pixels;
        }
    }
    std::vector<Patch> patches;
    std::vector<bool> seen(cells.size(), false);
    std::vector<int> pending;
    for (size_t start = 0; start < cells.size(); ++start) {
        if (seen[start] || cells[start].pixels == 0) continue;
        Patch patch = cells[start];
        // The start cell is on the pending list too and adds its pixels when popped, so the count
        // begins at 0.
        patch.pixels = 0;
        seen[start] = true;
        pending.assign(1, static_cast<int>(start));
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            const Patch& cell = cells[at];
            patch.left = std::min(patch.left, cell.left);
            patch.right = std::max(patch.right, cell.right);
            patch.top = std::min(patch.top, cell.top);
            patch.bottom = std::max(patch.bottom, cell.bottom);
            patch.pixels += cell.pixels;
            const int cx = at % columns, cy = at / columns;
            // All eight neighbours count as touching. Coloured pixels at x = 0 and 11 lie in cells
            // 0 and 1 and join; those at 5 and 12 lie in cells 0 and 2 and stay apart unless
            // something links them.
            for (int ny = std::max(0, cy - 1); ny <= std::min(rows - 1, cy + 1); ++ny) {
                for (int nx = std::max(0, cx - 1); nx <= std::min(columns - 1, cx + 1); ++nx) {
                    const int next = ny * columns + nx;
                    if (seen[next] || cells[next].pixels == 0) continue;
                    // Marked when queued, not when popped, so a cell reached from two sides is
                    // added once.
                    seen[next] = true;
                    pending.push_back(next);
                }
            }
        }
        patches.push_back(patch);
    }
    return patches;
}

// The lower limits leave some margin under the measured sizes: a patch of 30 x 140 passes, while
// one of 175 x 100 fails on its height.
bool IsWholeLogo(const Patch& patch) {
    // The frames are 175 x 160 with a black border; what shows of the logo is
    // 34 to 135 wide and 134 to 142 tall, whatever the angle.
    return patch.width() <= 175 && patch.height() <= 160 && patch.width() >= 25 &&
           patch.height() >= 120;
}

// The lower half adds 2 and the right half adds 1 to the index, so on a 640 x 480 screen the pixel
// (400, 100) marks quarter 1, the upper right.
int QuartersWithWhite(const Image& shot) {
    bool found[4] = {false, false, false, false};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == kWhite)
                found[(y >= shot.height / 2 ? 2 : 0) + (x >= shot.width / 2 ? 1 : 0)] = true;
    return static_cast<int>(std::count(std::begin(found), std::end(found), true));
}

int WhiteGone(const Image& before, const Image& after, int rows) {
    // The pixels are compared by their flat index, which means the same place only when both
    // images have the same size.
    if (before.width != after.width || before.height != after.height) return 0;
    const size_t end = static_cast<size_t>(std::min(rows, before.height)) * before.width;
    int gone = 0;
    for (size_t i = 0; i < end; ++i)
        gone += before.pixels[i] == kWhite && after.pixels[i] != kWhite;
    return gone;
}

bool LooksLikeShow(const Image& shot) {
    if (shot.empty() || shot.count(kWhite) < 20 || QuartersWithWhite(shot) < 4) return false;
    for (const Patch& patch : ColouredPatches(shot)) {
        // A patch touching the border may be cut off by it, so its box says nothing sure about the
        // logo's size.
        const bool clearOfEdges = patch.left > 0 && patch.top > 0 && patch.right < shot.width - 1 &&
                                  patch.bottom < shot.height - 1;
        if (clearOfEdges && IsWholeLogo(patch)) return true;
    }
    return false;
}

bool WaitForScreenChanges(Display& display, int changes, int timeoutMs) {
    Image previous = display.screenshot();
    int seen = 0;
    return Poll(
        [&] {
            Image next = display.screenshot();
            if (next.empty()) return false;
            // Each difference between successive shots counts, and an unchanged shot in between
            // does not reset the count. Failed shots are ignored and leave the last good one as
            // the reference.
            if (!previous.empty() && next.pixels != previous.pixels) ++seen;
            previous = std::move(next);
            return seen >= changes;
        },
        timeoutMs, 10);
}

ScreenWatch WatchScreenFor(Display& display, int ms,
                           const std::function<bool(const Image&)>& holds) {
    ScreenWatch watch;
    Image previous;
    const int64_t end = NowMs() + ms;
    // With ms = 1000 the loop ends after a second if two changes were seen, and otherwise runs
    // until the second change or 6 s in total.
    while (NowMs() < end || (watch.changes < 2 && NowMs() < end + 5000)) {
        Image shot = display.screenshot();
        // A failed screenshot counts neither as a shot nor as a failure, so the caller has to look
        // at shots as well as failed.
        if (shot.empty()) continue;
        ++watch.shots;
        watch.failed += !holds(shot);
        if (!previous.empty() && shot.pixels != previous.pixels) ++watch.changes;
        previous = std::move(shot);
    }
    return watch;
}

bool StillRunning(Process& process) { return !process.wait(0); }

::testing::AssertionResult StartShow(Display& display, const std::string& exe,
                                     const std::string& controlIni, Process* saver) {
    if (!display.ok()) return ::testing::AssertionFailure() << "Xvfb did not start";
    if (!WriteControlIni(display, controlIni))
        return ::testing::AssertionFailure() << "no control.ini";
    // The pointer is placed before the saver starts, so this movement is not input to the running
    // show.
    if (!display.mouseMove(400, 300)) return ::testing::AssertionFailure() << "xdotool failed";
    *saver = display.run({exe, "/s"});
    if (!display.waitForScreen(LooksLikeShow, 20000))
        return ::testing::AssertionFailure() << "no show; stderr: " << display.errors(*saver);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndsWith(Display& display, Process& program, int expected,
                                    int timeoutMs) {
    int code = -1;
    // wait() reports death by a signal as 128 plus its number, so a crash does not match an
    // expected 0.
    if (!program.wait(timeoutMs, &code)) return ::testing::AssertionFailure() << "still running";
    if (code != expected)
        return ::testing::AssertionFailure()
               << "exit code " << code << "; stderr: " << display.errors(program);
    return ::testing::AssertionSuccess();
}

bool HasVisibleWindow(Display& display, const Process& process) {
    // xdotool search fails when it finds nothing.
    return display.command(
        {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process.pid())});
}

std::string ReadFrom(const std::string& path, size_t& from, size_t unit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const auto end = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
    if (end <= from) return {};
    // Only whole units are taken: with from = 10, unit = 4 and 21 bytes in the file, 8 bytes are
    // read and from becomes 18, leaving 3 for a later call. The unit must not be 0.
    const size_t length = (end - from) / unit * unit;
    std::string bytes(length, '\0');
    in.seekg(static_cast<std::streamoff>(from));
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    // The read may return less than was asked for, so the result is cut to whole units again
    // before from moves on.
    bytes.resize(static_cast<size_t>(in.gcount()) / unit * unit);
    from += bytes.size();
    return bytes;
}

int PeakOfS16(const std::string& bytes) {
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The detour through uint8_t stops a negative char from spreading its sign over the high
        // byte: FF FF gives -1, a magnitude of 1. Widening to int lets 00 80, which is -32768,
        // yield 32768. An odd last byte is ignored.
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 static_cast<uint8_t>(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

}  // namespace e2e
