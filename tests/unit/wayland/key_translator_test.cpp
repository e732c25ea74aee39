// Keys from a compositor's keymap as a Windows keyboard driver reports them:
// the German layout's AltGr characters and umlauts, a dead key composing
// with the next, a character cp1252 lacks, repeats and the modifiers.
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <optional>
#include <vector>

#include "platform/text/cp1252.h"
#include "platform/wayland/xkb_keys.h"

namespace {

using platform::BackendEvent;
using platform::EventKind;
using platform::wayland::KeyTranslator;

// The real modifier bits of xkb's standard keymaps.
constexpr uint32_t kShiftBit = 1u << 0;
constexpr uint32_t kMod5Bit = 1u << 7;  // AltGr's level three

struct Typed {
    const char* name;
    const char* layout;
    std::vector<uint32_t> keys;  // pressed in turn, each released before the next
    uint32_t heldMods;           // as the compositor reports them while the keys go down
    uint8_t ch;                  // what the last key types
};

const Typed kTyped[] = {
    {"PlainLetter", "us", {KEY_A}, 0, 'a'},
    {"ShiftedLetter", "us", {KEY_A}, kShiftBit, 'A'},
    {"GermanZIsY", "de", {KEY_Y}, 0, 'z'},
    {"AltGrQIsAt", "de", {KEY_Q}, kMod5Bit, '@'},
    {"AltGrEIsEuro", "de", {KEY_E}, kMod5Bit, 0x80},
    {"Umlaut", "de", {KEY_APOSTROPHE}, 0, 0xE4},
    {"SharpS", "de", {KEY_MINUS}, 0, 0xDF},
    {"DeadCircumflexThenA", "de", {KEY_GRAVE, KEY_A}, 0, 0xE2},
    {"OutsideCp1252", "ru", {KEY_A}, 0, platform::kUnmappableAnsi},
    {"ReturnTypesCarriageReturn", "us", {KEY_ENTER}, 0, '\r'},
};

class TypedKey : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedKey, TypesItsCp1252Character) {
    KeyTranslator keys;
    ASSERT_TRUE(keys.setKeymapByNames(GetParam().layout));
    keys.setModifiers(GetParam().heldMods, 0, 0, 0);
    std::optional<BackendEvent> last;
    for (uint32_t key : GetParam().keys) {
        last = keys.translate(key, true);
        keys.translate(key, false);
    }
    ASSERT_TRUE(last);
    EXPECT_EQ(last->kind, EventKind::KeyDown);
    EXPECT_EQ(last->ch, GetParam().ch);
}

INSTANTIATE_TEST_SUITE_P(Keymap, TypedKey, ::testing::ValuesIn(kTyped),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(KeyTranslator, ADeadKeyTypesNothingYetButIsAKeyDown) {
    KeyTranslator keys;
    ASSERT_TRUE(keys.setKeymapByNames("de"));
    const std::optional<BackendEvent> dead = keys.translate(KEY_GRAVE, true);
    ASSERT_TRUE(dead);
    EXPECT_EQ(dead->kind, EventKind::KeyDown);
    EXPECT_EQ(dead->ch, 0);
}

TEST(KeyTranslator, AltGrIsCtrlAltAndTheKeyItselfCounts) {
    KeyTranslator keys;
    ASSERT_TRUE(keys.setKeymapByNames("de"));
    // AltGr's own press already counts, before the compositor's modifiers say so.
    const std::optional<BackendEvent> altGr = keys.translate(KEY_RIGHTALT, true);
    ASSERT_TRUE(altGr);
    EXPECT_EQ(altGr->modifiers, platform::ModCtrl | platform::ModAlt);
    keys.setModifiers(kMod5Bit, 0, 0, 0);
    const std::optional<BackendEvent> q = keys.translate(KEY_Q, true);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->modifiers, platform::ModCtrl | platform::ModAlt);
    EXPECT_EQ(q->vk, 'Q');
    const std::optional<BackendEvent> shift = keys.translate(KEY_LEFTSHIFT, true);
    ASSERT_TRUE(shift);
    EXPECT_TRUE(shift->modifiers & platform::ModShift);
}

TEST(KeyTranslator, APressOfAHeldKeyIsARepeat) {
    KeyTranslator keys;
    ASSERT_TRUE(keys.setKeymapByNames("us"));
    EXPECT_FALSE(keys.translate(KEY_A, true)->repeat);
    EXPECT_TRUE(keys.translate(KEY_A, true)->repeat);
    EXPECT_FALSE(keys.translate(KEY_A, false)->repeat);
    EXPECT_FALSE(keys.translate(KEY_A, true)->repeat);
    EXPECT_TRUE(keys.repeats(KEY_A));
    EXPECT_FALSE(keys.repeats(KEY_LEFTSHIFT));
}

// A virtual keyboard (wtype, an on-screen keyboard) uploads a keymap of its
// own, whose keys sit wherever it likes: Return on the place of Escape, say.
// The keys that work a dialog are then the keys their symbols name.
TEST(KeyTranslator, KeysOfAVirtualKeymapAreWhatTheirSymbolsName) {
    const char* keymap =
        "xkb_keymap {\n"
        "xkb_keycodes \"(unnamed)\" { minimum = 8; maximum = 13;\n"
        "  <K1> = 9; <K2> = 10; <K3> = 11; <K4> = 12; <K5> = 13; };\n"
        "xkb_types \"(unnamed)\" { include \"complete\" };\n"
        "xkb_compatibility \"(unnamed)\" { include \"complete\" };\n"
        "xkb_symbols \"(unnamed)\" {\n"
        "  key <K1> {[Return]}; key <K2> {[Escape]}; key <K3> {[space]}; key <K4> {[BackSpace]};\n"
        "  key <K5> {[F1]};\n"
        "};\n"
        "};\n";
    KeyTranslator keys;
    ASSERT_TRUE(keys.setKeymap(keymap));
    struct Case {
        uint32_t key;  // kernel code: the xkb key code less 8
        uint16_t vk;
    };
    for (const Case& c :
         {Case{1, 0x0D}, Case{2, 0x1B}, Case{3, 0x20}, Case{4, 0x08}, Case{5, 0x70}}) {
        const std::optional<BackendEvent> down = keys.translate(c.key, true);
        ASSERT_TRUE(down) << c.key;
        EXPECT_EQ(down->vk, c.vk) << c.key;
        keys.translate(c.key, false);
    }
}

TEST(KeyTranslator, NoKeymapNoKeys) {
    KeyTranslator keys;
    EXPECT_FALSE(keys.setKeymap("not a keymap"));
    EXPECT_FALSE(keys.translate(KEY_A, true));
}

}  // namespace
