/*
 * Runs the configure dialog modally through a procedure instance that is freed once the dialog has
 * returned.
 */
#include "shell/configure_mode.h"

#include "resources/exports.h"
#include "resources/resource_ids.h"
#include "shell/shell_state.h"

BOOL BeforeConfigureDialog(HINSTANCE) { return 1; }

int16_t RunConfigureDialog(HINSTANCE instance, WORD ownerFlag) {
    FARPROC procedure = MakeProcInstance((FARPROC)SCREENSAVERCONFIGUREDIALOG, instance);
    if (procedure == nullptr) return 0;

    // With 0 the dialog has no owner, so no window is disabled while it is up.
    HWND owner = ownerFlag ? GetActiveWindow() : 0;
    if (BeforeConfigureDialog(instance)) {
        SaverWindow = 0;
        DialogBox(instance, MAKEINTRESOURCE(IDD_CONFIGURE), owner, (DLGPROC)procedure);
    }
    FreeProcInstance(procedure);
    return 1;
}
