// A hand-made module with dialog templates, and a way to run a dialog
// modally while a test script acts at each idle turn of its loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/headless/headless.h"
#include "platform/kernel.h"
#include "platform/kernel/resource_formats.h"
#include "platform/module.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"
#include "tests/support/temp_dir.h"

namespace dialogtest {

// Writes a template in the Windows 3.1 RT_DIALOG layout.
class TemplateBuilder {
public:
    // DS_SETFONT is forced on because bytes() writes a point size and a face name without asking.
    // The bit tells a reader that those two fields are there; without it they would be read as the
    // first item.
    TemplateBuilder(DWORD style, int x, int y, int cx, int cy, const std::string& caption)
        : style_(style | DS_SETFONT), x_(x), y_(y), cx_(cx), cy_(cy), caption_(caption) {}

    // Items are written in the order of the calls, and that order is also the tab order the
    // keyboard tests expect. WS_CHILD and WS_VISIBLE are added here, so callers give just the
    // styles that differ. The returned reference lets the calls be chained.
    TemplateBuilder& item(int id, uint8_t itemClass, DWORD style, int x, int y, int cx, int cy,
                          const std::string& text = "") {
        items_.push_back(
            {id, itemClass, (DWORD)(style | WS_CHILD | WS_VISIBLE), x, y, cx, cy, text});
        return *this;
    }

    // Fields follow each other with no padding between them, numbers low byte first. A reader
    // finds each field by walking over the ones before it, so one field too many or too few shifts
    // the rest.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        dword(out, style_);
        // The count is a single byte, so a template can hold at most 255 items; 256 would be
        // written as 0.
        out.push_back((uint8_t)items_.size());
        word(out, x_);
        word(out, y_);
        word(out, cx_);
        word(out, cy_);
        out.push_back(0);  // no menu
        out.push_back(0);  // the dialog class
        text(out, caption_);
        // Point size, then face name: the pair that DS_SETFONT announces.
        word(out, 8);
        text(out, "MS Sans Serif");
        for (const Item& i : items_) {
            word(out, i.x);
            word(out, i.y);
            word(out, i.cx);
            word(out, i.cy);
            word(out, i.id);
            dword(out, i.style);
            // A single byte stands here in place of a class name string, so items are limited to
            // the predefined classes.
            out.push_back(i.itemClass);
            text(out, i.text);
            out.push_back(0);  // no extra bytes
        }
        return out;
    }

private:
    struct Item {
        int id;
        uint8_t itemClass;
        DWORD style;
        int x, y, cx, cy;
        std::string text;
    };
    // Keeps the low 16 bits, low byte first: 0x1234 becomes 34 12, and -1 becomes FF FF.
    static void word(std::vector<uint8_t>& out, int v) {
        out.push_back((uint8_t)(v & 0xFF));
        out.push_back((uint8_t)((v >> 8) & 0xFF));
    }
    // Low word first, so 0x80C80000 becomes 00 00 C8 80.
    static void dword(std::vector<uint8_t>& out, DWORD v) {
        word(out, (int)(v & 0xFFFF));
        word(out, (int)(v >> 16));
    }
    // Strings carry no length, just a closing zero. An empty one is that single zero byte, and a
    // zero inside the string would end it early for the reader.
    static void text(std::vector<uint8_t>& out, const std::string& s) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    DWORD style_;
    int x_, y_, cx_, cy_;
    std::string caption_;
    std::vector<Item> items_;
};

// The ids say nothing about order: the tab order comes from the sequence of items in MainTemplate.
constexpr int NameEdit = 107;
constexpr int ProtectBox = 118;
constexpr int SetButton = 119;
constexpr int NameLabel = 103;
constexpr int MainDialog = 100;
constexpr int InnerDialog = 101;

// A form like the password prompt: label, edit, check box, OK, Cancel, one more button.
inline std::vector<uint8_t> MainTemplate() {
    using namespace platform;
    // Several tests lean on this layout. The label stands right before the edit, so its mnemonic
    // leads there, and it has no WS_TABSTOP. WS_GROUP on OK, and on neither button after it, makes
    // the three push buttons one group for the arrow keys. The mnemonics are N, W and K.
    return TemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 200, 90,
                           "Test")
        .item(NameLabel, ItemStatic, SS_LEFT | WS_GROUP, 4, 8, 40, 9, "&Name:")
        .item(NameEdit, ItemEdit, ES_LEFT | WS_BORDER | WS_TABSTOP, 50, 6, 80, 13)
        .item(ProtectBox, ItemButton, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 26, 90, 10,
              "Kenn&wortschutz")
        .item(IDOK, ItemButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 60, 40, 14, "OK")
        .item(IDCANCEL, ItemButton, BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 46, 14, "Abbrechen")
        .item(SetButton, ItemButton, BS_PUSHBUTTON | WS_TABSTOP, 120, 60, 70, 14, "&Kennwort...")
        .bytes();
}

// Its button has the same id as OK in the main form. In a test that opens both, the recorded
// commands do not tell them apart; the dialog handle given to onCommand does.
inline std::vector<uint8_t> InnerTemplate() {
    using namespace platform;
    return TemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 120, 50,
                           "Inner")
        .item(IDOK, ItemButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 30, 40, 14, "OK")
        .bytes();
}

struct Command {
    int id;
    int code;
};

// What the scripted dialog procedure does and saw.
struct DialogScript {
    // FALSE tells the dialog manager that the callback has set the focus itself.
    std::function<BOOL(HWND)> onInit;  // default: TRUE
    // Gets the command first; gives true when it has handled it.
    std::function<bool(HWND, int id, int code)> onCommand;
    // Gets what is neither WM_INITDIALOG nor WM_COMMAND; when it is empty the answer is FALSE.
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> onMessage;
    // Notifications of every code land here, in order of arrival, so a test that means clicks must
    // filter on BN_CLICKED.
    std::vector<Command> commands;
    std::vector<HWND> dialogs;  // every dialog this procedure saw opening
};
// A dialog procedure gets no pointer of its own from DialogBox, so it finds the running test's
// script here. SetUp points it at a member of the fixture and TearDown clears it; it owns nothing.
inline DialogScript* Script = nullptr;

inline BOOL ScriptedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Script) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        // Recorded before onInit is called, so that dialog() and item() already work inside the
        // callback.
        Script->dialogs.push_back(dialog);
        return Script->onInit ? Script->onInit(dialog) : TRUE;
    case WM_COMMAND: {
        // The 16-bit packing: the control id is all of wParam, and the notification code is the
        // high word of lParam.
        int id = wParam, code = HIWORD(lParam);
        Script->commands.push_back({id, code});
        // A true answer also keeps OK and Cancel from ending the dialog below.
        if (Script->onCommand && Script->onCommand(dialog, id, code)) return TRUE;
        if (id == IDOK || id == IDCANCEL) {
            // The id becomes the result of DialogBox, which is how a test tells OK from Cancel and
            // both from the -2 of run().
            EndDialog(dialog, (int16_t)id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return Script->onMessage ? Script->onMessage(dialog, message, wParam, lParam) : FALSE;
    }
}

// Runs one step at each tick of a hidden window's timer; WM_TIMER comes
// only when the queue is otherwise empty, so each step sees the effects of
// the input the one before pushed.
class Stepper {
public:
    // Must be built before the modal loop starts, since that loop is what dispatches the timer
    // messages. Once the steps are used up, whenDone runs at every further tick until the stepper
    // goes.
    Stepper(HINSTANCE instance, std::vector<std::function<void()>> steps,
            std::function<void()> whenDone)
        : steps_(std::move(steps)), whenDone_(std::move(whenDone)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.lpszClassName = "DialogTestStepper";
        RegisterClass(&wc);
        // Set before the window exists, so Proc can find the stepper from the first message on.
        // There is one slot, and the destructor empties it, so steppers must not overlap.
        current() = this;
        window_ = CreateWindowEx(0, "DialogTestStepper", "", WS_POPUP, 0, 0, 1, 1, 0, 0, instance,
                                 nullptr);
        SetTimer(window_, 1, 20, nullptr);
    }
    ~Stepper() {
        KillTimer(window_, 1);
        DestroyWindow(window_);
        current() = nullptr;
    }

private:
    static Stepper*& current() {
        static Stepper* stepper = nullptr;
        return stepper;
    }
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Stepper* s = current();
        if (message == WM_TIMER && s) {
            // The index moves on before the step runs. A step that opens a modal dialog of its own
            // is therefore not run again by a tick inside that loop; the tick goes on to the next
            // step.
            if (s->next_ < s->steps_.size())
                s->steps_[s->next_++]();
            else if (s->whenDone_)
                s->whenDone_();
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    std::vector<std::function<void()>> steps_;
    std::function<void()> whenDone_;
    size_t next_ = 0;
    HWND window_ = 0;
};

class DialogTest : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, then add its own templates.
    void SetUp() override {
        backend = &platform::headless::InstallHeadless(640, 480, 1000);
        Script = &script;
        addDialog(MainDialog, MainTemplate());
        addDialog(InnerDialog, InnerTemplate());
    }
    void TearDown() override { Script = nullptr; }

    // Entry i of templates_ belongs to entry i of names_. Clearing instance_ makes the next
    // instance() load a module that includes the new template.
    void addDialog(int id, std::vector<uint8_t> bytes) {
        templates_.push_back(std::move(bytes));
        names_.push_back(id);
        instance_ = 0;
    }

    // Loads the module at first use and keeps the handle until a dialog is added. The image points
    // into resources_, whose entries point into the byte blocks of templates_, so all three are
    // members and outlive the call.
    HINSTANCE instance() {
        if (instance_) return instance_;
        resources_.clear();
        for (size_t i = 0; i < templates_.size(); ++i)
            resources_.push_back({RT_DIALOG, MAKEINTRESOURCE(names_[i]), templates_[i].data(),
                                  templates_[i].size()});
        image_ = platform::ModuleImage{"DlgTest",         "dialog tests", resources_.data(),
                                       resources_.size(), nullptr,        0};
        instance_ = platform::LoadModuleImage(image_);
        return instance_;
    }

    // Runs the dialog; each step runs at a timer tick, which comes only when
    // the loop has nothing else to do, and may push input. After the last
    // step the dialog is ended with -2 unless it has ended by then.
    int16_t run(int id, std::vector<std::function<void()>> steps, HWND owner = 0) {
        // Searches from the newest dialog to the oldest and ends one per tick. With an inner
        // dialog open over the main one, the first tick ends the inner and a later one the main.
        Stepper stepper(instance(), std::move(steps), [this] {
            for (auto it = script.dialogs.rbegin(); it != script.dialogs.rend(); ++it) {
                if (IsWindow(*it)) {
                    EndDialog(*it, -2);
                    break;
                }
            }
        });
        return DialogBox(instance(), MAKEINTRESOURCE(id), owner, ScriptedDialogProc);
    }

    // The dialog opened last, even if it has closed since; 0 before the first one opens.
    HWND dialog() const { return script.dialogs.empty() ? 0 : script.dialogs.back(); }
    HWND item(int id) const { return GetDlgItem(dialog(), (int16_t)id); }
    int focusId() const { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
    // Gives at most 127 characters; longer text is cut.
    std::string text(int id) const {
        char buffer[128];
        GetDlgItemText(dialog(), (int16_t)id, buffer, sizeof buffer);
        return buffer;
    }
    RECT screenRect(HWND window) const {
        RECT r;
        GetWindowRect(window, &r);
        return r;
    }
    // Presses at the middle: edges 10 and 50 give 30.
    void clickOn(HWND window) {
        RECT r = screenRect(window);
        backend->click(platform::ButtonLeft, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The composed screen shows what was drawn once the damage is presented.
    uint32_t pixel(int x, int y) {
        platform::PresentDamage();
        return backend->screenPixel(x, y);
    }
    // Counts notifications of any code, not just clicks.
    int commandsFor(int id) const {
        int n = 0;
        for (const Command& c : script.commands) n += c.id == id;
        return n;
    }

    platform::headless::HeadlessBackend* backend = nullptr;
    DialogScript script;

private:
    testsupport::TempConfigHome configHome_{"quorin-dialog"};
    std::vector<std::vector<uint8_t>> templates_;
    std::vector<int> names_;
    std::vector<platform::ModuleResource> resources_;
    platform::ModuleImage image_{};
    HINSTANCE instance_ = 0;
};

}  // namespace dialogtest
