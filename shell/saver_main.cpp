// The program's main routine: registrations, the choice of the run mode,
// the mode itself, and undoing the registrations.
#include "platform/startup.h"
#include "resources/exports.h"
#include "shell/configure_mode.h"
#include "shell/run_mode.h"
#include "shell/saver_window.h"
#include "shell/shell_state.h"

#include "resources/resource_ids.h"

namespace {

typedef void (*PenRegistration)(WORD flags, BOOL doRegister);
const WORD RPA_DEFAULT = 1;

int16_t RunSaverLoop(HINSTANCE instance, HINSTANCE previousInstance) {
    // Without a window there would be nothing to post the quit message, so the loop is not entered
    // and the result is 0.
    if (!CreateSaverWindow(instance, previousInstance)) return 0;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage gives 0 on WM_QUIT, whose wParam is the exit code handed to PostQuitMessage;
    // SaverDefaultProc passes 0.
    return static_cast<int16_t>(msg.wParam);
}

}  // namespace

int16_t SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                  int16_t showFlag) {
    (void)showFlag;  // the saver window is always created visible
    // Set first, because the string loading and the hook's procedure instance below use it.
    SaverInstance = instance;

    // The pen extension's handle is not tested: a lookup in module 0 finds nothing.
    const HINSTANCE penModule = static_cast<HINSTANCE>(GetSystemMetrics(SM_PENWINDOWS));
    const PenRegistration registerPenApp =
        reinterpret_cast<PenRegistration>(GetProcAddress(penModule, "RegisterPenApp"));
    if (registerPenApp) registerPenApp(RPA_DEFAULT, 1);

    LoadString(SaverInstance, IDS_APP_NAME, SaverAppName, sizeof SaverAppName);
    // The application's name must be loaded by now, since it is the text registered. A result of 0
    // means that the registration failed; the hook is then neither set nor removed.
    HelpMessageId = RegisterWindowMessage(SaverAppName);
    if (HelpMessageId != 0) {
        HookProcInstance = MakeProcInstance(
            reinterpret_cast<FARPROC>(HELPMESSAGEFILTERHOOKFUNCTION), SaverInstance);
        // The previous hook is kept because the hook function passes on to it what it does not
        // handle.
        PreviousMsgFilterHook =
            SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(HookProcInstance));
    }

    int16_t result = 0;
    // lstrcmpi ignores case, so "/S" starts the show just as "/s" does.
    switch (ChooseRunMode(commandLine, lstrcmpi)) {
    case RunMode::Saver:
        result = RunSaverLoop(instance, previousInstance);
        break;
    case RunMode::ConfigureOwned:
        result = static_cast<int16_t>(RunConfigureDialog(instance, 1));
        break;
    case RunMode::ConfigureUnowned:
        result = static_cast<int16_t>(RunConfigureDialog(instance, 0));
        break;
    }

    if (registerPenApp) registerPenApp(RPA_DEFAULT, 0);
    if (HelpMessageId != 0) {
        // Unhooked before the procedure instance is freed, or the hook could still call through a
        // freed one.
        UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(HookProcInstance));
        FreeProcInstance(HookProcInstance);
    }
    return result;
}
