// The help window, in the form of Windows 3.1 help: a caption with the help
// file's title, the menu bar, the row of buttons "Inhalt", "Suchen",
// "Zurück" and "Bisher", and the topic pane with its scroll bar.
#pragma once

#include <string>

#include "platform/help/help_file.h"
#include "platform/types.h"

namespace platform {

// Shows the topic with the context number of the file (named `fileName`):
// opens the window over `caller` when none is open, else brings the open
// one forward with the new topic. False when the file has no such topic or
// the window cannot be made.
bool ShowHelpWindow(HWND caller, const std::string& fileName, const HelpFile& file,
                    uint32_t context);
void CloseHelpWindow();
// Drops the handle without touching the window (the window manager has been reset).
void ForgetHelpWindow();
// The help window, 0 when none is shown.
HWND CurrentHelpWindow();
// The context number of the topic shown, 0 when none is.
uint32_t CurrentHelpTopic();

// The window's parts, for the tests.
enum HelpWindowItem : uint16_t {
    HelpMenuBar = 10,
    HelpContentsButton = 11,
    HelpSearchButton = 12,
    HelpBackButton = 13,
    HelpHistoryButton = 14,
    HelpPane = 20,
    HelpScrollBar = 21,
};
enum HelpMenuCommand : uint16_t {
    HelpCommandOpen = 100,
    HelpCommandPrint,
    HelpCommandExit,
    HelpCommandCopy,
    HelpCommandAnnotate,
    HelpCommandBookmark,
    HelpCommandHowTo,
    HelpCommandInfo,
};

}  // namespace platform
