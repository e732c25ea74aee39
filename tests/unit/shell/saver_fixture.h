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

class SaverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorin-shell-XXXXXX";
        configHome = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        backend = &platform::headless::InstallHeadless(640, 480, 1000);
        instance = platform::LoadModuleImage(platform::ProgramModule);
        SaverInstance = instance;
        LoadString(instance, IDS_APP_NAME, SaverAppName, sizeof SaverAppName);
        LoadSaverStrings();
        SaverWindow = 0;
        CursorOriginKnown = FALSE;
        CursorOrigin = {0, 0};
        DismissInProgress = FALSE;
        SaverSettings = {};
        WrongPasswordTyped = FALSE;
    }
    void TearDown() override { std::filesystem::remove_all(configHome); }

    void writeControlIni(const std::string& text) {
        std::filesystem::create_directories(configHome + "/quorin");
        std::ofstream(configHome + "/quorin/control.ini") << text;
    }

    std::string configHome;
    platform::headless::HeadlessBackend* backend = nullptr;
    HINSTANCE instance = 0;
};
