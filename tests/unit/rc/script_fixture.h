// A scratch folder for resource scripts and the files they name.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/rc/diagnostics.h"
#include "tools/rc/resource_model.h"
#include "tools/rc/script_compiler.h"

// Gives a test a scratch folder, writes the files a script names into it, and compiles script text
// as if it were x.rc in that folder. SetUp copies the folder's path into dir_, which write,
// scriptPath and errorOf build on, so a derived SetUp must call this one first. The script itself
// is passed as text and is not written to disk here. find and Same are public and static so that
// free functions outside the fixture can use them.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = scratch_.path(); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = std::filesystem::path(dir_) / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::string scriptPath() const { return (std::filesystem::path(dir_) / "x.rc").string(); }

    std::vector<rc::Resource> compile(const std::string& source,
                                      const std::vector<std::string>& includes = {}) {
        return rc::CompileScript(source, scriptPath(), includes);
    }

    // The error message, with the folder taken out; "" when the script compiled.
    std::string errorOf(const std::string& source, const std::vector<std::string>& includes = {}) {
        try {
            compile(source, includes);
        } catch (const rc::CompileError& error) {
            std::string message = error.what();
            const std::string prefix = dir_ + "/";
            // A message may name the folder more than once. Each round shortens the text by at
            // least the slash, so the loop ends.
            for (size_t at; (at = message.find(prefix)) != std::string::npos;)
                message.erase(at, prefix.size());
            return message;
        }
        return "";
    }

public:
    // The first match wins, and null means there is none. The pointer leads into the caller's
    // vector and is valid only as long as that vector is alive and unchanged.
    static const rc::Resource* find(const std::vector<rc::Resource>& resources,
                                    const rc::ResourceId& type, const rc::ResourceId& name) {
        for (const rc::Resource& resource : resources)
            if (Same(resource.type, type) && Same(resource.name, name)) return &resource;
        return nullptr;
    }
    static bool Same(const rc::ResourceId& a, const rc::ResourceId& b) {
        // The numeric flag picks the field that counts; the other one is ignored even if it
        // differs.
        return a.numeric == b.numeric && (a.numeric ? a.number == b.number : a.name == b.name);
    }
    static std::vector<uint8_t> Bytes(const std::string& text) {
        return {text.begin(), text.end()};
    }

protected:
    std::string dir_;

private:
    testsupport::TempDir scratch_{"quorin-rc-test"};
};
