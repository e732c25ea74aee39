// A password typed into an edit leaves no trace in the memory the field
// lets go (every block freed is searched before it goes) nor in the spare
// room of the block it keeps once the text is shorter.
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "dialog_fixture.h"
#include "platform/dialog/control_text.h"
#include "platform/dialog/dialog_internal.h"

namespace {

// Typed one key at a time, so that no string of the test ever holds it. 40
// characters: the text outgrows its first block.
const char kSecret[] = "Qx7#Zk9!Wv3$Jp5&Tm2%Rb8*Hd4(Ns6)Lf1~Gc0^";
constexpr size_t kSecretLength = sizeof kSecret - 1;
// A piece this long of the secret counts as a trace of it.
constexpr size_t kPiece = 4;

bool HoldsPieceOfSecret(const void* memory, size_t size) {
    for (size_t at = 0; at + kPiece <= kSecretLength; ++at)
        if (memmem(memory, size, kSecret + at, kPiece)) return true;
    return false;
}

// Set while a test watches what is freed.
bool watchingFrees = false;
int freedWithSecret = 0;

}  // namespace

void* operator new(size_t size) {
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
namespace {

void Release(void* memory) {
    if (memory && watchingFrees && HoldsPieceOfSecret(memory, malloc_usable_size(memory)))
        ++freedWithSecret;
    std::free(memory);
}

}  // namespace

void operator delete(void* memory) noexcept { Release(memory); }
void operator delete(void* memory, size_t) noexcept { Release(memory); }

namespace dialogtest {
namespace {

constexpr int PasswordDialog = 300;
constexpr int PasswordEdit = 11;

struct SecretCase {
    const char* name;
    // What is done to the typed text while the dialog is open; null: nothing.
    void (*change)(HWND dialog, platform::headless::HeadlessBackend* keys);
};

void SelectAllAndType(HWND, platform::headless::HeadlessBackend* keys) {
    keys->keyPress(VK_HOME, 0, platform::ModShift);
    keys->keyPress('X', 'x');
}
void SetText(HWND dialog, platform::headless::HeadlessBackend*) {
    SetDlgItemText(dialog, PasswordEdit, "");
}

void PrintTo(const SecretCase& c, std::ostream* out) { *out << c.name; }

const SecretCase kSecretCases[] = {
    {"DialogEnds", nullptr},
    {"SelectionTypedOver", SelectAllAndType},
    {"TextSet", SetText},
};

class EditSecret : public DialogTest, public ::testing::WithParamInterface<SecretCase> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        addDialog(PasswordDialog,
                  TemplateBuilder(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 150, 40, "P")
                      .item(PasswordEdit, platform::ItemEdit,
                            ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 5, 5, 100, 13)
                      .item(IDOK, platform::ItemButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 22, 40,
                            14, "OK")
                      .bytes());
    }
    void TearDown() override {
        watchingFrees = false;
        DialogTest::TearDown();
    }
    // The edit's text block, its spare room included, searched where it is:
    // a copy would be freed with the password in it.
    static const std::string& Storage(HWND edit) {
        return static_cast<const platform::ControlText*>(platform::WindowClassData(edit))->text;
    }
};

TEST_P(EditSecret, LeavesNoTraceOfThePassword) {
    const SecretCase& c = GetParam();
    bool typedIsThere = false, traceAfterChange = true;
    freedWithSecret = 0;
    watchingFrees = true;
    run(PasswordDialog,
        {[&] {
             for (const char* k = kSecret; *k; ++k) backend->keyPress(0, (uint8_t)*k);
         },
         [&] {
             // Else the search below would look in the wrong place.
             const std::string& text = Storage(item(PasswordEdit));
             typedIsThere = memmem(text.data(), text.size(), kSecret, kSecretLength) != nullptr;
             if (c.change) c.change(dialog(), backend);
         },
         [&] {
             const std::string& text = Storage(item(PasswordEdit));
             traceAfterChange = c.change && HoldsPieceOfSecret(text.data(), text.capacity());
             EndDialog(dialog(), IDOK);
         }});
    watchingFrees = false;
    EXPECT_TRUE(typedIsThere);
    EXPECT_FALSE(traceAfterChange) << "the edit's block still holds what was taken out";
    EXPECT_EQ(freedWithSecret, 0) << "blocks let go with a piece of the password in them";
}

INSTANTIATE_TEST_SUITE_P(Dialog, EditSecret, ::testing::ValuesIn(kSecretCases),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace dialogtest
