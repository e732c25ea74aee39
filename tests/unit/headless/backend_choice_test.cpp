// The backend comes from the first display system of the list that can run
// here; one that cannot gives null and the next is tried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

std::string tried;

std::unique_ptr<platform::Backend> CannotRun() {
    tried += 'n';
    return nullptr;
}

std::unique_ptr<platform::Backend> Small() {
    tried += 's';
    return std::make_unique<platform::headless::HeadlessBackend>(320, 200, 0);
}

std::unique_ptr<platform::Backend> Large() {
    tried += 'l';
    return std::make_unique<platform::headless::HeadlessBackend>(1024, 768, 0);
}

TEST(BackendChoiceTest, TheFirstThatCanRunIsTakenAndThoseAfterItAreNotTried) {
    using List = std::vector<platform::CreateBackendFunction>;
    struct Case {
        List list;
        int width;  // of the chosen backend, 0 for none
        const char* tried;
    };
    const Case cases[] = {
        {List{Small, Large}, 320, "s"},
        {List{CannotRun, Large, Small}, 1024, "nl"},
        {List{CannotRun, CannotRun}, 0, "nn"},
        {List{}, 0, ""},
    };
    for (const Case& c : cases) {
        tried.clear();
        std::unique_ptr<platform::Backend> chosen = platform::CreateFirstBackend(c.list);
        EXPECT_EQ(chosen ? chosen->screenWidth() : 0, c.width) << c.tried;
        EXPECT_EQ(tried, c.tried);
    }
}

}  // namespace
