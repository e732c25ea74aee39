// A headless screen, a private control.ini folder and the program's module.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/startup.h"
#include "platform/windows.h"
#include "resources/resource_ids.h"
#include "settings/password_prompt.h"
#include "settings/saver_settings.h"
#include "shell/dismissal.h"
#include "shell/shell_state.h"
#include "tests/support/temp_dir.h"

// The shell keeps its state in globals that outlive a test, so SetUp puts them back to the state
// before any input. A derived SetUp has to call this one first.
class SaverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        configHome = tempHome_.path();
        // The fixture only borrows the backend and does not delete it.
        backend = &platform::headless::InstallHeadless(640, 480, 1000);
        instance = platform::LoadModuleImage(platform::ProgramModule);
        SaverInstance = instance;
        // The name is a resource string, so the module has to be loaded before this.
        LoadString(instance, IDS_APP_NAME, SaverAppName, sizeof SaverAppName);
        LoadSaverStrings();
        SaverWindow = 0;
        CursorOriginKnown = FALSE;
        CursorOrigin = {0, 0};
        DismissInProgress = FALSE;
        SaverSettings = {};
        WrongPasswordTyped = FALSE;
    }

    void writeControlIni(const std::string& text) {
        std::filesystem::create_directories(configHome + "/quorin");
        // Each call replaces the whole file: a section not repeated is gone. The temporary stream
        // closes at the end of the statement, so the next read sees the full text.
        std::ofstream(configHome + "/quorin/control.ini") << text;
    }

    std::string configHome;
    platform::headless::HeadlessBackend* backend = nullptr;
    HINSTANCE instance = 0;

private:
    testsupport::TempConfigHome tempHome_{"quorin-shell"};
};
