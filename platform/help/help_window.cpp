/*
 * Keeps a single help window and steers it: builds its parts, turns buttons, menu commands and
 * followed jumps into topics to show, and closes it again. The window, the file shown and the
 * history are shared by the functions here, and requests for a topic meet in ShowTopic, which
 * updates history, pane and Back button together. Scroll messages pass from the bar through the
 * dialog to the pane, which sets the bar in turn. Another file name means a new window with an
 * empty history.
 */
#include "platform/help/help_window.h"

#include <algorithm>
#include <string>

#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/dialog_layout.h"
#include "platform/dialog/menu.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/help/help_choose_dialog.h"
#include "platform/help/help_history.h"
#include "platform/help/help_topic_pane.h"
#include "platform/text/ansi_case.h"
#include "platform/user.h"
#include "platform/user/look.h"
#include "platform/user/placement.h"
#include "platform/user/screen_resolution.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// 0 when no help window is open. The handle can outlast its window, so outside callers get it
// through CurrentHelpWindow, which checks it.
HWND HelpWindow = 0;
HelpFile ShownFile;
std::string ShownFileName;
HelpHistory History;

// At 96 dots per inch.
constexpr int ScrollBarWidth = 17;
constexpr int ButtonGap = 4;

const std::vector<MenuColumn>& HelpMenus() {
    static const std::vector<MenuColumn> menus = {
        {"&Datei",
         {{"\xD6&"
           "ffnen...",
           HelpCommandOpen, true},
          {"&Drucken", HelpCommandPrint, true},
          {"", 0, false},
          {"&Beenden", HelpCommandExit, false}}},
        {"&Bearbeiten",
         {{"&Kopieren...", HelpCommandCopy, true}, {"&Anmerken...", HelpCommandAnnotate, true}}},
        {"&Lesezeichen", {{"&Definieren...", HelpCommandBookmark, true}}},
        {"&?",
         {{"&Hilfe benutzen", HelpCommandHowTo, true},
          {"", 0, false},
          {"&Info...", HelpCommandInfo, false}}},
    };
    return menus;
}

// The file's own title wins. Without one, "docs/show.hlp" gives "Windows-Hilfe - SHOW.HLP"; in a
// name without a slash, rfind gives npos, and adding 1 makes the start 0.
std::string CaptionOf(const std::string& fileName, const HelpFile& file) {
    if (!file.title.empty()) return file.title;
    std::string name = fileName.substr(fileName.rfind('/') + 1);
    for (char& c : name) c = (char)AnsiUpperChar((uint8_t)c);
    return "Windows-Hilfe - " + name;
}

HWND Item(uint16_t id) { return GetDlgItem(HelpWindow, id); }

void ShowTopic(uint32_t context, bool byBack) {
    // A context number the file lacks only beeps: the topic shown and the history stay as they
    // are.
    const HelpTopic* topic = ShownFile.find(context);
    if (!topic) {
        MessageBeep(0);
        return;
    }
    // The visit is recorded before the Back button is set, since its state depends on the history
    // with this topic in it.
    History.visit(context, byBack);
    ShowHelpPaneTopic(Item(HelpPane), *topic);
    EnableWindow(Item(HelpBackButton), History.canGoBack());
}

std::vector<HelpChoice> SeenChoices() {
    std::vector<HelpChoice> choices;
    // Context numbers that the file does not know are left out of the list.
    for (uint32_t context : History.seen())
        if (const HelpTopic* topic = ShownFile.find(context))
            choices.push_back(HelpChoice{topic->title, context, {}});
    return choices;
}

std::vector<HelpChoice> SearchChoices() {
    std::vector<HelpChoice> choices;
    for (const HelpTopic& topic : ShownFile.topics)
        choices.push_back(HelpChoice{topic.title, topic.context, topic.keywords});
    return choices;
}

void Choose(const char* caption, const std::vector<HelpChoice>& choices, bool search) {
    // The help window may be closed, or another opened, while the choice is being made. The handle
    // is compared afterwards so that the choice is not applied to a different window; 0 means that
    // nothing was chosen.
    HWND window = HelpWindow;
    uint32_t chosen = ChooseHelpTopic(window, caption, choices, search);
    if (chosen && HelpWindow == window) ShowTopic(chosen, false);
}

void FocusPane() {
    // The focus is moved only inside the active window, so it is not taken from another one. The
    // window may also have been closed by the command just carried out.
    if (HelpWindow && GetActiveWindow() == HelpWindow) SetFocus(Item(HelpPane));
}

void ShowInfo() {
    MessageBox(HelpWindow,
               "Quorin-Hilfe\n\nZeigt die Hilfedateien der Quorin-Programme.\n"
               "\xA9 Quorin GmbH",
               "Info", MB_OK | MB_ICONINFORMATION);
}

void OnCommand(WPARAM id, LPARAM lParam) {
    switch (id) {
    case HelpContentsButton:
        if (!ShownFile.topics.empty()) ShowTopic(ShownFile.topics.front().context, false);
        // Pressing a button can take the focus; it goes back to the pane so that the arrows and
        // Tab work on the topic again.
        FocusPane();
        break;
    case HelpBackButton:
        // 0 from the history means there is nowhere to go back to.
        if (uint32_t context = History.takeBack()) ShowTopic(context, true);
        FocusPane();
        break;
    case HelpHistoryButton:
        Choose("Bisher", SeenChoices(), false);
        FocusPane();
        break;
    case HelpSearchButton:
        Choose("Suchen", SearchChoices(), true);
        FocusPane();
        break;
    case HelpPane:
        // The high word tells what happened in the pane. The target is asked for now, while the
        // pane is still waiting for this message to return.
        if (HIWORD(lParam) == HelpPaneJumped) ShowTopic(HelpPaneJumpTarget(Item(HelpPane)), false);
        break;
    case HelpCommandExit:
        CloseHelpWindow();
        break;
    case HelpCommandInfo:
        ShowInfo();
        break;
    default:
        break;  // Enter without a default button and Esc do nothing here, as in Windows help
    }
}

// The black line below the row of buttons.
void PaintBand(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT pane;
    GetWindowRect(Item(HelpPane), &pane);
    POINT at{pane.left, pane.top};
    ScreenToClient(window, &at);
    RECT client;
    GetClientRect(window, &client);
    // Fills the one pixel row that LayOutParts leaves free directly above the pane.
    FillSolid(dc, 0, at.y - 1, client.right, at.y, ColourFrame);
    EndPaint(window, &ps);
}

BOOL HelpDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // FALSE tells the dialog code that the focus has been set elsewhere; FocusPane gives it to
        // the pane later.
        return FALSE;
    case WM_CTLCOLOR:
        SetBkColor((HDC)wParam, ColourFace);
        SetTextColor((HDC)wParam, ColourWindowText);
        return (BOOL)GetStockObject(LTGRAY_BRUSH);
    case WM_PAINT:
        PaintBand(window);
        return TRUE;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return TRUE;
    case WM_VSCROLL:
        SendMessage(Item(HelpPane), WM_VSCROLL, wParam, lParam);
        return TRUE;
    case WM_MOUSEWHEEL:
        SendMessage(Item(HelpPane), WM_MOUSEWHEEL, wParam, lParam);
        return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits of the system command are not part of its code and are masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_KEYMENU) {
            OpenMenuByKey(Item(HelpMenuBar), (char)LOWORD(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        CloseHelpWindow();
        return TRUE;
    case WM_DESTROY:
        // CloseHelpWindow has already cleared the handle when it destroys the window; this covers
        // destruction by other ways, and the comparison spares a different window's handle.
        if (HelpWindow == window) HelpWindow = 0;
        return FALSE;
    default:
        return FALSE;
    }
}

HWND RootOwner(HWND window) {
    // Climbs from owner to owner until a window without one is reached. The result may be 0, which
    // MakeWindow checks for.
    window = TopLevelHolder(window);
    while (window && OwnerOf(window)) window = OwnerOf(window);
    return window;
}

// The order here is the order in the row, from left to right. The text with \xFC is split because
// the "c" after it would be read as another digit of the hex escape.
const struct {
    uint16_t id;
    const char* text;
} Buttons[] = {
    {HelpContentsButton, "&Inhalt"},
    {HelpSearchButton, "&Suchen"},
    {HelpBackButton,
     "&Zur\xFC"
     "ck"},
    {HelpHistoryButton, "Bis&her"},
};

struct ButtonSize {
    int width, height;
};

// 52 by 14 dialog units, which are a quarter of the base width and an eighth of the base height:
// base units of 6 by 13 give 78 by 22 pixels. Multiplying first keeps the rounding loss below one
// pixel.
ButtonSize ButtonSizeOf(BaseUnits u) { return ButtonSize{u.x * 52 / 4, u.y * 14 / 8}; }

// Places the parts in a client area of `width` x `height`: the menu bar, the
// row of buttons below it, the pane with the scroll bar at its right.
void LayOutParts(HWND window, int width, int height) {
    ButtonSize button = ButtonSizeOf(DialogBaseUnits(DialogFont()));
    int menuH = MenuBarHeight();
    int gap = ScaleForDpi(ButtonGap), barW = ScaleForDpi(ScrollBarWidth);
    // A gap above and below the buttons and one pixel for the line: a menu of 20, buttons of 22
    // and gaps of 4 put the pane at 51. A client area lower than that gives the pane a height of
    // 0.
    int paneTop = menuH + button.height + 2 * gap + 1;
    int paneH = std::max(0, height - paneTop);
    MoveWindow(GetDlgItem(window, HelpMenuBar), 0, 0, (int16_t)width, (int16_t)menuH, TRUE);
    int x = gap;
    for (const auto& b : Buttons) {
        MoveWindow(GetDlgItem(window, b.id), (int16_t)x, (int16_t)(menuH + gap),
                   (int16_t)button.width, (int16_t)button.height, TRUE);
        x += button.width + gap;
    }
    HWND scroll = GetDlgItem(window, HelpScrollBar);
    HWND pane = GetDlgItem(window, HelpPane);
    // The style bit is read because the help window itself may still be hidden. The pane must end
    // at a shown bar or at the window's edge, as the refit below works out the full width from
    // these two places.
    bool withBar = (GetWindowLong(scroll, GWL_STYLE) & WS_VISIBLE) != 0;
    MoveWindow(scroll, (int16_t)(width - barW), (int16_t)paneTop, (int16_t)barW, (int16_t)paneH,
               TRUE);
    MoveWindow(pane, 0, (int16_t)paneTop, (int16_t)(width - (withBar ? barW : 0)), (int16_t)paneH,
               TRUE);
    RefitHelpPane(pane);
    InvalidateRect(window, nullptr, TRUE);
}

HWND MakeWindow(HWND caller, const std::string& caption) {
    EnsureDialogClasses();
    HFONT font = DialogFont();
    BaseUnits u = DialogBaseUnits(font);
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    ButtonSize button = ButtonSizeOf(u);
    int gap = ScaleForDpi(ButtonGap);
    // Wide enough for the four buttons with their gaps, yet kept within the screen. With base
    // units of 6 by 13 the row needs 332 pixels and 90 units give 540, which a screen 640 wide
    // allows.
    int clientW = std::min(std::max(u.x * 90, 4 * (button.width + gap) + gap), screenW - 40);
    int clientH = std::min(u.y * 30, screenH - 80);

    // A help window for the full-screen saver lives inside it, above the show.
    HWND root = RootOwner(caller);
    bool insideSaver = root && (GetWindowLong(root, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    DWORD exStyle = insideSaver ? WS_EX_TOPMOST : 0;
    NonClientMetrics frame = DialogFrame(style, exStyle);
    int windowW = clientW + frame.left + frame.right;
    int windowH = clientH + frame.top + frame.bottom;
    POINT at = CascadedPosition(caller, windowW, windowH);
    RECT client = RectOfSize(at.x + frame.left, at.y + frame.top, clientW, clientH);
    HWND window = CreateDialogWindow(0, style, exStyle, caption.c_str(), client,
                                     insideSaver ? root : 0, HelpDialogProc, font);
    if (!window) return 0;
    // Set before the parts are made, because the dialog procedure finds them through this handle.
    HelpWindow = window;
    // The menu first: its drop-down must lie above every other part.
    HWND bar = CreateMenuBar(window, HelpMenuBar, HelpMenus());
    for (const auto& b : Buttons)
        // Not tab stops: Tab walks the jumps of the topic, as in Windows help.
        AddDialogControl(window, ButtonClassName, b.text,
                         BS_PUSHBUTTON | WS_VISIBLE | WS_CLIPSIBLINGS, b.id,
                         RectOfSize(0, 0, 1, 1));
    HWND scroll =
        AddDialogControl(window, ScrollBarClassName, "", SBS_VERT | WS_VISIBLE | WS_CLIPSIBLINGS,
                         HelpScrollBar, RectOfSize(0, 0, 1, 1));
    // The scroll bar must exist by now, as the pane is given its handle. The parts start at one
    // pixel square and get their places from LayOutParts.
    HWND pane = CreateHelpPane(window, HelpPane, RectOfSize(0, 0, 1, 1), scroll);
    if (!bar || !scroll || !pane) {
        // Destroying the window takes along the parts that were made.
        DestroyWindow(window);
        HelpWindow = 0;
        return 0;
    }
    LayOutParts(window, clientW, clientH);
    return window;
}

}  // namespace

void ForgetHelpWindow() {
    HelpWindow = 0;
    History.clear();
}

HWND CurrentHelpWindow() { return IsWindow(HelpWindow) ? HelpWindow : 0; }

uint32_t CurrentHelpTopic() { return CurrentHelpWindow() ? History.current() : 0; }

void CloseHelpWindow() {
    HWND window = CurrentHelpWindow();
    // Cleared before the window is destroyed, so that code run by the messages of its end finds no
    // help window open.
    HelpWindow = 0;
    History.clear();
    if (window) {
        RemoveModelessDialog(window);
        DestroyWindow(window);
    }
}

bool ShowHelpWindow(HWND caller, const std::string& fileName, const HelpFile& file,
                    uint32_t context) {
    // Checked before anything changes, so a request for an unknown topic leaves an open window and
    // its history untouched.
    if (!file.find(context)) return false;
    std::string caption = CaptionOf(fileName, file);
    // The history holds context numbers of the old file, which would mean other topics in the new
    // one; closing the window clears it.
    if (CurrentHelpWindow() && ShownFileName != fileName) CloseHelpWindow();
    ShownFile = file;
    ShownFileName = fileName;
    if (!CurrentHelpWindow()) {
        HWND window = MakeWindow(caller, caption);
        if (!window) return false;
        AddModelessDialog(window);
        StartDialog(window, 0, false);
        // Starting the dialog runs its procedure, so the window is checked before it is used
        // further.
        if (!IsWindow(window)) {
            HelpWindow = 0;
            return false;
        }
        // The topic is set while the window is still hidden, so it appears with its text and not
        // with an empty pane.
        ShowTopic(context, false);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        FocusPane();
        return IsWindow(window) != 0;
    }
    SetWindowText(HelpWindow, caption.c_str());
    ShowTopic(context, false);
    SetActiveWindow(HelpWindow);
    FocusPane();
    return true;
}

}  // namespace platform
