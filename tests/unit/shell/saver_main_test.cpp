// The whole program's main routine on the headless screen.
#include <stdexcept>

#include "tests/unit/shell/saver_fixture.h"
#include "tests/unit/show/trace_recorder.h"

namespace {

// SaverMain returns only when the program ends, so a test queues its input on the virtual clock
// before calling run(), or adds it from onIdle.
class SaverMainTest : public SaverFixture {
protected:
    int16_t run(const char* commandLine, HINSTANCE previous = 0) {
        // SaverMain is given a writable buffer, not the literal. Text and terminator must fit in
        // the 64 bytes.
        char text[64];
        lstrcpy(text, commandLine);
        return SaverMain(instance, previous, text, SW_SHOWNORMAL);
    }
    TraceRecorder trace;
};

TEST_F(SaverMainTest, KeyEndsAnUnprotectedShowWithExitCodeZero) {
    backend->keyPress('A', 'a', 0, 1500);
    EXPECT_EQ(run("/s"), 0);
    // An earlier time would mean that the show ended without waiting for the key.
    EXPECT_GE(backend->now(), 1500u);
    EXPECT_EQ(backend->nativeWindowCount(), 0);
    ASSERT_FALSE(trace.pictures.empty());
    EXPECT_EQ(trace.pictures.front().resource, "BILD2");
    EXPECT_EQ(trace.pictures.front().x, 5);
    EXPECT_EQ(trace.pictures.front().y, 5);
    EXPECT_TRUE(trace.boxes.empty());
}

TEST_F(SaverMainTest, MouseEndsTheShowOnlyOnceFourPixelsAway) {
    // The first move sets the origin at (300, 200). The second is 2 + 1 = 3 pixels away and
    // changes nothing; the third is 2 + 2 = 4 and ends the show.
    backend->moveMouse(300, 200, 1200);
    backend->moveMouse(302, 201, 1400);
    backend->moveMouse(302, 202, 1600);
    EXPECT_EQ(run("S"), 0);
    EXPECT_GE(backend->now(), 1600u);
}

TEST_F(SaverMainTest, ACancelledPromptLetsTheShowGoOnUntilTheNextTrigger) {
    writeControlIni("[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=QX\n");
    backend->keyPress('A', 'a', 0, 1200);      // the prompt opens
    backend->keyPress(VK_ESCAPE, 0, 0, 1500);  // and is cancelled: the show goes on
    // Once protection is off, the next key must start a new attempt and end the show.
    uint32_t secondKey = 0;
    // Runs from inside SaverMain. The throw turns a show that never ends into a failed test
    // instead of a hang, and secondKey, once set, keeps the second step from repeating.
    backend->onIdle = [&] {
        if (backend->now() > 30000) throw std::runtime_error("the saver did not end");
        if (secondKey == 0 && backend->now() >= 2000) {
            writeControlIni("[ScreenSaver.Quorin]\nPWProtected=0\n");
            secondKey = backend->now() + 100;
            backend->keyPress('B', 'b', 0, secondKey);
        }
    };
    EXPECT_EQ(run("/s"), 0);
    ASSERT_NE(secondKey, 0u);
    EXPECT_GE(backend->now(), secondKey);
    // The upper limit ties the end to the second key rather than to something later.
    EXPECT_LT(backend->now(), secondKey + 1000);
}

TEST_F(SaverMainTest, AnotherCopyRunningOpensNoWindow) {
    // A nonzero previous instance stands for the copy already running.
    EXPECT_EQ(run("/s", 1), 0);
    EXPECT_TRUE(trace.pictures.empty());
    EXPECT_TRUE(trace.blits.empty());
    EXPECT_EQ(backend->nativeWindowCount(), 0);
}

TEST_F(SaverMainTest, LoadsTheAppNameAndRegistersTheHelpMessage) {
    // The fixture has already filled in the name, so it is emptied to prove that SaverMain loads
    // it.
    SaverAppName[0] = 0;
    HelpMessageId = 0;
    backend->keyPress('A', 'a', 0, 1100);
    run("/s");
    EXPECT_STREQ(SaverAppName, "ScreenSaver.Quorin");
    EXPECT_NE(HelpMessageId, 0);
    EXPECT_EQ(HelpMessageId, RegisterWindowMessage("ScreenSaver.Quorin"));
}

TEST_F(SaverMainTest, ConfigureModeGivesOneWhateverTheDialogDid) {
    for (const char* commandLine : {"/c", "/c:123", ""}) {
        // The clock runs on from one pass to the next, so the Escape that closes the dialog is
        // timed from the present moment.
        backend->keyPress(VK_ESCAPE, 0, 0, backend->now() + 200);
        EXPECT_EQ(run(commandLine), 1) << '"' << commandLine << '"';
        EXPECT_EQ(SaverWindow, 0);
    }
}

}  // namespace
