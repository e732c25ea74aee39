// The EDIT class, single line: typing, the editing keys, a selection, the
// length limit, password marks, and EN_UPDATE / EN_CHANGE on every change.
// The text may be a password: the memory it is kept in is wiped wherever the
// field lets it go or no longer reads it (a password field draws marks only).
#include <algorithm>
#include <string>

#include "platform/dialog/control_paint.h"
#include "platform/dialog/control_state.h"
#include "platform/dialog/control_text.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/text/ansi_case.h"
#include "platform/text/cp1252.h"
#include "platform/user/look.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

constexpr size_t DefaultLimit = 30000;
constexpr int Margin = 2;

// Both selection ends are character indexes from 0 to the text's length; equal ends mean no
// selection. Code that shortens the text must bring them back in range.
struct EditState : ControlText {
    size_t limit = DefaultLimit;
    size_t anchor = 0;  // the fixed end of the selection
    size_t caret = 0;   // the moving end, where the insertion point is
    int scroll = 0;     // pixels of text hidden at the left
    bool focused = false;
    char passwordChar = 0;
};

EditState* StateOf(HWND edit) { return (EditState*)WindowClassData(edit); }

// Zeros over the room of the text's block past its end, where a shorter
// text leaves characters behind.
void WipeSpareRoom(std::string& text) {
    const size_t length = text.size();
    // Growing to the full capacity does not reallocate, and it makes every byte of the block part
    // of the string, so that it may be written.
    text.resize(text.capacity());
    SecureZeroMemory(text.data() + length, (DWORD)(text.size() - length));
    text.resize(length);
}

// Empties the text and wipes all its room.
void WipeText(std::string& text) {
    text.clear();
    WipeSpareRoom(text);
}

void ReplaceText(EditState* s, const char* with) {
    // Wiped first, because assign may move to a larger block and free this one.
    WipeText(s->text);
    s->text.assign(with);
}

// Room for `length` characters. The text moves only here, and the place it
// leaves (the string's own small buffer too) is wiped first: the string's
// own growth would free the old block as it stands.
void MakeRoom(std::string& text, size_t length) {
    if (length <= text.capacity()) return;
    std::string larger;
    // At least doubling keeps moves rare while typing: a capacity of 15 asked for 16 reserves 30.
    larger.reserve(std::max(length, 2 * text.capacity()));
    larger.assign(text);
    WipeText(text);
    // After the swap `larger` holds the old, already wiped storage and frees it on return.
    text.swap(larger);
}

void EraseText(EditState* s, size_t at, size_t count) {
    s->text.erase(at, count);
    // Erasing shifts the tail down and leaves a copy behind: "abcdef" less its first two is
    // "cdef", with the old 'f' still past the terminator.
    WipeSpareRoom(s->text);
}

size_t SelStart(const EditState* s) { return std::min(s->anchor, s->caret); }
size_t SelEnd(const EditState* s) { return std::max(s->anchor, s->caret); }

// Marks stand one for one for characters, so indexes into the text fit the shown string, and
// widths are those of the marks.
std::string Shown(const EditState* s) {
    if (s->passwordChar) return std::string(s->text.size(), s->passwordChar);
    return s->text;
}

int WidthOf(HDC dc, const std::string& text, size_t count) {
    if (count == 0) return 0;
    return LOWORD(GetTextExtent(dc, text.c_str(), (int16_t)count));
}

int LineHeight(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// Keeps the insertion point inside the field by scrolling the text.
void ScrollToCaret(HDC dc, HWND edit, EditState* s) {
    RECT r;
    GetClientRect(edit, &r);
    int room = r.right - 2 * Margin;
    int caretX = WidthOf(dc, Shown(s), s->caret);
    if (caretX - s->scroll > room) s->scroll = caretX - room;
    if (caretX < s->scroll) s->scroll = caretX;
    if (s->scroll < 0) s->scroll = 0;
}

void PaintEdit(HWND edit, HDC dc) {
    EditState* s = StateOf(edit);
    if (!s) return;
    RECT r = FillControlBackground(edit, dc, CTLCOLOR_EDIT);
    SelectObject(dc, ControlFont(s->font));
    // Comes before x0 is worked out, since it may change the scroll.
    ScrollToCaret(dc, edit, s);
    std::string shown = Shown(s);
    int height = LineHeight(dc);
    int top = (r.bottom - height) / 2;
    if (top < 0) top = 0;
    int x0 = Margin - s->scroll;
    bool enabled = IsWindowEnabled(edit);
    if (!enabled) SetTextColor(dc, ColourGrayText);
    TextOut(dc, (int16_t)x0, (int16_t)top, shown.c_str(), (int16_t)shown.size());
    size_t a = SelStart(s), b = SelEnd(s);
    // The selection is drawn over the plain text, and only while the field has the focus; it
    // survives the loss of focus unseen.
    if (s->focused && a < b) {
        COLORREF oldText = SetTextColor(dc, ColourHighlight);
        COLORREF oldBk = SetBkColor(dc, ColourSelection);
        SetBkMode(dc, OPAQUE);
        TextOut(dc, (int16_t)(x0 + WidthOf(dc, shown, a)), (int16_t)top, shown.c_str() + a,
                (int16_t)(b - a));
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    }
    // The insertion point follows from every repaint, so moving s->caret and repainting is enough
    // to move it.
    if (s->focused) SetCaretPos((int16_t)(x0 + WidthOf(dc, shown, s->caret)), (int16_t)top);
}

int CaretHeight(HWND edit, const EditState* s) {
    HDC dc = GetDC(edit);
    SelectObject(dc, ControlFont(s->font));
    int height = LineHeight(dc);
    ReleaseDC(edit, dc);
    return height;
}

void Notify(HWND edit, WORD code) {
    HWND parent = GetParent(edit);
    if (parent) SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(edit), MAKELPARAM(edit, code));
}

// Either notice may lead the parent to destroy the field and free its state, so callers must not
// touch the EditState after this.
void Changed(HWND edit) {
    Notify(edit, EN_UPDATE);
    if (!IsWindow(edit)) return;
    RepaintNow(edit, PaintEdit);
    Notify(edit, EN_CHANGE);
}

void MoveCaret(HWND edit, EditState* s, size_t to, bool extend) {
    // Clamped here, so the right arrow can ask for one past the end.
    s->caret = std::min(to, s->text.size());
    // Without extending, the anchor follows the caret and the selection closes.
    if (!extend) s->anchor = s->caret;
    RepaintNow(edit, PaintEdit);
}

// False means there was nothing selected, and Backspace and Delete then remove a single character
// instead.
bool DeleteSelection(EditState* s) {
    size_t a = SelStart(s), b = SelEnd(s);
    if (a == b) return false;
    EraseText(s, a, b - a);
    s->anchor = s->caret = a;
    return true;
}

void TypeChar(HWND edit, EditState* s, char c) {
    DWORD style = GetWindowLong(edit, GWL_STYLE);
    if (style & ES_UPPERCASE) c = (char)AnsiUpperChar((uint8_t)c);
    size_t selected = SelEnd(s) - SelStart(s);
    // The selection is about to be replaced, so it does not count: 10 characters with 3 selected
    // make 8 after typing, which a limit of 8 allows. With a limit of 7 the key is refused and the
    // selection stays.
    if (s->text.size() - selected + 1 > s->limit) {
        MessageBeep(0);
        Notify(edit, EN_MAXTEXT);
        return;
    }
    // Leaves the caret at the start of the gap, which is where the new character goes.
    DeleteSelection(s);
    // Must precede the insert, so that the insert finds room and the string never reallocates by
    // itself.
    MakeRoom(s->text, s->text.size() + 1);
    s->text.insert(s->caret, 1, c);
    s->anchor = ++s->caret;
    Changed(edit);
}

void OnChar(HWND edit, EditState* s, BYTE c) {
    if (c == VK_BACK) {
        if (!DeleteSelection(s)) {
            if (s->caret == 0) return;
            EraseText(s, --s->caret, 1);
            s->anchor = s->caret;
        }
        Changed(edit);
        return;
    }
    // Enter, Tab, Escape and the Ctrl letters arrive as codes below the space and are not text.
    if (c < ' ' || c == 0x7F) return;
    // A character the field cannot hold is refused aloud, never left out in
    // silence: a password must be exactly what was typed.
    if (IsUndefinedAnsi(c)) {
        MessageBeep(0);
        return;
    }
    TypeChar(edit, s, (char)c);
}

// Returns true for keys the field uses, even when nothing changes, such as Delete at the end; the
// rest go to DefWindowProc.
bool OnKeyDown(HWND edit, EditState* s, WPARAM vk) {
    // The key is down when the high bit is set, which makes the value negative.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
    case VK_LEFT:
        // With a selection and no Shift, the arrow only closes it, at its left end here and its
        // right end for VK_RIGHT, without a further step.
        if (!shift && SelStart(s) != SelEnd(s))
            MoveCaret(edit, s, SelStart(s), false);
        else
            MoveCaret(edit, s, s->caret ? s->caret - 1 : 0, shift);
        return true;
    case VK_RIGHT:
        if (!shift && SelStart(s) != SelEnd(s))
            MoveCaret(edit, s, SelEnd(s), false);
        else
            MoveCaret(edit, s, s->caret + 1, shift);
        return true;
    case VK_HOME:
        MoveCaret(edit, s, 0, shift);
        return true;
    case VK_END:
        MoveCaret(edit, s, s->text.size(), shift);
        return true;
    case VK_DELETE:
        if (!DeleteSelection(s)) {
            if (s->caret >= s->text.size()) return true;
            EraseText(s, s->caret, 1);
        }
        Changed(edit);
        return true;
    default:
        return false;
    }
}

// Finds the gap between characters nearest to x. With letters 8 wide and no scroll, x 5 is 3 into
// the text, before the middle of the first letter, and gives 0; x 7 gives 1. Past the last middle
// it gives the text's length.
size_t CharAt(HWND edit, EditState* s, int x) {
    HDC dc = GetDC(edit);
    SelectObject(dc, ControlFont(s->font));
    std::string shown = Shown(s);
    int target = x - Margin + s->scroll;
    size_t best = shown.size();
    for (size_t i = 0; i < shown.size(); ++i) {
        int left = WidthOf(dc, shown, i), right = WidthOf(dc, shown, i + 1);
        if (target < (left + right) / 2) {
            best = i;
            break;
        }
    }
    ReleaseDC(edit, dc);
    return best;
}

}  // namespace

LRESULT EditWindowProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState* s = ControlStateFor<EditState>(edit, message, lParam);
    switch (message) {
    case WM_NCCREATE:
        // The mark must be set before the first painting, so the style is read at the earliest
        // creation message.
        if (GetWindowLong(edit, GWL_STYLE) & ES_PASSWORD) s->passwordChar = '*';
        break;
    case WM_CREATE:
        ReplaceText(s, CreationText(lParam).c_str());
        return 0;
    case WM_NCDESTROY:
        // ControlStateFor makes no state for this message, so `s` may be null here and in no other
        // case.
        if (s) WipeText(s->text);
        FreeControlState(edit, s);
        return DefWindowProc(edit, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        // Claims the erasing as done, since PaintEdit fills the background itself.
        return 1;
    case WM_PAINT:
        PaintOnRequest(edit, PaintEdit);
        return 0;
    case WM_SETTEXT:
        // Handled here rather than in ControlTextMessage, because the old text must be wiped, the
        // selection and scroll reset, and the parent told.
        ReplaceText(s, lParam ? (const char*)lParam : "");
        s->anchor = s->caret = 0;
        s->scroll = 0;
        Changed(edit);
        return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_ENABLE:
        return ControlTextMessage(edit, *s, PaintEdit, message, wParam, lParam);
    case WM_SETFOCUS:
        s->focused = true;
        // The caret must exist before the repaint, which places it, and is shown only once it
        // stands in the right spot.
        CreateCaret(edit, 0, 1, (int16_t)CaretHeight(edit, s));
        RepaintNow(edit, PaintEdit);
        ShowCaret(edit);
        Notify(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Cleared before the repaint, so that PaintEdit neither draws the selection nor moves a
        // caret that is gone.
        s->focused = false;
        DestroyCaret();
        if (GetCapture() == edit) ReleaseCapture();
        RepaintNow(edit, PaintEdit);
        Notify(edit, EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        OnChar(edit, s, (BYTE)wParam);
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(edit, s, wParam)) return 0;
        break;
    case WM_LBUTTONDOWN:
        SetFocus(edit);
        SetCapture(edit);
        // Shift keeps the anchor and stretches the selection to the click; a plain click starts a
        // new one there.
        MoveCaret(edit, s, CharAt(edit, s, (int16_t)LOWORD(lParam)), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        // Capture marks a drag begun in this field; the anchor stays where the button went down.
        if (GetCapture() == edit)
            MoveCaret(edit, s, CharAt(edit, s, (int16_t)LOWORD(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == edit) ReleaseCapture();
        return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit rather than for none at all.
        s->limit = wParam ? (size_t)wParam : (size_t)0xFFFF;
        return 0;
    case EM_GETSEL:
        // Reported in order, start in the low word, even when the selection was made from right to
        // left.
        return MAKELONG(SelStart(s), SelEnd(s));
    case EM_SETSEL: {
        // Clamping lets 0xFFFF stand for the end: 0 and 0xFFFF on a text of 5 select 0 to 5.
        size_t a = std::min<size_t>(LOWORD(lParam), s->text.size());
        size_t b = std::min<size_t>(HIWORD(lParam), s->text.size());
        s->anchor = a;
        s->caret = b;
        RepaintNow(edit, PaintEdit);
        return 0;
    }
    case EM_SETPASSWORDCHAR:
        // Only the display changes; zero shows the text itself again.
        s->passwordChar = (char)wParam;
        RepaintNow(edit, PaintEdit);
        return 0;
    default:
        break;
    }
    return DefWindowProc(edit, message, wParam, lParam);
}

}  // namespace platform
