// quorin-rc: compiles the module definition and the resource script into
// one C++ source file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"
#include "tools/rc/file_bytes.h"
#include "tools/rc/module_definition.h"
#include "tools/rc/module_source.h"
#include "tools/rc/script_compiler.h"

namespace {

// Exit code 2 means a wrong command line; a failed compilation returns 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: quorin-rc --def FILE.def --rc FILE.rc --out FILE.cpp [-I DIR]... "
                 "[--exports-header HEADER]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string defPath;
    std::string rcPath;
    std::string outPath;
    std::string exportsHeader = "resources/exports.h";
    std::vector<std::string> includeDirs;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Every option takes a value, so the last argument cannot be an option by itself.
        if (i + 1 >= argc) return Usage();
        // The value is taken as it stands, even if it starts with a dash. Repeated options keep
        // the last value, except -I, which collects folders in order.
        const std::string value = argv[++i];
        if (option == "--def")
            defPath = value;
        else if (option == "--rc")
            rcPath = value;
        else if (option == "--out")
            outPath = value;
        else if (option == "-I")
            includeDirs.push_back(value);
        else if (option == "--exports-header")
            exportsHeader = value;
        else
            return Usage();
    }
    // An option given with an empty value counts as missing here.
    if (defPath.empty() || rcPath.empty() || outPath.empty()) return Usage();
    try {
        const rc::ModuleDefinition module = rc::ParseModuleDefinitionFile(defPath);
        const std::vector<rc::Resource> resources = rc::CompileScriptFile(rcPath, includeDirs);
        // The output comes last, after both inputs have been parsed, so an error in either one
        // leaves an existing output file as it was.
        rc::WriteFileAtomically(outPath, rc::ModuleSource(module, resources, exportsHeader));
    } catch (const rc::CompileError& error) {
        std::fprintf(stderr, "quorin-rc: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorin-rc: %s\n", error.what());
        return 1;
    }
    return 0;
}
