/*
 * Looks up exported procedures, loaded modules and procedure instances. A loaded module is found
 * by its instance handle or, ignoring case, by its name, and GetProcAddress searches the exports
 * of the module it is given. The kernel refers to the fixture's image itself, so a fixture has to
 * outlive the use of its instance.
 */
#include "module_fixture.h"
#include "platform/kernel/failure_injection.h"
#include "platform/kernel/module_internal.h"

namespace kernel_test {
namespace {

using ModulesTest = KernelTest;

TEST_F(ModulesTest, GetProcAddressFindsExportsByNameWithoutCase) {
    const struct {
        bool moduleZero;
        LPCSTR name;
        FARPROC expected;
    } cases[] = {
        {false, "SCREENSAVERPROC", &FirstExport},
        {false, "ScreenSaverProc", &FirstExport},
        {false, "DLGGETPASSWORD", &SecondExport},
        {false, "DLGCHANGEPASSWORD", nullptr},
        {false, "SCREENSAVERPRO", nullptr},
        {false, MAKEINTRESOURCE(1), nullptr},  // no lookup by ordinal
        // No pen extension: its module handle is 0, and module 0 has no entries.
        {true, "RegisterPenApp", nullptr},
        {true, "SCREENSAVERPROC", nullptr},
    };
    for (const auto& c : cases) {
        // An ordinal is a small number in a pointer's place, and printing it as a string would
        // read from an invalid address.
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? "ordinal" : c.name);
        EXPECT_EQ(GetProcAddress(c.moduleZero ? HINSTANCE(0) : instance, c.name), c.expected);
    }
}

TEST_F(ModulesTest, ModulesAreFoundByInstanceAndName) {
    EXPECT_EQ(platform::ModuleOf(instance), &module.image);
    EXPECT_EQ(platform::ModuleOf(0), nullptr);
    EXPECT_EQ(GetModuleHandle("quorin"), instance);
    EXPECT_EQ(GetModuleHandle("PENWIN"), 0);
    EXPECT_EQ(GetModuleHandle(nullptr), 0);

    ModuleFixture other;
    // Renamed before loading, so that the two modules can be told apart by name.
    other.image.name = "Other";
    HINSTANCE second = platform::LoadModuleImage(other.image);
    EXPECT_NE(second, 0);
    EXPECT_NE(second, instance);
    EXPECT_EQ(GetModuleHandle("OTHER"), second);
    // Loading a second module leaves the first one reachable.
    EXPECT_EQ(GetModuleHandle("Quorin"), instance);
}

TEST_F(ModulesTest, ProcInstanceIsTheProcUnlessMadeToFail) {
    EXPECT_EQ(MakeProcInstance(&FirstExport, instance), &FirstExport);
    EXPECT_EQ(MakeProcInstance(nullptr, instance), nullptr);
    // Only the next call fails; the one after it gives the procedure itself again.
    platform::FailNextProcInstances(1);
    EXPECT_EQ(MakeProcInstance(&FirstExport, instance), nullptr);
    FARPROC again = MakeProcInstance(&FirstExport, instance);
    EXPECT_EQ(again, &FirstExport);
    FreeProcInstance(again);
    FreeProcInstance(nullptr);
    EXPECT_EQ(MakeProcInstance(&SecondExport, instance), &SecondExport);
}

}  // namespace
}  // namespace kernel_test
