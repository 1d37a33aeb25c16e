// CWnd: calls on the window record and message dispatch through the message maps.
#include "mfc/window.h"

#include "core/fault.h"
#include "mfc/data_exchange.h"
#include "mfc/gdi_objects.h"
#include "win/window_table.h"

namespace {

// WM_COMMAND entries need the notification code and an id in range: ON_BN_CLICKED(1001, f) matches
// only a wParam with low word 1001 and high word BN_CLICKED. Reflected commands match the code
// alone, as the control itself handles them. Other messages match on the number alone.
bool matches(const AFX_MSGMAP_ENTRY& e, UINT message, WPARAM wParam) {
    if (e.nMessage != message) return false;
    if (message == WM_COMMAND) {
        UINT id = LOWORD(wParam);
        return e.nCode == HIWORD(wParam) && id >= e.nID && id <= e.nLastID;
    }
    if (message == WM_REFLECT_BASE + WM_COMMAND) return e.nCode == HIWORD(wParam);
    return true;
}

const AFX_MSGMAP_ENTRY* findEntry(const AFX_MSGMAP* map, UINT message, WPARAM wParam) {
    // Walks the class's own map, then each base map, until the root's null base; the first match
    // wins, so a derived entry overrides a base one. Each entry list ends at the entry with a null
    // thunk.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->thunk; ++e)
            if (matches(*e, message, wParam)) return e;
    return nullptr;
}

bool isControlColor(UINT message) {
    return message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN ||
           message == WM_CTLCOLOREDIT || message == WM_CTLCOLORDLG;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The root map is empty, and its null base ends every chain.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

// These four defaults forward to the window's built-in behaviour or, for draw-item, to the control
// that sent it.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_HELPINFO()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace mdlx::mfc {

CWnd* windowFromHandle(HWND hwnd) {
    return CWnd::FromHandle(hwnd);
}
CDC* dcFromHandle(HDC dc) {
    return CDC::FromHandle(dc);
}

}  // namespace mdlx::mfc

CWnd::~CWnd() {
    HWND h = m_hWnd;
    mdlx::win::Window* w = mdlx::win::findWindow(h);
    // Only an object still attached to its record tears the record down; a detached one leaves the
    // window alone.
    if (w && w->object == this) {
        // The object goes first: its window is destroyed without calling back into it.
        w->object = nullptr;
        m_hWnd = nullptr;
        mdlx::win::destroyWindowRecord(h);
    }
}

LRESULT CWnd::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

void CWnd::windowDetached() {
    m_hWnd = nullptr;
}

void CWnd::windowDestroyed() {
    PostNcDestroy();
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    mdlx::win::Window* w = mdlx::win::findWindow(hwnd);
    if (!w) return nullptr;
    if (w->object) return static_cast<CWnd*>(w->object);
    // The temporary object is made once per record and kept there, so repeated calls give the same
    // pointer for as long as the window lives.
    if (!w->temporary) {
        auto made = std::make_shared<CWnd>();
        made->m_hWnd = hwnd;
        // Shares the ownership of the CWnd (the window object is a private base of it).
        w->temporary = std::shared_ptr<mdlx::win::WindowObject>(
            made, static_cast<mdlx::win::WindowObject*>(made.get()));
    }
    return static_cast<CWnd*>(w->temporary.get());
}

// Never makes an object: null unless one is attached.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    mdlx::win::Window* w = mdlx::win::findWindow(hwnd);
    return w ? static_cast<CWnd*>(w->object) : nullptr;
}

BOOL CWnd::Attach(HWND hwnd) {
    mdlx::win::Window* w = mdlx::win::findWindow(hwnd);
    // Fails when the handle has no record or this object already holds a window.
    if (!w || m_hWnd) return FALSE;
    w->object = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    mdlx::win::Window* w = mdlx::win::findWindow(h);
    // Unlinks the record only when it points to this object.
    if (w && w->object == this) w->object = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    return Attach(hwnd);
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    return Attach(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
void CWnd::GetWindowText(CString& text) const {
    int n = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, text.GetBufferSetLength(n), n + 1);
    text.ReleaseBuffer();
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    mdlx::win::Window* w = mdlx::win::findWindow(m_hWnd);
    if (!w) return;
    // Centers on the alternate owner or else the parent, falling back to the main frame when that
    // rect cannot be read. For an area (100,100,500,400) and a 200x100 window: x = (100+500-200)/2
    // = 200, y = (100+400-100)/2 = 200.
    HWND around = alternateOwner ? alternateOwner->m_hWnd : w->parent;
    RECT area{};
    if (!::GetWindowRect(around, &area)) ::GetWindowRect(mdlx::win::mainFrame(), &area);
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    int x = (area.left + area.right - width) / 2, y = (area.top + area.bottom - height) / 2;
    // Child windows keep parent-relative coordinates, so the parent's origin is subtracted.
    if (w->style & WS_CHILD) {
        RECT parent{};
        ::GetWindowRect(w->parent, &parent);
        x -= parent.left;
        y -= parent.top;
    }
    w->rect = RECT{x, y, x + width, y + height};
}

BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT update, void* region, UINT flags) {
    return ::RedrawWindow(m_hWnd, update, region, flags);
}
void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    return ::GetWindowPlacement(m_hWnd, placement);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    return ::SetWindowPlacement(m_hWnd, placement);
}
void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    mdlx::win::Window* w = mdlx::win::findWindow(m_hWnd);
    if (!w) return FALSE;
    DWORD style = (w->style & ~remove) | add;
    // No change means FALSE, and nothing is touched.
    if (style == w->style) return FALSE;
    mdlx::win::CallScope scope;
    w->style = style;
    // Enabled and visible state follow the new style bits.
    mdlx::win::setEnabled(*w, !(style & WS_DISABLED));
    mdlx::win::setVisible(*w, (style & WS_VISIBLE) != 0);
    return TRUE;
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}


BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    if (!mdlx::win::findWindow(m_hWnd)) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Saved and restored so a message sent while handling another does not leave Default pointing
    // at the inner one.
    CurrentMessage saved = current_;
    current_ = {message, wParam, lParam};
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    current_ = saved;
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT local = 0;
    if (!result) result = &local;
    // A control may answer its own notification (ON_CONTROL_REFLECT) before its parent.
    if (message == WM_COMMAND && lParam) {
        CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
    }
    if (const AFX_MSGMAP_ENTRY* e = findEntry(GetMessageMap(), message, wParam)) {
        *result = 0;
        if (e->thunk(this, wParam, lParam, *result)) return TRUE;
    }
    // Control colours go to the control only when this window's map has no entry.
    if (isControlColor(message)) {
        CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return mdlx::win::defaultWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Only meaningful inside WindowProc; outside it current_ holds the message of an enclosing
    // call, or zeros.
    return DefWindowProc(current_.message, current_.wParam, current_.lParam);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const AFX_MSGMAP_ENTRY* e = findEntry(GetMessageMap(), WM_REFLECT_BASE + message, wParam);
    if (!e) return FALSE;
    LRESULT local = 0;
    // Answers TRUE whenever a reflected entry exists, whatever its handler did.
    e->thunk(this, wParam, lParam, result ? *result : local);
    return TRUE;
}

// Passes the draw request on to the control that owns the item, as a reflected WM_DRAWITEM.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    if (!dis) return;
    CWnd* child = FromHandlePermanent(dis->hwndItem);
    LRESULT r = 0;
    if (child && child != this)
        child->OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(dis), &r);
}

BOOL CWnd::OnHelpInfo(HELPINFO*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
