// The unprotected show on a headless sway, with a mouse as a user plugs one
// in (the test's virtual pointer): the pointer arriving and moving 3 px from
// where the show first saw it leaves the show running, the fourth pixel ends
// it with 0, and so does any button. The pixels are the output's, also where
// it is scaled. Each case runs on a sway of its own, so that the pointer is
// new to the seat every time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"
#include "tests/e2e/harness/sway.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kVirtualPointer = std::string(E2E_PROGRAM_DIR) + "/e2eprog_virtual_pointer";

// A dismissed show was seen to end within 10 ms of the pointer program's end.
constexpr int kEndsWithinMs = 3000;
// How long a show that must stay is watched after the steps.
constexpr int kStaysForMs = 1000;

struct PointerCase {
    const char* name;
    std::vector<std::string> arrival;  // where the pointer is when it arrives
    std::vector<std::string> stay;     // steps after the arrival that leave the show running
    std::vector<std::string> end;      // the steps after those that end it
    int scale = 1;                     // the output's pixels per unit of the pointer's moves
    bool twoOutputs = false;           // a second output right of the first, each 1280x720
};

// In the middle of the output, so that moves of any direction are moves.
const std::vector<std::string> kMiddle = {"absolute", "1", "1", "2", "2"};
// Where the show takes the pointer to be before it has seen it.
const std::vector<std::string> kCorner = {"absolute", "0", "0", "1", "1"};

const PointerCase kCases[] = {
    {"ArrivalAloneStaysFourPixelsEnd", kMiddle, {}, {"move", "-4", "0"}},
    {"ArrivalInTheCornerIsSeenToo", kCorner, {}, {"move", "4", "0"}},
    {"ThreePixelsStayTheFourthEnds", kMiddle, {"move", "3", "0"}, {"move", "1", "0"}},
    {"BothAxesAddUp", kMiddle, {"move", "2", "0", "move", "0", "-1"}, {"move", "0", "-1"}},
    {"BackAndForthCountsFromTheFirstSighting",
     kMiddle,
     {"move", "3", "0", "move", "-3", "0"},
     {"move", "0", "4"}},
    {"LeftButtonEnds", kMiddle, {"move", "1", "1"}, {"click", "left"}},
    {"RightButtonEnds", kMiddle, {}, {"click", "right"}},
    {"MiddleButtonEnds", kMiddle, {}, {"click", "middle"}},
    // The show counts the output's pixels: each unit is two of them here.
    {"OnADoubledOutputOneStayedTwoEnd", kMiddle, {"move", "1", "0"}, {"move", "0", "1"}, 2},
    // The screen is the show's output, and the pointer is held on it, as on
    // Windows: on the output right of it, at its right edge (1 px from the
    // arrival, however far right it goes), where moving down still counts.
    {"OnAnotherOutputHeldAtTheShowsEdge",
     {"absolute", "1278", "100", "2560", "720"},
     {"move", "3", "0", "move", "40", "0", "move", "0", "2"},
     {"move", "0", "1"},
     1,
     true},
};

void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

bool Covered(const e2e::Image& shot) {
    return !shot.empty() && shot.count(e2e::kSwayBackground) == 0;
}
bool ShowCovers(const e2e::Image& shot) { return Covered(shot) && e2e::LooksLikeShow(shot); }

class WaylandPointer : public ::testing::TestWithParam<PointerCase> {
protected:
    void SetUp() override {
        if (!sway.whyNot().empty()) GTEST_SKIP() << sway.whyNot();
        ASSERT_TRUE(sway.writeControlIni("[ScreenSaver.Quorin]\nPWProtected=0\n"));
        if (GetParam().twoOutputs) {
            ASSERT_TRUE(sway.command({"swaymsg", "create_output"}));
            ASSERT_TRUE(sway.command({"swaymsg", "output HEADLESS-1 mode 1280x720 pos 0 0"}));
            ASSERT_TRUE(sway.command({"swaymsg", "output HEADLESS-2 mode 1280x720 pos 1280 0"}));
        }
        if (GetParam().scale != 1) {
            ASSERT_TRUE(
                sway.command({"swaymsg", "output * scale " + std::to_string(GetParam().scale)}));
        }
        // The cursor put in its place; the pointer goes again when the program ends.
        ASSERT_EQ(point(GetParam().arrival), 0);
        saver = sway.run({kQuorin, "/s"}, {{"WAYLAND_DISPLAY", sway.socket()}});
        e2e::Image shot;
        // With two outputs, the second is black: covered is all there is to see.
        ASSERT_TRUE(sway.waitForScreen(GetParam().twoOutputs ? Covered : ShowCovers, 5000, &shot))
            << shot.count(e2e::kSwayBackground) << " of " << shot.width * shot.height
            << " pixels show the desktop; " << sway.errors(saver);
    }

    // Plugs a new pointer into the seat, does the steps with it and unplugs it.
    int point(const std::vector<std::string>& steps) {
        std::vector<std::string> argv{kVirtualPointer};
        argv.insert(argv.end(), steps.begin(), steps.end());
        e2e::Process pointer = sway.run(argv, {{"WAYLAND_DISPLAY", sway.socket()}});
        int code = -1;
        if (!pointer.wait(5000, &code)) return -1;
        if (code != 0) ADD_FAILURE() << sway.errors(pointer);
        return code;
    }

    e2e::Sway sway;
    e2e::Process saver;
};

TEST_P(WaylandPointer, StaysWithinThreePixelsEndsPastThemOrWithAButton) {
    const PointerCase& c = GetParam();
    // The show first sees the pointer where it arrives, before these steps.
    ASSERT_EQ(point(c.stay), 0);
    ASSERT_FALSE(saver.wait(kStaysForMs))
        << "ended after the steps that must leave it running; " << sway.errors(saver);

    ASSERT_EQ(point(c.end), 0);
    const int64_t sent = e2e::NowMs();
    int code = -1;
    ASSERT_TRUE(saver.wait(kEndsWithinMs, &code)) << "still running after the steps that end it";
    EXPECT_EQ(code, 0) << sway.errors(saver);
    RecordProperty("endedAfterMs", static_cast<int>(e2e::NowMs() - sent));
}

INSTANTIATE_TEST_SUITE_P(Pointer, WaylandPointer, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
