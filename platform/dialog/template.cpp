// Reading a dialog template in the Windows 3.1 layout.
#include <cstring>

#include "platform/dialog/dialog_internal.h"
#include "platform/kernel/resource_formats.h"

namespace platform {

namespace {

// Reads little-endian values from a bounded buffer. A failure sticks: fail() moves to the end, so
// later reads of data yield 0 or an empty string and ok() stays false. A caller can read many
// fields and check once.
class TemplateReader {
public:
    TemplateReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    bool ok() const { return ok_; }
    uint8_t byte() {
        if (pos_ + 1 > size_) return fail();
        return bytes_[pos_++];
    }
    uint16_t word() {
        if (pos_ + 2 > size_) return fail();
        uint16_t v = (uint16_t)(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t dword() {
        // Separate statements fix the order, low word first; in a single expression the compiler
        // could call word() in either order.
        uint32_t lo = word();
        uint32_t hi = word();
        return lo | (hi << 16);
    }
    std::string string() {
        std::string s;
        while (true) {
            if (pos_ >= size_) {
                fail();
                return s;
            }
            char c = (char)bytes_[pos_++];
            if (c == 0) return s;
            s += c;
        }
    }
    void skip(size_t n) {
        if (pos_ + n > size_) {
            fail();
            return;
        }
        pos_ += n;
    }
    // At the end this gives 0 without marking a failure; the read that follows does that.
    uint8_t peek() const { return pos_ < size_ ? bytes_[pos_] : 0; }

private:
    uint8_t fail() {
        ok_ = false;
        pos_ = size_;
        return 0;
    }
    const uint8_t* bytes_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

std::string PredefinedClass(uint8_t code) {
    switch (code) {
    case ItemButton:
        return "BUTTON";
    case ItemEdit:
        return "EDIT";
    case ItemStatic:
        return "STATIC";
    case ItemListBox:
        return "LISTBOX";
    case ItemScrollBar:
        return "SCROLLBAR";
    case ItemComboBox:
        return "COMBOBOX";
    default:
        return "";
    }
}

}  // namespace

bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out) {
    if (!bytes || !out) return false;
    TemplateReader in(bytes, size);
    DialogTemplate t;
    t.style = in.dword();
    uint8_t count = in.byte();
    t.x = (int16_t)in.word();
    t.y = (int16_t)in.word();
    t.cx = (int16_t)in.word();
    t.cy = (int16_t)in.word();
    t.menu = in.string();
    t.className = in.string();
    t.caption = in.string();
    // The font fields are in the bytes only with this flag; reading them without it would shift
    // everything after.
    if (t.style & DS_SETFONT) {
        t.hasFont = true;
        t.pointSize = (int16_t)in.word();
        t.face = in.string();
    }
    for (int i = 0; i < count && in.ok(); ++i) {
        DialogItemTemplate item;
        item.x = (int16_t)in.word();
        item.y = (int16_t)in.word();
        item.cx = (int16_t)in.word();
        item.cy = (int16_t)in.word();
        item.id = in.word();
        item.style = in.dword();
        // A first byte of 0x80 or more is a one-byte class code; a lower one belongs to a class
        // name and must stay unread for string().
        if (in.peek() >= 0x80) {
            uint8_t code = in.byte();
            item.className = PredefinedClass(code);
            if (item.className.empty()) return false;
        } else {
            item.className = in.string();
        }
        item.text = in.string();
        // Each item ends with a length byte and that many extra bytes: a 3 skips three, a 0 none.
        in.skip(in.byte());
        t.items.push_back(item);
    }
    // One check covers header and items. *out is written only after it, so a cut-off template
    // leaves *out unchanged.
    if (!in.ok()) return false;
    *out = std::move(t);
    return true;
}

}  // namespace platform
