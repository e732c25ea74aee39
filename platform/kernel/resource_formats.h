// Byte layouts of the resources the resource compiler writes and the core
// reads. All numbers little-endian, all text cp1252 and zero-terminated.
#pragma once

#include <cstdint>

namespace platform {

// RT_BITMAP: a packed DIB (a BMP file without its 14-byte file header).
//
// RT_STRING: strings come in blocks of 16; block MAKEINTRESOURCE(id / 16 + 1)
// holds, for ids (block - 1) * 16 to (block - 1) * 16 + 15 in order, a length
// byte followed by that many bytes (no terminator). Missing ids have length 0.
//
// RT_ICON n: one icon image: BITMAPINFOHEADER (biHeight counts image and mask),
// colour table, XOR pixels, then the 1-bit AND mask (set = transparent).
//
// RT_GROUP_ICON: GroupIconHeader, then `count` GroupIconEntry records.
#pragma pack(push, 1)
struct GroupIconHeader {
    uint16_t reserved;  // 0
    uint16_t type;      // 1
    uint16_t count;
};
struct GroupIconEntry {
    uint8_t width;
    uint8_t height;
    uint8_t colourCount;
    uint8_t reserved;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t bytesInResource;
    uint16_t iconId;  // name of the RT_ICON resource
};
#pragma pack(pop)

// RT_DIALOG: the Windows 3.1 dialog template.
//   DWORD style; BYTE itemCount; WORD x, y, cx, cy (dialog units);
//   menu: string (0 = none); class: string (0 = the dialog class);
//   caption: string; if style has DS_SETFONT: WORD pointSize, face string.
// then itemCount items:
//   WORD x, y, cx, cy, id; DWORD style;
//   class: one byte 0x80 BUTTON, 0x81 EDIT, 0x82 STATIC, 0x83 LISTBOX,
//          0x84 SCROLLBAR, 0x85 COMBOBOX; any byte below 0x80 starts a
//          class-name string instead;
//   text: string; BYTE extraCount, followed by that many bytes.
enum DialogItemClass : uint8_t {
    ItemButton = 0x80,
    ItemEdit = 0x81,
    ItemStatic = 0x82,
    ItemListBox = 0x83,
    ItemScrollBar = 0x84,
    ItemComboBox = 0x85,
};

}  // namespace platform
