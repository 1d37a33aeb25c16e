// Message boxes, answered by the scripted user.
#include "win/message_box_internal.h"

#include "core/fault.h"
#include "core/text.h"
#include "win/registry_internal.h"
#include "win/user.h"
#include "win/window_messages.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (mdlx::fault::shouldFail("MessageBoxW")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // A module that reports a failed registry call knows only that it failed; the reason
    // the host knows (a read-only file, a full disk) is shown with the box that reports it.
    std::wstring shown = text ? text : L"";
    const std::string registryFailure = mdlx::win::takeRegistryFailure();
    if (!registryFailure.empty()) shown += L"\n\n" + mdlx::wide(registryFailure);
    return mdlx::win::user().messageBox(owner, shown, caption ? caption : L"Error", type);
}

namespace mdlx::win {

int buttonsOf(UINT type, int* buttons) {
    int n = 0;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons[n++] = IDOK;
            buttons[n++] = IDCANCEL;
            break;
        case MB_ABORTRETRYIGNORE:
            buttons[n++] = IDABORT;
            buttons[n++] = IDRETRY;
            buttons[n++] = IDIGNORE;
            break;
        case MB_YESNOCANCEL:
            buttons[n++] = IDYES;
            buttons[n++] = IDNO;
            buttons[n++] = IDCANCEL;
            break;
        case MB_YESNO:
            buttons[n++] = IDYES;
            buttons[n++] = IDNO;
            break;
        case MB_RETRYCANCEL:
            buttons[n++] = IDRETRY;
            buttons[n++] = IDCANCEL;
            break;
        default:
            buttons[n++] = IDOK;
            break;
    }
    return n;
}

const wchar_t* answerName(int answer) {
    switch (answer) {
        case IDOK:
            return L"OK";
        case IDCANCEL:
            return L"Cancel";
        case IDABORT:
            return L"Abort";
        case IDRETRY:
            return L"Retry";
        case IDIGNORE:
            return L"Ignore";
        case IDYES:
            return L"Yes";
        case IDNO:
            return L"No";
        case IDHELP:
            return L"Help";
        default:
            return L"?";
    }
}

}  // namespace mdlx::win
