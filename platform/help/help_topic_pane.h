// The pane that shows one help topic: its title in bold, its text, jumps in
// green and underlined. It scrolls by the keyboard, the wheel and the scroll
// bar beside it; a click on a jump, or Tab to it and Enter, follows it.
#pragma once

#include "platform/help/help_file.h"
#include "platform/help/help_layout.h"
#include "platform/types.h"

namespace platform {

extern const char* const HelpTopicClassName;
constexpr COLORREF HelpJumpColour = 0x008000;  // RGB(0, 128, 0)

// A jump was followed: the parent gets WM_COMMAND with the pane's id and
// this code; HelpPaneJumpTarget says where to.
constexpr WORD HelpPaneJumped = 0x0100;

HWND CreateHelpPane(HWND parent, uint16_t id, const RECT& rect, HWND scrollBar);
void ShowHelpPaneTopic(HWND pane, const HelpTopic& topic);
// The pane has been given a new size: the topic is laid out again, the
// scroll bar shown or hidden, the place scrolled to kept where it can be.
void RefitHelpPane(HWND pane);
uint32_t HelpPaneJumpTarget(HWND pane);
// The pane's state, for the help window and the tests.
const HelpLayout* HelpPaneLayout(HWND pane);
int HelpPaneScroll(HWND pane);
int HelpPaneSelectedJump(HWND pane);

}  // namespace platform
