// The module definition file and the C++ source that carries the module.
#include <gtest/gtest.h>

#include "tools/rc/diagnostics.h"
#include "tools/rc/module_definition.h"
#include "tools/rc/module_source.h"

namespace {

// Feeds module definition text to the parser and checks the fields it fills, then the messages it
// throws for bad input, and last the C++ text generated from a module and its resources. The
// generator's test fills its ModuleDefinition by hand, so a parser failure does not reach it.
// Messages and generated source are compared by substring search, so the text around the expected
// parts may change.
TEST(ModuleDefinition, ReadsNameDescriptionSizesAndExports) {
    const rc::ModuleDefinition module = rc::ParseModuleDefinition(
        "; a comment\n"
        "NAME Quorin\n"
        "DESCRIPTION 'SCRNSAVE :Quorin'   ; and another\n"
        "EXETYPE WINDOWS\n"
        "CODE MOVEABLE DISCARDABLE\n"
        "HEAPSIZE 4096\n"
        "STACKSIZE 8192\n"
        "EXPORTS\n"
        "    FIRSTPROC @1\n"
        "    SECONDPROC  RESIDENTNAME\n",
        "m.def");
    EXPECT_EQ(module.name, "Quorin");
    EXPECT_EQ(module.description, "SCRNSAVE :Quorin");
    EXPECT_EQ(module.heapSize, 4096u);
    EXPECT_EQ(module.stackSize, 8192u);
    ASSERT_EQ(module.exports.size(), 2u);
    EXPECT_EQ(module.exports[0].name, "FIRSTPROC");
    EXPECT_EQ(module.exports[0].ordinal, 1);
    EXPECT_EQ(module.exports[1].name, "SECONDPROC");
    // SECONDPROC carries no @ number and reads as 0. That value is free to mean "none given"
    // because an explicit @0 is refused as input.
    EXPECT_EQ(module.exports[1].ordinal, 0);
}

TEST(ModuleDefinition, NamesTheLineOfBadInput) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Line numbers count from 1: the second F stands on the fourth line, hence m.def:4. A missing
    // NAME belongs to no line, so that message carries the file name alone.
    const Case cases[] = {
        {"NAME A\nSEGMENTS X\n", "m.def:2: unknown statement SEGMENTS"},
        {"NAME A\nEXPORTS\n  F\n  F\n", "m.def:4: export F is listed twice"},
        {"NAME A\nEXPORTS\n  F @0\n", "m.def:3: ordinal 0"},
        {"NAME A\nEXPORTS\n  F-G\n", "m.def:3: export name F-G is no identifier"},
        {"NAME A\nDESCRIPTION 'open\n", "m.def:2: quoted text is never closed"},
        {"NAME A\nHEAPSIZE many\n", "m.def:2: HEAPSIZE wants a number"},
        {"LIBRARY A\n", "m.def:1: LIBRARY"},
        {"NAME A\nEXETYPE OS2\n", "m.def:2: EXETYPE OS2"},
        {"DESCRIPTION 'x'\n", "m.def: the module has no NAME"},
        {"NAME A\nDESCRIPTION '\xCE\xA9'\n", "m.def:2: character U+03A9"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            rc::ParseModuleDefinition(c.text, "m.def");
        } catch (const rc::CompileError& failure) {
            error = failure.what();
        }
        // If the parser accepts the text, error stays empty and the search finds nothing, so a
        // case that throws no CompileError fails here as well.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "got: " << error;
    }
}

TEST(ModuleSource, WritesResourcesExportsAndTheModuleImage) {
    rc::ModuleDefinition module;
    module.name = "Quorin";
    // The byte F6 must come out as the octal escape \366 (3*64 + 6*8 + 6 = 246), and the inner
    // quotes as \".
    module.description = "SCRNSAVE :Qu\xF6rin \"x\"";
    module.exports.push_back({"FIRSTPROC", 0, {}});
    std::vector<rc::Resource> resources;
    resources.push_back(
        {rc::ResourceId::Name("WAVE"), rc::ResourceId::Name("WAVE1"), {1, 2, 3}, "", "w.wav"});
    resources.push_back(
        {rc::ResourceId::Number(rc::TypeGroupIcon), rc::ResourceId::Number(100), {}, "", "i.ico"});
    const std::string source = rc::ModuleSource(module, resources, "shell/exports.h");
    // The parts are searched for one by one, so their order in the source is not checked. The icon
    // group has no bytes, yet it still gets its array name resource1 and a length of 0.
    const char* const expectedParts[] = {
        "#include \"shell/exports.h\"",
        "alignas(8) const uint8_t resource0[] = {\n    1,2,3,\n};",
        "{\"WAVE\", \"WAVE1\", resource0, 3},",
        "{MAKEINTRESOURCE(14), MAKEINTRESOURCE(100), resource1, 0},",
        "{\"FIRSTPROC\", reinterpret_cast<FARPROC>(&FIRSTPROC)},",
        "const platform::ModuleImage platform::ProgramModule = {\n    \"Quorin\",\n"
        "    \"SCRNSAVE :Qu\\366rin \\\"x\\\"\",\n    resources,\n    2,\n    exports,\n    1,\n};",
    };
    for (const char* part : expectedParts) EXPECT_NE(source.find(part), std::string::npos) << part;
}

}  // namespace
