// WinHelp without a Windows help engine: the topics of our own help files,
// shown in a help window of ours.
#include <fstream>
#include <sstream>

#include "platform/help/help_file.h"
#include "platform/help/help_window.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

}  // namespace

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
    using namespace platform;
    if (command == HELP_QUIT) {
        CloseHelpWindow();
        return TRUE;
    }
    if (command != HELP_CONTEXT && command != HELP_INDEX) return FALSE;
    std::string path = LocateHelpFile(helpFile ? helpFile : "");
    std::string text;
    if (path.empty() || !ReadWholeFile(path, &text)) return FALSE;
    HelpFile file = ParseHelpFile(text);
    if (file.topics.empty()) return FALSE;
    uint32_t context = command == HELP_CONTEXT ? data : file.topics.front().context;
    return ShowHelpWindow(window, helpFile, file, context) ? TRUE : FALSE;
}

namespace platform {

void ResetHelpState() { ForgetHelpWindow(); }

}  // namespace platform
