// Helpers of the tests that run the whole saver on a real display: its
// profile file, and reading what the show put on the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"

namespace e2e {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Protection on, with the password "abc" in its stored form, worked out by
// hand in the scrambler's unit test.
inline const std::string kProtectedByAbc =
    "[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=*(C\n";

// Writes <XDG_CONFIG_HOME>/quorin/control.ini with `text`, mode 0600.
bool WriteControlIni(const Display& display, const std::string& text);

// The bounding box of a patch of coloured pixels (neither black nor white).
struct Patch {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
    int pixels = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The coloured patches of a screenshot. Pixels closer than a few pixels join
// one patch, so a sprite with dark gaps inside stays whole.
std::vector<Patch> ColouredPatches(const Image& shot);

// True when a patch is the turning logo: no bigger than one frame (175 x 160),
// and at least as tall and wide as the logo is at any angle.
bool IsWholeLogo(const Patch& patch);

// How many of the four quarters of the screen hold white pixels.
int QuartersWithWhite(const Image& shot);

// White pixels of `before`, in its rows above `rows`, that `after` no
// longer shows white.
int WhiteGone(const Image& before, const Image& after, int rows);

// What a screenshot of the running show looks like: stars spread over all
// of the screen and the whole logo somewhere on it.
bool LooksLikeShow(const Image& shot);

// Waits until the screen has changed `changes` times in a row, so the show
// has ticked since the call: input sent before it has been dealt with.
bool WaitForScreenChanges(Display& display, int changes, int timeoutMs);

// What a fixed time of screenshots showed: how many were taken, how many
// did not meet the condition, and how often the screen changed.
struct ScreenWatch {
    int shots = 0;
    int failed = 0;
    int changes = 0;
};

// For a check that something does not happen: long enough for input sent
// before to have been dealt with, with margin for a loaded two-core machine.
constexpr int kNothingHappensMs = 1000;

// Takes screenshots for `ms` milliseconds, however soon the screen changes,
// and on until it has changed twice (the show went on) or 5 s more have
// passed; checks `holds` on each of them.
ScreenWatch WatchScreenFor(Display& display, int ms,
                           const std::function<bool(const Image&)>& holds);

// True while the process has not ended. Process::running() learns of an end
// only from a wait.
bool StillRunning(Process& process);

// Writes control.ini, puts the pointer at (400, 300) and starts `quorin /s`
// (the program at `exe`) into `saver`; success once the show is on the screen.
::testing::AssertionResult StartShow(Display& display, const std::string& exe,
                                     const std::string& controlIni, Process* saver);

// Success when the program ends within `timeoutMs` with `expected`; else
// what happened, with its stderr.
::testing::AssertionResult EndsWith(Display& display, Process& program, int expected,
                                    int timeoutMs = 5000);

// True when the process has a visible X window (xdotool finds it by pid).
bool HasVisibleWindow(Display& display, const Process& process);

// Reads a file from byte `from` on, in whole units of `unit` bytes, and
// moves `from` past what was read.
std::string ReadFrom(const std::string& path, size_t& from, size_t unit);

// The largest magnitude of the signed 16-bit little-endian samples in `bytes`.
int PeakOfS16(const std::string& bytes);

}  // namespace e2e
