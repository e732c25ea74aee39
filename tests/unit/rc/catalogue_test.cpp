// The module's own catalogue, resources/quorin.rc, as the program will find it.
// The numbers here are written out rather than taken from
// resources/resource_ids.h: they are what the module must hold, so they check
// that header too.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/rc/module_definition.h"
#include "tools/rc/resource_model.h"
#include "tools/rc/script_compiler.h"

namespace {

using rc::ResourceId;

// The script is compiled on the first call and shared by all tests here. The vector lives until
// the program ends, so the pointers that Find returns stay valid.
const std::vector<rc::Resource>& Catalogue() {
    static const std::vector<rc::Resource> resources =
        rc::CompileScriptFile(QUORIN_SOURCE_DIR "/resources/quorin.rc", {QUORIN_SOURCE_DIR});
    return resources;
}

// Compares the numeric flag, the number and the text of both identifiers, so a resource numbered 1
// is never taken for one named "1". Returns null if nothing matches.
const rc::Resource* Find(const ResourceId& type, const ResourceId& name) {
    for (const rc::Resource& r : Catalogue())
        if (r.type.numeric == type.numeric && r.type.number == type.number &&
            r.type.name == type.name && r.name.numeric == name.numeric &&
            r.name.number == name.number && r.name.name == name.name)
            return &r;
    return nullptr;
}

// Reads a dialog template back, independently of the compiler's writer.
struct Item {
    // Read as unsigned 16-bit words, so a negative coordinate would show up as a large number: -1
    // as 65535.
    int x, y, cx, cy;
    uint16_t id;
    uint32_t style;
    // The reader expects a predefined class, stored as one byte. A class stored by name would
    // shift all the fields after it.
    uint8_t classByte;
    std::string text;
};
struct Template {
    uint32_t style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, face;
    int pointSize = 0;
    std::vector<Item> items;
    // Stays false unless the reader gets through every item and stops exactly at the last byte.
    bool wellFormed = false;
};

// Walks the bytes once, with `at` as the shared position that the three lambdas move on. Access
// goes through at(), so a template cut short throws instead of reading past its end.
Template ReadTemplate(const std::vector<uint8_t>& b) {
    Template t;
    size_t at = 0;
    // Low byte first: 0xC8 then 0x90 gives 0x90C8.
    auto word = [&] {
        at += 2;
        return static_cast<uint16_t>(b.at(at - 2) | (b.at(at - 1) << 8));
    };
    auto dword = [&] {
        // The low half is read in a statement of its own, because the operands of | may be
        // evaluated in either order and each call to word() moves the position.
        const uint32_t low = word();
        return low | (static_cast<uint32_t>(word()) << 16);
    };
    auto text = [&] {
        std::string s;
        while (b.at(at) != 0) s += static_cast<char>(b.at(at++));
        ++at;
        return s;
    };
    t.style = dword();
    const int count = b.at(at++);
    // The comma operator runs these reads from left to right, in the order of the layout.
    t.x = word(), t.y = word(), t.cx = word(), t.cy = word();
    // Both must be empty strings, one zero byte each. Otherwise the template comes back early with
    // wellFormed still false.
    if (!text().empty() || !text().empty()) return t;  // menu, class
    t.caption = text();
    // 0x40 is DS_SETFONT. Without it the template has no point size or face name, and the items
    // follow the caption directly.
    if (t.style & 0x40) t.pointSize = word(), t.face = text();
    for (int i = 0; i < count; ++i) {
        Item item{};
        item.x = word(), item.y = word(), item.cx = word(), item.cy = word();
        item.id = word();
        item.style = dword();
        item.classByte = b.at(at++);
        item.text = text();
        // Each item ends with a count byte and that many bytes of extra data. A count of 0 moves
        // on by one byte, a count of 4 by five.
        at += 1 + b.at(at);
        t.items.push_back(item);
    }
    t.wellFormed = at == b.size();
    return t;
}

TEST(Catalogue, HoldsEveryResourceTheProgramLooksUp) {
    for (int n = 1; n <= 30; ++n)
        EXPECT_NE(
            Find(ResourceId::Number(rc::TypeBitmap), ResourceId::Name("BILD" + std::to_string(n))),
            nullptr)
            << n;
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(
            Find(ResourceId::Number(rc::TypeBitmap), ResourceId::Name("TEXT" + std::to_string(n))),
            nullptr)
            << n;
    for (int n = 1; n <= 5; ++n)
        EXPECT_NE(Find(ResourceId::Name("WAVE"), ResourceId::Name("WAVE" + std::to_string(n))),
                  nullptr)
            << n;
    EXPECT_NE(Find(ResourceId::Number(rc::TypeIcon), ResourceId::Number(1)), nullptr);
    EXPECT_NE(Find(ResourceId::Number(rc::TypeGroupIcon), ResourceId::Number(100)), nullptr);
    for (int id = 2000; id <= 2003; ++id)
        EXPECT_NE(Find(ResourceId::Number(rc::TypeDialog), ResourceId::Number(id)), nullptr) << id;
    // The pictures stop at 30, so one more has to be noticed here.
    EXPECT_EQ(Find(ResourceId::Number(rc::TypeBitmap), ResourceId::Name("BILD31")), nullptr);
}

TEST(Catalogue, StringTableHoldsTheTextsInWindowsAnsi) {
    std::map<int, std::string> strings;
    for (const rc::Resource& r : Catalogue()) {
        if (!r.type.numeric || r.type.number != rc::TypeString) continue;
        size_t at = 0;
        // A string resource is a block of 16 slots, each a length byte followed by that many
        // characters. Unused slots still have their length byte, 0.
        for (int slot = 0; slot < 16; ++slot) {
            const size_t length = r.bytes.at(at++);
            // Blocks are numbered from 1. Block 63, slot 8 gives 62 * 16 + 8 = 1000, the first
            // string expected below. Empty slots are left out of the map.
            if (length)
                strings[(r.name.number - 1) * 16 + slot] =
                    std::string(r.bytes.begin() + at, r.bytes.begin() + at + length);
            at += length;
        }
        // The sixteenth slot must end the block, with nothing behind it.
        EXPECT_EQ(at, r.bytes.size());
    }
    // Some literals are split after an escape such as \xFC because a hexadecimal escape takes in
    // every hex digit that follows; "\xFCberein" would swallow the b and e.
    const std::map<int, std::string> expected = {
        {1000, "PWProtected"},
        {1001, "control.ini"},
        {1002, "ScreenSaver"},
        {1003, "Password"},
        {1004,
         "Die Eintr\xE4ge f\xFCr Neues Kennwort und Kennwort neu eingeben stimmen nicht \xFC"
         "berein.\n\nVersuchen Sie es erneut."},
        {1005, "Kennwort\xE4nderung"},
        {1006,
         "Der Eintrag f\xFCr Ihr altes Kennwort ist ung\xFCltig.\n\n\xDC"
         "berpr\xFC"
         "fen Sie Ihr Kennwort und "
         "Versuchen Sie es erneut."},
        {1007, "ScreenSaver.Quorin"},
        {1008,
         "Nicht gen\xFCgend Speicherkapazit\xE4t vorhanden, um Hilfe zu starten.\n\nSchlie\xDF"
         "en Sie eine "
         "oder mehrere Applikationen und versuchen Sie es erneut."},
        {1009, "graph.hlp"},
        {1010,
         "Die Einstellungen konnten nicht gespeichert werden.\n\n\xDC"
         "berpr\xFC"
         "fen Sie, ob der Ordner "
         "f\xFCr control.ini beschreibbar ist, und versuchen Sie es erneut."},
        {1011,
         "Das Kennwort konnte nicht gespeichert werden; es gilt weiterhin das bisherige "
         "Kennwort.\n\n\xDC"
         "berpr\xFC"
         "fen Sie, ob der Ordner f\xFCr control.ini beschreibbar ist, und versuchen Sie es "
         "erneut."},
    };
    // Comparing whole maps also catches a string that is present but not listed.
    EXPECT_EQ(strings, expected);
}

TEST(Catalogue, DialogsKeepTheirControlsInTemplateOrder) {
    // The order matters because Windows moves the focus through controls in template order. 0xFFFF
    // is the id -1 in 16 bits, which several controls of one dialog may share.
    const std::map<int, std::vector<uint16_t>> ids = {
        {2000, {100, 104, 101, 105, 102, 106, 1, 109, 2}},
        {2001, {0xFFFF, 103, 107, 1, 2, 108}},
        {2002, {108, 0xFFFF, 1}},
        {2003, {1, 2, 0xFFFF, 119, 118, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 120, 0xFFFF, 140}},
    };
    for (const auto& [dialogId, expectedIds] : ids) {
        const rc::Resource* dialog =
            Find(ResourceId::Number(rc::TypeDialog), ResourceId::Number(dialogId));
        ASSERT_NE(dialog, nullptr);
        const Template t = ReadTemplate(dialog->bytes);
        EXPECT_TRUE(t.wellFormed) << dialogId;
        std::vector<uint16_t> got;
        for (const Item& item : t.items) {
            got.push_back(item.id);
            // WS_CHILD and WS_VISIBLE together; both bits must be set, whatever else the style
            // holds.
            EXPECT_EQ(item.style & 0x50000000u, 0x50000000u) << dialogId << " item " << item.id;
        }
        EXPECT_EQ(got, expectedIds) << dialogId;
    }
}

TEST(Catalogue, ConfigureDialogFitsTheSoundCheckboxInFreeSpace) {
    const Template t =
        ReadTemplate(Find(ResourceId::Number(rc::TypeDialog), ResourceId::Number(2003))->bytes);
    EXPECT_EQ(t.caption, "Quorin\xB4s Bildschirmschoner");
    EXPECT_EQ(t.face, "Helv");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.style, 0x90C800C0u);  // popup, visible, caption, system menu, modal frame, font
    ASSERT_FALSE(t.items.empty());
    // The checkbox has to be the last item, which also places it last in the tab order.
    const Item& sound = t.items.back();
    ASSERT_EQ(sound.id, 140);
    // 0x80 is the predefined button class.
    EXPECT_EQ(sound.classByte, 0x80);
    EXPECT_EQ(sound.style & 0x0F, 0x03u);    // BS_AUTOCHECKBOX
    EXPECT_TRUE(sound.style & 0x00010000u);  // WS_TABSTOP
    EXPECT_GE(sound.x, 0);
    EXPECT_GE(sound.y, 0);
    // Position plus size gives the right edge, which may touch the dialog's own edge but not pass
    // it.
    EXPECT_LE(sound.x + sound.cx, t.cx);
    EXPECT_LE(sound.y + sound.cy, t.cy);
    for (const Item& other : t.items) {
        if (&other == &sound) continue;
        // Two rectangles are apart if one lies wholly to the left of, right of, above or below the
        // other. Shared edges count as apart: a control from x 10 with width 20 and another
        // starting at 30 do not overlap.
        const bool apart = sound.x + sound.cx <= other.x || other.x + other.cx <= sound.x ||
                           sound.y + sound.cy <= other.y || other.y + other.cy <= sound.y;
        EXPECT_TRUE(apart) << "overlaps control " << other.id << " \"" << other.text << "\"";
    }
}

TEST(Catalogue, ModuleDefinitionNamesTheSaverAndItsExports) {
    const rc::ModuleDefinition module =
        rc::ParseModuleDefinitionFile(QUORIN_SOURCE_DIR "/resources/quorin.def");
    EXPECT_EQ(module.name, "Quorin");
    EXPECT_EQ(module.description, "SCRNSAVE :Quorin");
    EXPECT_EQ(module.heapSize, 4096u);
    EXPECT_EQ(module.stackSize, 8192u);
    std::vector<std::string> names;
    for (const auto& entry : module.exports) names.push_back(entry.name);
    // The comparison covers the order of the exports as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "SCREENSAVERPROC", "SCREENSAVERCONFIGUREDIALOG", "DLGCHANGEPASSWORD",
                         "DLGGETPASSWORD", "DLGINVALIDPASSWORD", "HELPMESSAGEFILTERHOOKFUNCTION"}));
}

}  // namespace
