// DrawText: lines broken at line feeds and, with DT_WORDBREAK, at blanks;
// '&' mnemonics underlined; aligned and clipped to the rectangle.
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/text_render.h"

using namespace platform;

namespace {

// `underlined` runs parallel to `text`, one flag a byte, and lines hold offsets into both. The
// offsets count stripped text, not the caller's string.
struct Layout {
    std::string text;  // what is shown: the mnemonic marks taken out
    std::vector<uint8_t> underlined;
    struct Line {
        int start;
        int length;
        int width;
    };
    std::vector<Line> lines;
};

// "&File" becomes "File" with the F flagged; "A&&B" becomes "A&B" with nothing flagged. With
// `prefixes` false each '&' is kept as it is.
void StripPrefixes(const char* text, int length, bool prefixes, Layout& out) {
    out.text.reserve(length);
    out.underlined.reserve(length);
    for (int i = 0; i < length; ++i) {
        char ch = text[i];
        if (prefixes && ch == '&') {
            if (i + 1 >= length) break;  // a lone '&' at the end shows nothing
            ++i;
            out.text.push_back(text[i]);
            out.underlined.push_back(text[i] != '&');
            continue;
        }
        out.text.push_back(ch);
        out.underlined.push_back(0);
    }
}

// Measures with the tab width that DrawText later draws with, so breaking and alignment agree with
// what is shown.
int WidthOf(RealizedFont& font, const Layout& layout, int start, int length, int tabWidth) {
    TextLine line;
    line.text = layout.text.data() + start;
    line.length = length;
    line.tabWidth = tabWidth;
    return LineWidth(font, line);
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Breaks [start, end) into lines no wider than `limit` where blanks allow;
// a word wider than the limit keeps a line of its own.
void BreakWords(RealizedFont& font, Layout& layout, int start, int end, int limit, int tabWidth) {
    const std::string& s = layout.text;
    int pos = start;
    // Runs at least once, so an empty stretch between two line feeds still gives a line and takes
    // its height.
    do {
        int lineEnd = pos;  // end of the last word that fits
        int scan = pos;
        while (scan < end) {
            int wordEnd = scan;
            while (wordEnd < end && IsBlank(s[wordEnd])) ++wordEnd;
            while (wordEnd < end && !IsBlank(s[wordEnd])) ++wordEnd;
            // Tested only once a word has been taken, so each pass moves on even when the first
            // word is too wide. With 10-pixel characters and a limit of 50, "aaa bbb" measures 70,
            // so "aaa" stands alone at 30 and the next line starts at "bbb".
            if (lineEnd > pos && WidthOf(font, layout, pos, wordEnd - pos, tabWidth) > limit) break;
            lineEnd = wordEnd;
            scan = wordEnd;
            if (WidthOf(font, layout, pos, lineEnd - pos, tabWidth) > limit) break;
        }
        // Blanks at the end are left out of the width, or they would push centred and
        // right-aligned text to the left.
        int shownEnd = lineEnd;
        while (shownEnd > pos && IsBlank(s[shownEnd - 1])) --shownEnd;
        layout.lines.push_back(
            {pos, shownEnd - pos, WidthOf(font, layout, pos, shownEnd - pos, tabWidth)});
        pos = lineEnd;
        while (pos < end && IsBlank(s[pos])) ++pos;
    } while (pos < end);
}

void BreakLines(RealizedFont& font, Layout& layout, UINT format, int limit, int tabWidth) {
    int n = (int)layout.text.size();
    // Line feeds are not looked for here and DT_WORDBREAK has no effect. Empty text still gives
    // one line, while without DT_SINGLELINE it gives none and a height of 0.
    if (format & DT_SINGLELINE) {
        layout.lines.push_back({0, n, WidthOf(font, layout, 0, n, tabWidth)});
        return;
    }
    int pos = 0;
    while (pos < n) {
        int end = pos;
        while (end < n && layout.text[end] != '\r' && layout.text[end] != '\n') ++end;
        if (format & DT_WORDBREAK) {
            BreakWords(font, layout, pos, end, limit, tabWidth);
        } else {
            layout.lines.push_back(
                {pos, end - pos, WidthOf(font, layout, pos, end - pos, tabWidth)});
        }
        // A CR LF pair is one break, and either alone is one too. "a\n\nb" makes three lines; a
        // break at the very end adds no empty line after it.
        if (end < n && layout.text[end] == '\r') ++end;
        if (end < n && layout.text[end] == '\n') ++end;
        pos = end;
    }
}

}  // namespace

// Gives the height of the text; with DT_VCENTER or DT_BOTTOM, the distance
// from the rectangle's top to the bottom of the text.
int16_t DrawText(HDC dc, LPCSTR text, int16_t length, LPRECT rect, UINT format) {
    if (!LookupDC(dc) || !text || !rect) return 0;
    int n = length < 0 ? (int)std::strlen(text) : length;
    RealizedFont& font = FontOfDC(dc);
    // Tab stops are eight average characters apart, 48 pixels for an average of 6; 0 stands for
    // tabs not expanded.
    int tabWidth = (format & DT_EXPANDTABS) ? 8 * font.aveCharWidth : 0;

    Layout layout;
    StripPrefixes(text, n, !(format & DT_NOPREFIX), layout);
    BreakLines(font, layout, format, rect->right - rect->left, tabWidth);

    int lineHeight = font.height;
    int textHeight = (int)layout.lines.size() * lineHeight;
    int top = rect->top;
    // Vertical alignment applies to a single line only. In a rectangle from 10 to 50 with a line
    // height of 16, DT_VCENTER puts the top at 22 and the result is 12 + 16 = 28.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    int result = top - rect->top + textHeight;

    // Answered before the target is opened, so measuring works for a window that cannot be drawn
    // on now. Left and top stay put, and the plain text height is returned, without the alignment
    // offset.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Layout::Line& line : layout.lines) widest = std::max(widest, line.width);
        rect->right = (int16_t)(rect->left + widest);
        rect->bottom = (int16_t)(rect->top + textHeight);
        return (int16_t)textHeight;
    }

    DrawTarget t;
    // The caller still gets the layout's height when nothing can be painted.
    if (!OpenTarget(dc, t)) return (int16_t)result;
    if (!(format & DT_NOCLIP))
        IntersectTargetClip(t, rect->left, rect->top, rect->right, rect->bottom);
    int y = top;
    for (const Layout::Line& line : layout.lines) {
        int x = rect->left;
        // A line wider than the rectangle sticks out on both sides: 60 pixels in 40 start 10 left
        // of the edge, and the clip cuts them unless DT_NOCLIP is set.
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        TextLine shown;
        shown.text = layout.text.data() + line.start;
        shown.length = line.length;
        shown.underlined = layout.underlined.data() + line.start;
        shown.tabWidth = tabWidth;
        DrawTextLine(t, font, shown, x, y);
        y += lineHeight;
    }
    return (int16_t)result;
}
