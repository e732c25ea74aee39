/*
 * Runs a window that shows a laid-out help topic, scrolls it by pixels and lets its jumps be
 * selected and followed. The state hangs on the window handle. A new topic or size leads to a new
 * layout first; the scroll position and the bar follow, since both depend on the layout's height.
 * Painting and hit-testing read the finished layout and shift it by the scroll position. A
 * followed jump stores its target and then tells the parent, which asks for the target while it
 * handles the message.
 */
#include "platform/help/help_topic_pane.h"

#include <algorithm>

#include "platform/dialog/control_paint.h"
#include "platform/dialog/control_state.h"
#include "platform/gdi.h"
#include "platform/gdi/font_sizes.h"
#include "platform/user.h"
#include "platform/user/look.h"
#include "platform/user/screen_resolution.h"
#include "platform/user/window_internal.h"

namespace platform {

const char* const HelpTopicClassName = "QuorinHelpTopic";

namespace {

// `scroll` is in pixels, from 0 to MaxScroll. `selected` is a jump number of the present layout,
// -1 for none, while `target` keeps the context number last followed. The fonts belong to the pane
// and go with it; the bar is handed in from outside and is not destroyed here.
struct PaneState : ControlText {
    HelpTopic topic;
    HelpLayout layout;
    int scroll = 0;
    int selected = -1;
    uint32_t target = 0;
    HWND bar = 0;
    bool fitting = false;  // the pane is being sized to make room for the bar
    HFONT body = 0;
    HFONT title = 0;
    int bodyAscent = 10, titleAscent = 12;
    int lineHeight = 13;
};

PaneState* StateOf(HWND pane) { return (PaneState*)WindowClassData(pane); }

int ClientHeight(HWND pane) {
    RECT r;
    GetClientRect(pane, &r);
    return r.bottom;
}

// A topic that fits gives 0, so clamping to this range is valid for an empty layout too.
int MaxScroll(HWND pane, const PaneState* s) {
    return std::max(0, s->layout.height - ClientHeight(pane));
}

// Pixels a step of the scroll bar stands for: one, unless the topic is
// taller than a 16-bit position reaches.
int BarUnit(HWND pane, const PaneState* s) { return MaxScroll(pane, s) / 0x7FFF + 1; }

// Lays the topic out `width` pixels wide (the pane's own width for -1).
void Relayout(HWND pane, PaneState* s, int width = -1) {
    HDC dc = GetDC(pane);
    TEXTMETRIC tm{};
    SelectObject(dc, s->title);
    GetTextMetrics(dc, &tm);
    int titleHeight = tm.tmHeight;
    s->titleAscent = tm.tmAscent;
    SelectObject(dc, s->body);
    GetTextMetrics(dc, &tm);
    s->lineHeight = tm.tmHeight;
    s->bodyAscent = tm.tmAscent;
    HelpMeasure measure;
    measure.lineHeight = s->lineHeight;
    measure.titleHeight = titleHeight;
    measure.margin = ScaleForDpi(HelpMargin);
    // Selects the font at every call, because title and body are measured through the same device
    // context. It borrows `dc` and `s` by reference, so it must not be called after ReleaseDC. The
    // low word of the extent is the width.
    measure.width = [&](const std::string& text, bool title) {
        SelectObject(dc, title ? s->title : s->body);
        return (int)LOWORD(GetTextExtent(dc, text.c_str(), (int16_t)text.size()));
    };
    if (width < 0) {
        RECT r;
        GetClientRect(pane, &r);
        width = r.right;
    }
    s->layout = LayOutHelpTopic(s->topic, width, measure);
    ReleaseDC(pane, dc);
}

// As in Windows help, the scroll bar shows only for a topic taller than the
// pane; without it the pane takes its room. Whether it is needed is decided
// at the whole width, so that showing it cannot make it needless.
void FitScrollBar(HWND pane, PaneState* s) {
    if (!s->bar || !IsWindow(s->bar)) return;
    RECT paneRect, barRect;
    GetWindowRect(pane, &paneRect);
    GetWindowRect(s->bar, &barRect);
    // Its own flag: the window may not be on the screen yet.
    bool shown = (GetWindowLong(s->bar, GWL_STYLE) & WS_VISIBLE) != 0;
    // The width with the bar hidden: a pane from 0 to 483 beside a shown bar from 483 to 500
    // counts as 500 wide. This relies on the bar standing directly at the pane's right edge.
    int full = (shown ? barRect.right : paneRect.right) - paneRect.left;
    int height = paneRect.bottom - paneRect.top;
    Relayout(pane, s, full);
    bool need = s->layout.height > height;
    int width = need ? full - (barRect.right - barRect.left) : full;
    if (width != paneRect.right - paneRect.left) {
        POINT at{paneRect.left, paneRect.top};
        ScreenToClient(GetParent(pane), &at);
        // MoveWindow sends WM_SIZE before it returns. The flag keeps that message from laying the
        // topic out and updating the bar halfway through the fitting.
        s->fitting = true;
        MoveWindow(pane, at.x, at.y, (int16_t)width, (int16_t)height, TRUE);
        // The pane may be gone after the messages of the move, so its state is fetched again
        // before it is touched.
        if (!(s = StateOf(pane))) return;
        s->fitting = false;
    }
    if (need != shown) ShowWindow(s->bar, need ? SW_SHOW : SW_HIDE);
    // The layout still stands at the full width, even if the pane did not have to move; beside the
    // bar it must be wrapped again to the narrower one.
    if (need) Relayout(pane, s);
}

void UpdateScrollBar(HWND pane, PaneState* s) {
    if (!s->bar || !IsWindow(s->bar)) return;
    int most = MaxScroll(pane, s);
    int unit = BarUnit(pane, s);
    // Dividing by the unit keeps the range within 16 bits: 40000 pixels to scroll give a unit of 2
    // and a range of 20000. Range and position are set without drawing, and the bar is repainted
    // once at the end.
    SetScrollRange(s->bar, SB_CTL, 0, (int16_t)(most / unit), FALSE);
    SetScrollPos(s->bar, SB_CTL, (int16_t)(s->scroll / unit), FALSE);
    EnableWindow(s->bar, most > 0);
    InvalidateRect(s->bar, nullptr, FALSE);
}

void PaintPane(HWND pane, HDC dc) {
    PaneState* s = StateOf(pane);
    if (!s) return;
    RECT client;
    GetClientRect(pane, &client);
    // The whole area is filled here because WM_ERASEBKGND leaves the background alone.
    FillSolid(dc, client, ColourWindow);
    SetBkMode(dc, TRANSPARENT);
    for (const HelpPiece& piece : s->layout.pieces) {
        int y = piece.y - s->scroll;
        // Pieces out of view are skipped before their position is cut to 16 bits; in a very tall
        // topic they could otherwise wrap round and appear among the visible lines.
        if (y + piece.height <= 0 || y >= client.bottom) continue;
        SelectObject(dc, piece.title ? s->title : s->body);
        bool jump = piece.jump >= 0;
        SetTextColor(dc, jump ? HelpJumpColour : ColourWindowText);
        TextOut(dc, (int16_t)piece.x, (int16_t)y, piece.text.c_str(), (int16_t)piece.text.size());
        if (!jump) continue;
        // The underline lies one pixel below the baseline and uses the piece's width, so it does
        // not run on under trailing blanks.
        int line = y + (piece.title ? s->titleAscent : s->bodyAscent) + 1;
        FillSolid(dc, piece.x, line, piece.x + piece.width, line + 1, HelpJumpColour);
        if (piece.jump == s->selected) {
            // Inverting comes last, as it turns round the text and underline already drawn.
            RECT r{(int16_t)(piece.x - 1), (int16_t)y, (int16_t)(piece.x + piece.width + 1),
                   (int16_t)(y + piece.height)};
            InvertRect(dc, &r);
        }
    }
}

void ScrollTo(HWND pane, PaneState* s, int scroll) {
    // Callers may pass positions beyond either end; they are bounded here, and a scroll that
    // changes nothing repaints nothing.
    scroll = std::clamp(scroll, 0, MaxScroll(pane, s));
    if (scroll == s->scroll) return;
    s->scroll = scroll;
    InvalidateRect(pane, nullptr, FALSE);
    if (s->bar && IsWindow(s->bar))
        SetScrollPos(s->bar, SB_CTL, (int16_t)(scroll / BarUnit(pane, s)), TRUE);
}

void OnScrollCode(HWND pane, PaneState* s, WORD code, int16_t pos) {
    // A page leaves one line of the old view in sight: a pane 200 high with lines of 13 moves by
    // 187. A pane too low for that still moves by a line.
    int page = std::max(s->lineHeight, ClientHeight(pane) - s->lineHeight);
    switch (code) {
    case SB_LINEUP:
        ScrollTo(pane, s, s->scroll - s->lineHeight);
        break;
    case SB_LINEDOWN:
        ScrollTo(pane, s, s->scroll + s->lineHeight);
        break;
    case SB_PAGEUP:
        ScrollTo(pane, s, s->scroll - page);
        break;
    case SB_PAGEDOWN:
        ScrollTo(pane, s, s->scroll + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The bar counts in units, so its position is turned back into pixels.
        ScrollTo(pane, s, pos * BarUnit(pane, s));
        break;
    case SB_TOP:
        ScrollTo(pane, s, 0);
        break;
    case SB_BOTTOM:
        ScrollTo(pane, s, MaxScroll(pane, s));
        break;
    default:
        break;
    }
}

// Only the pieces of the jump are painted again.
void InvalidateJump(HWND pane, const PaneState* s, int jump) {
    for (const HelpPiece& piece : s->layout.pieces) {
        if (piece.jump != jump || jump < 0) continue;
        int y = piece.y - s->scroll;
        // One pixel wider on both sides, to match the rectangle that PaintPane inverts for the
        // selected jump.
        RECT r{(int16_t)(piece.x - 1), (int16_t)y, (int16_t)(piece.x + piece.width + 1),
               (int16_t)(y + piece.height)};
        InvalidateRect(pane, &r, FALSE);
    }
}

void SelectJump(HWND pane, PaneState* s, int jump) {
    if (jump == s->selected) return;
    // The old jump is invalidated while it can still be named, so that its inversion is taken
    // away.
    InvalidateJump(pane, s, s->selected);
    s->selected = jump;
    InvalidateJump(pane, s, jump);
    int top = HelpJumpTop(s->layout, jump);
    if (top >= 0) {
        int height = ClientHeight(pane);
        // Scrolls just far enough to show the jump's first line with some room around it. In a
        // pane 200 high with lines of 13, a jump at 300 seen from scroll 0 gives 300 + 26 - 200 =
        // 126, which puts it at 174 with one line free below.
        if (top < s->scroll)
            ScrollTo(pane, s, top - s->lineHeight / 2);
        else if (top + s->lineHeight > s->scroll + height)
            ScrollTo(pane, s, top + 2 * s->lineHeight - height);
    }
}

void Follow(HWND pane, PaneState* s, int jump) {
    if (jump < 0 || jump >= (int)s->layout.jumps.size()) return;
    // Stored before the message is sent, since the parent reads it through HelpPaneJumpTarget
    // during the call. The parent may show another topic or close the window there, so the state
    // is not used afterwards.
    s->target = s->layout.jumps[jump];
    HWND parent = GetParent(pane);
    if (parent)
        SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(pane),
                    MAKELPARAM(pane, HelpPaneJumped));
}

bool OnKey(HWND pane, PaneState* s, WPARAM vk) {
    int jumps = (int)s->layout.jumps.size();
    switch (vk) {
    case VK_UP:
        OnScrollCode(pane, s, SB_LINEUP, 0);
        return true;
    case VK_DOWN:
        OnScrollCode(pane, s, SB_LINEDOWN, 0);
        return true;
    case VK_PRIOR:
        OnScrollCode(pane, s, SB_PAGEUP, 0);
        return true;
    case VK_NEXT:
        OnScrollCode(pane, s, SB_PAGEDOWN, 0);
        return true;
    case VK_HOME:
        OnScrollCode(pane, s, SB_TOP, 0);
        return true;
    case VK_END:
        OnScrollCode(pane, s, SB_BOTTOM, 0);
        return true;
    case VK_TAB:
        // Tab is used up even without jumps. With three of them it goes from -1 to 0, 1, 2 and
        // back to 0; with Shift, both -1 and 0 lead to 2.
        if (jumps == 0) return true;
        if (GetKeyState(VK_SHIFT) < 0)
            SelectJump(pane, s, s->selected <= 0 ? jumps - 1 : s->selected - 1);
        else
            SelectJump(pane, s, (s->selected + 1) % jumps);
        return true;
    case VK_RETURN:
        Follow(pane, s, s->selected);
        return true;
    default:
        return false;
    }
}

LRESULT PaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    PaneState* s = ControlStateFor<PaneState>(pane, message, lParam);
    switch (message) {
    case WM_CREATE:
        // 10 points for the text, 12 bold for the title.
        s->body = CreateFontForDpi(10, FW_NORMAL, "MS Sans Serif", ScreenDpi());
        s->title = CreateFontForDpi(12, FW_BOLD, "MS Sans Serif", ScreenDpi());
        return 0;
    case WM_NCDESTROY:
        DeleteObject(s->body);
        DeleteObject(s->title);
        FreeControlState(pane, s);
        return DefWindowProc(pane, message, wParam, lParam);
    case WM_GETDLGCODE: {
        // Tab walks the jumps; Enter follows the one selected.
        const MSG* msg = (const MSG*)lParam;
        bool enter = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
        return DLGC_WANTARROWS | DLGC_WANTTAB | (enter && s->selected >= 0 ? DLGC_WANTMESSAGE : 0);
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintOnRequest(pane, PaintPane);
        return 0;
    case WM_SIZE:
        // FitScrollBar is moving the pane and does the layout itself.
        if (s->fitting) return 0;
        Relayout(pane, s);
        s->scroll = std::min(s->scroll, MaxScroll(pane, s));
        UpdateScrollBar(pane, s);
        return 0;
    case WM_KEYDOWN:
        if (OnKey(pane, s, wParam)) return 0;
        break;
    case WM_VSCROLL:
        OnScrollCode(pane, s, wParam, (int16_t)LOWORD(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel's turn is in the low word here. One notch of 120 moves three lines, 39 pixels
        // at a line height of 13; multiplying before dividing lets smaller turns count as well.
        ScrollTo(pane, s, s->scroll - (int16_t)wParam * 3 * s->lineHeight / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(pane);
        // Changing the focus sends messages, and the pane may not outlive them.
        if (!(s = StateOf(pane))) return 0;
        POINT at = MAKEPOINT(lParam);
        int jump = HelpJumpAt(s->layout, at.x, at.y + s->scroll);
        if (jump >= 0) {
            SelectJump(pane, s, jump);
            // Follow comes last because the parent can replace the layout or destroy the pane
            // during it.
            Follow(pane, s, jump);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(pane, message, wParam, lParam);
}

}  // namespace

HWND CreateHelpPane(HWND parent, uint16_t id, const RECT& rect, HWND scrollBar) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PaneProc;
    wc.lpszClassName = HelpTopicClassName;
    RegisterSystemClass(&wc);  // fails harmlessly when it is there already
    HWND pane = CreateWindowEx(
        0, HelpTopicClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, rect.left,
        rect.top, (int16_t)(rect.right - rect.left), (int16_t)(rect.bottom - rect.top), parent,
        (HMENU)id, (HINSTANCE)GetWindowWord(parent, GWW_HINSTANCE), nullptr);
    // The messages handled during creation find no bar, and the functions that work on it then
    // leave it alone.
    if (PaneState* s = pane ? StateOf(pane) : nullptr) s->bar = scrollBar;
    return pane;
}

void ShowHelpPaneTopic(HWND pane, const HelpTopic& topic) {
    PaneState* s = StateOf(pane);
    if (!s) return;
    s->topic = topic;
    // Position and selection refer to the old topic's layout, so they are reset before the new one
    // is made.
    s->scroll = 0;
    s->selected = -1;
    FitScrollBar(pane, s);
    UpdateScrollBar(pane, s);
    InvalidateRect(pane, nullptr, FALSE);
}

void RefitHelpPane(HWND pane) {
    PaneState* s = StateOf(pane);
    if (!s) return;
    FitScrollBar(pane, s);
    // Bounded after the layout, whose height may have changed: in a pane 400 high, a topic that
    // shrinks from 900 to 600 moves a scroll of 450 back to 200. The selection can stay, as jump
    // numbers do not depend on the width.
    s->scroll = std::min(s->scroll, MaxScroll(pane, s));
    UpdateScrollBar(pane, s);
    InvalidateRect(pane, nullptr, FALSE);
}

uint32_t HelpPaneJumpTarget(HWND pane) {
    PaneState* s = StateOf(pane);
    return s ? s->target : 0;
}

// The pointer leads into the pane's state: it ends with the pane, and the next layout replaces
// what it shows.
const HelpLayout* HelpPaneLayout(HWND pane) {
    PaneState* s = StateOf(pane);
    return s ? &s->layout : nullptr;
}

int HelpPaneScroll(HWND pane) {
    PaneState* s = StateOf(pane);
    return s ? s->scroll : 0;
}

int HelpPaneSelectedJump(HWND pane) {
    PaneState* s = StateOf(pane);
    return s ? s->selected : -1;
}

}  // namespace platform
