/*
 * Draws or measures one line of text for a DC by wrapping the caller's characters in a TextLine
 * that leaves tabs unexpanded and underlines nothing.
 */
#include "platform/gdi.h"
#include "platform/gdi/text_render.h"

using namespace platform;

BOOL TextOut(HDC dc, int16_t x, int16_t y, LPCSTR text, int16_t length) {
    if (!LookupDC(dc)) return FALSE;
    if (!text || length <= 0) return TRUE;
    DrawTarget t;
    if (!OpenTarget(dc, t)) return TRUE;
    TextLine line;
    line.text = text;
    line.length = length;
    DrawTextLine(t, FontOfDC(dc), line, x, y);
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int16_t length) {
    RealizedFont& font = FontOfDC(dc);
    TextLine line;
    line.text = text;
    // Null text or a negative length measures as an empty line, which still has the font's height.
    line.length = text && length > 0 ? length : 0;
    return (DWORD)MAKELONG(LineWidth(font, line), font.height);
}
