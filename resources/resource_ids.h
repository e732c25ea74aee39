// Numbers of the module's dialog templates, strings, icon and controls, for
// the resource script, the saver and its tests alike.
#pragma once

// Dialog templates.
#define IDD_CHANGEPASSWORD 2000
#define IDD_GETPASSWORD 2001
#define IDD_INVALIDPASSWORD 2002
#define IDD_CONFIGURE 2003

// The saver window's class icon.
#define IDI_SAVER 100

// The string table.
#define IDS_PWPROTECTED_KEY 1000
#define IDS_INI_FILE 1001
#define IDS_PW_SECTION 1002
#define IDS_PW_KEY 1003
#define IDS_MSG_MISMATCH 1004
#define IDS_CAPTION_CHANGE 1005
#define IDS_MSG_OLD_WRONG 1006
#define IDS_APP_NAME 1007
#define IDS_MSG_NO_HELP_MEMORY 1008
#define IDS_HELP_FILE 1009
#define IDS_MSG_NOT_SAVED 1010
#define IDS_MSG_PASSWORD_NOT_SAVED 1011

// Controls of the change-password dialog.
#define IDC_OLD_LABEL 100
#define IDC_NEW_LABEL 101
#define IDC_REPEAT_LABEL 102
#define IDC_OLD_EDIT 104
#define IDC_NEW_EDIT 105
#define IDC_REPEAT_EDIT 106
#define IDC_HELP_BUTTON 109

// Controls of the enter-password and wrong-password dialogs.
#define IDC_PASSWORD_LABEL 103
#define IDC_PASSWORD_EDIT 107
#define IDC_PROMPT_ICON 108

// Controls of the configure dialog.
#define IDC_PROTECTION_CHECKBOX 118
#define IDC_SET_PASSWORD 119
#define IDC_ADDRESS_FRAME 120
#define IDC_SOUND_CHECKBOX 140
