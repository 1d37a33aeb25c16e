// Message maps as the modules write them, and the CObject / CCmdTarget roots.
//
// A window class declares DECLARE_MESSAGE_MAP() and lists its handlers between
// BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(). Each entry matches a message (and for
// commands, a notification code and a control id range) and calls the handler with the
// message's arguments unpacked the MFC way. A window looks through its own class's map,
// then its base classes' maps; what no map answers goes to the window's built-in behaviour.
#pragma once

#include "mfc/geometry.h"
#include "win/window_messages.h"

#define afx_msg

class CCmdTarget;
class CWnd;
class CDC;

struct AFX_MSGMAP_ENTRY;

namespace mdlx::mfc {
// Runs one entry's handler on `target`; sets `result` and answers whether it handled it.
using MessageThunk = bool (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The CWnd for a control handle, made when none is attached (for ON_WM_CTLCOLOR etc.).
CWnd* windowFromHandle(HWND hwnd);
CDC* dcFromHandle(HDC dc);
}  // namespace mdlx::mfc

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    mdlx::mfc::MessageThunk thunk;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Messages reflected to the control that sent them (ON_..._REFLECT entries).
constexpr UINT WM_REFLECT_BASE = 0xBC00;

class CObject {
public:
    virtual ~CObject() = default;
};

class CCmdTarget : public CObject {
public:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                     \
    }                                                   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
        using ThisClass = theClass;                     \
        using TheBaseClass = baseClass;                 \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, 0, nullptr }                                                                       \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

#define MDLX_MSG_THUNK(body)                                                        \
    [](CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT& result) -> bool { \
        auto* self = static_cast<ThisClass*>(target);                               \
        (void)self;                                                                 \
        (void)wParam;                                                               \
        (void)lParam;                                                               \
        (void)result;                                                               \
        body;                                                                       \
        return true;                                                                \
    }

// Commands and control notifications (WM_COMMAND).
#define ON_COMMAND(id, memberFxn)                                 \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
     MDLX_MSG_THUNK(self->memberFxn())},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                       \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast), \
     MDLX_MSG_THUNK(self->memberFxn(static_cast<UINT>(LOWORD(wParam))))},
#define ON_CONTROL(code, id, memberFxn)                                                 \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     MDLX_MSG_THUNK(self->memberFxn())},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                       \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     MDLX_MSG_THUNK(self->memberFxn(static_cast<UINT>(LOWORD(wParam))))},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// Reflected notifications, handled by the control itself.
#define ON_CONTROL_REFLECT(code, memberFxn)                       \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, \
     MDLX_MSG_THUNK(self->memberFxn())},
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)

// Any message by number, the handler taking and answering the raw parameters.
#define ON_MESSAGE(message, memberFxn) \
    {static_cast<UINT>(message), 0, 0, 0, MDLX_MSG_THUNK(result = self->memberFxn(wParam, lParam))},

// Window messages with their MFC handler signatures.
#define ON_WM_DRAWITEM()                                                                 \
    {                                                                                    \
        WM_DRAWITEM, 0, 0, 0,                                                            \
            MDLX_MSG_THUNK(self->OnDrawItem(static_cast<int>(wParam),                    \
                                            reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); \
                           result = TRUE)                                                \
    }                                                                                    \
    ,
#define ON_WM_HELPINFO() \
    {WM_HELP, 0, 0, 0,   \
     MDLX_MSG_THUNK(result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)))},
#define ON_WM_LBUTTONDOWN()              \
    {WM_LBUTTONDOWN, 0, 0, 0,            \
     MDLX_MSG_THUNK(self->OnLButtonDown( \
         static_cast<UINT>(wParam),      \
         CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))},
#define ON_WM_SETCURSOR()                                                                        \
    {WM_SETCURSOR, 0, 0, 0,                                                                      \
     MDLX_MSG_THUNK(                                                                             \
         result = self->OnSetCursor(mdlx::mfc::windowFromHandle(reinterpret_cast<HWND>(wParam)), \
                                    LOWORD(static_cast<std::uintptr_t>(lParam)),                 \
                                    HIWORD(static_cast<std::uintptr_t>(lParam))))},
#define ON_WM_CTLCOLOR_REFLECT()                            \
    {WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, 0, 0,          \
     MDLX_MSG_THUNK(                                        \
         result = reinterpret_cast<LRESULT>(self->CtlColor( \
             mdlx::mfc::dcFromHandle(reinterpret_cast<HDC>(wParam)), CTLCOLOR_STATIC)))},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, MDLX_MSG_THUNK(self->OnDestroy())},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, MDLX_MSG_THUNK(self->OnClose())},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, MDLX_MSG_THUNK(self->OnPaint())},

constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_STATIC = 6;
