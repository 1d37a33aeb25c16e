// The window records, focus, painting, the input queue and the delivery of changes to the
// scripted user.
#include "win/window_table.h"

#include <algorithm>
#include <deque>
#include <map>

#include "core/host_state.h"
#include "core/text.h"
#include "win/gdi_internal.h"
#include "win/user.h"

namespace mdlx::win {
namespace {

// A change line waiting for the scripted user, tagged with the top-level window it belongs to.
struct Pending {
    HWND top;
    std::wstring line;
};

// All state of the window system, held in one static instance. windows owns the records. topLevel
// keeps frames and dialogs in creation order, which fixes the order of painting and delivery.
// depth counts open CallScopes, and flushing stops flush from re-entering itself.
struct Table {
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel;
    std::uintptr_t next = 0x10000;
    HWND frame = nullptr;
    HWND focus = nullptr;
    HWND foreground = nullptr;
    // Messages from queueMessage, kept in arrival order for peekMessage and takeKey.
    std::deque<MSG> queue;
    std::vector<Pending> pending;
    int depth = 0;
    bool flushing = false;
};

Table& table() {
    static Table t;
    return t;
}

// The bool exists so that the reset registers during static initialization. next is not reset, so
// handles from an earlier host are not handed out again.
const bool registered = (mdlx::hoststate::registerReset(20,
                                                   [](const mdlx::hoststate::Config&) {
                                                       // The objects of an earlier host may
                                                       // be gone with their modules: the
                                                       // records are dropped untouched.
                                                       auto& t = table();
                                                       t.windows.clear();
                                                       t.topLevel.clear();
                                                       t.frame = t.focus = t.foreground = nullptr;
                                                       t.queue.clear();
                                                       t.pending.clear();
                                                       t.depth = 0;
                                                       t.flushing = false;
                                                   }),
                         true);

// Builds the lead of each change line: two spaces and the template id in brackets, such as "
// [101] ". A window that is gone shows 0.
std::wstring prefixOf(HWND top) {
    Window* t = findWindow(top);
    return L"  [" + std::to_wstring(t ? t->templateId : 0) + L"] ";
}

// Lines are kept only once the top-level window has been shown to the user, so changes made before
// that are silent. The subject is "caption" for the top-level window itself and the control id
// otherwise, such as "  [101] 1002 checked".
void note(Window& w, const std::wstring& change) {
    HWND top = topLevelOf(w.handle);
    Window* t = findWindow(top);
    if (!t || !t->shown) return;
    std::wstring who = w.handle == top ? L"caption" : std::to_wstring(w.id);
    table().pending.push_back({top, prefixOf(top) + who + L" " + change});
}

// Sends one top-level window's queued lines straight to user().note, in order, without a flush.
// Lines of other windows stay queued.
void deliverPendingOf(HWND top) {
    auto& p = table().pending;
    std::vector<std::wstring> lines;
    for (auto it = p.begin(); it != p.end();) {
        if (it->top == top) {
            lines.push_back(it->line);
            it = p.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& l : lines) user().note(l);
}

// Runs when the outermost scope ends. Each round paints every shown, visible, not-ended top-level
// window whose own record or a direct child is invalid. It then sends the pending lines to the
// user, grouped per window in order of first appearance. Both steps can run handlers that cause
// more changes, so it repeats until nothing is pending, for at most 100 rounds.
void flush() {
    auto& t = table();
    if (t.flushing) return;
    t.flushing = true;
    for (int rounds = 0; rounds < 100; ++rounds) {
        std::vector<HWND> toPaint;
        for (HWND top : t.topLevel) {
            Window* w = findWindow(top);
            if (!w || !w->shown || !w->visible || w->ended) continue;
            bool invalid = w->invalid;
            for (HWND c : w->children) {
                Window* cw = findWindow(c);
                if (cw && cw->invalid) invalid = true;
            }
            if (invalid) toPaint.push_back(top);
        }
        // Painting comes first so that lines noted while drawing join this round's batch.
        for (HWND top : toPaint) paintWindow(top);
        if (t.pending.empty()) break;
        std::vector<Pending> batch;
        // Handlers called by windowChanged may add lines. Taking the batch out makes those lines
        // wait for the next round instead of changing the vector being read.
        batch.swap(t.pending);
        std::vector<HWND> order;
        for (auto& p : batch)
            if (std::find(order.begin(), order.end(), p.top) == order.end()) order.push_back(p.top);
        for (HWND top : order) {
            std::vector<std::wstring> lines;
            for (auto& p : batch)
                if (p.top == top) lines.push_back(p.line);
            user().windowChanged(top, lines);
        }
    }
    t.flushing = false;
}

// Control types not listed here get the static kind.
WindowKind kindOf(Control c) {
    switch (c) {
        case Control::PushButton:
        case Control::DefPushButton:
            return WindowKind::PushButton;
        case Control::CheckBox:
            return WindowKind::CheckBox;
        case Control::RadioButton:
            return WindowKind::RadioButton;
        case Control::GroupBox:
            return WindowKind::GroupBox;
        case Control::OwnerDrawButton:
            return WindowKind::OwnerDraw;
        case Control::Edit:
            return WindowKind::Edit;
        case Control::Bitmap:
            return WindowKind::Bitmap;
        case Control::Progress:
            return WindowKind::Progress;
        default:
            return WindowKind::Static;
    }
}

// Sends WM_COMMAND to the parent with the id in the low word, the code in the high word and the
// control's handle in lParam. Example: id 1002 with BN_CLICKED gives wParam 1002. A window without
// WS_CHILD or without a parent sends nothing.
void notifyParent(Window& w, UINT code) {
    if (!w.parent || !(w.style & WS_CHILD)) return;
    dispatchMessage(w.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w.id), code),
                    reinterpret_cast<LPARAM>(w.handle));
}

// Walks back from the radio to the nearest sibling with WS_GROUP, or to the first child. It then
// walks forward up to the next WS_GROUP sibling, collecting only radio buttons. Example: children
// A(group), B, C, D(group) with B clicked gives the radios among A, B and C. The result is empty
// if the parent or the radio's entry is missing.
std::vector<HWND> radioGroupOf(Window& radio) {
    std::vector<HWND> group;
    Window* parent = findWindow(radio.parent);
    if (!parent) return group;
    auto& kids = parent->children;
    auto at = std::find(kids.begin(), kids.end(), radio.handle);
    if (at == kids.end()) return group;
    auto start = at;
    while (start != kids.begin()) {
        Window* s = findWindow(*start);
        if (s && (s->style & WS_GROUP)) break;
        --start;
    }
    for (auto it = start; it != kids.end(); ++it) {
        Window* c = findWindow(*it);
        if (!c) continue;
        if (it != start && (c->style & WS_GROUP)) break;
        if (c->kind == WindowKind::RadioButton) group.push_back(*it);
    }
    return group;
}

// Records what the parent would draw for a control. An owner-drawn button gets WM_DRAWITEM; any
// other control gets WM_CTLCOLORSTATIC, and the text colour and underline the parent chose are
// recorded. A line is noted only when this drawing differs from the one last kept on the record.
void paintControl(Window& c, UINT state) {
    std::vector<std::wstring> drawn;
    HDC dc = win::createRecordingDC(&drawn);
    // The handle and parent are copied because a handler may destroy the control. The record is
    // looked up again afterwards.
    HWND handle = c.handle;
    HWND parent = c.parent;
    if (c.kind == WindowKind::OwnerDraw) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(c.id);
        dis.itemAction = ODA_DRAWENTIRE;
        // state comes from the caller (ODS_SELECTED for a click). The disabled and focus bits are
        // added from the record and the table.
        dis.itemState =
            state | (c.enabled ? 0 : ODS_DISABLED) | (table().focus == handle ? ODS_FOCUS : 0);
        dis.hwndItem = handle;
        dis.hDC = dc;
        dis.rcItem = RECT{0, 0, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top};
        dispatchMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(c.id),
                        reinterpret_cast<LPARAM>(&dis));
    } else {
        dispatchMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                        reinterpret_cast<LPARAM>(handle));
        LOGFONTW lf{};
        HFONT font = win::fontOf(dc);
        std::wstring line = L"text " + win::colorText(win::textColorOf(dc));
        if (font && GetObjectW(font, sizeof lf, &lf) && lf.lfUnderline) line += L" underlined";
        drawn.push_back(line);
    }
    win::deleteRecordingDC(dc);
    Window* again = findWindow(handle);
    // An unchanged drawing notes nothing, so repainting an idle control adds no lines.
    if (!again || again->drawing == drawn) return;
    again->drawing = drawn;
    std::wstring text;
    for (auto& d : drawn) text += (text.empty() ? L"" : L"; ") + d;
    note(*again, (state & ODS_SELECTED ? L"drawn pressed: " : L"drawn: ") + text);
}

}  // namespace

Window* findWindow(HWND hwnd) {
    auto it = table().windows.find(hwnd);
    return it == table().windows.end() ? nullptr : it->second.get();
}

// Each handle is 4 above the last, so the first window gets 0x10004. Frames and dialogs join
// topLevel; any other kind joins its parent's children when the parent exists. The caller fills in
// the remaining fields. The table owns the record until destroyWindowRecord erases it.
Window& createWindow(WindowKind kind, HWND parent) {
    auto& t = table();
    t.next += 4;
    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(t.next);
    w->kind = kind;
    w->parent = parent;
    Window* raw = w.get();
    t.windows[raw->handle] = std::move(w);
    bool child = kind != WindowKind::Frame && kind != WindowKind::Dialog;
    if (child) {
        if (Window* p = findWindow(parent)) p->children.push_back(raw->handle);
    } else {
        t.topLevel.push_back(raw->handle);
    }
    return *raw;
}

Window& createDialogWindow(const DialogTemplate& tpl, HWND owner) {
    Window& d = createWindow(WindowKind::Dialog, owner);
    d.className = L"#32770";
    d.text = tpl.caption;
    // The dialog always starts hidden, whatever its template says. Controls keep their own
    // WS_VISIBLE.
    d.style = tpl.style & ~WS_VISIBLE;
    d.templateId = tpl.id;
    d.rect = RECT{0, 0, dluToPixelsX(tpl.cx), dluToPixelsY(tpl.cy)};
    HWND dialog = d.handle;
    for (const auto& ct : tpl.controls) {
        Window& c = createWindow(kindOf(ct.kind), dialog);
        c.className = className(ct.kind);
        c.id = ct.id;
        c.text = ct.text;
        c.style = baseStyle(ct.kind) | ct.style;
        // A radio that starts a group is also made a tab stop.
        if (ct.kind == Control::RadioButton && (ct.style & WS_GROUP)) c.style |= WS_TABSTOP;
        c.enabled = !(c.style & WS_DISABLED);
        c.visible = (c.style & WS_VISIBLE) != 0;
        c.rect = RECT{dluToPixelsX(ct.rect.x), dluToPixelsY(ct.rect.y),
                      dluToPixelsX(ct.rect.x + ct.rect.cx), dluToPixelsY(ct.rect.y + ct.rect.cy)};
        // Owner-drawn controls start invalid so that the first paint draws them.
        c.invalid = c.kind == WindowKind::OwnerDraw;
    }
    return *findWindow(dialog);
}

// Works in this order: the close line for a shown top-level dialog, WM_DESTROY, the children
// depth-first, detaching the object, unlinking, dropping queued lines and messages, erasing the
// record, and finally windowDestroyed. After each step that runs handlers the record is looked up
// again. If a handler has already destroyed it, the call answers true.
bool destroyWindowRecord(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return false;
    CallScope scope;
    auto& t = table();
    bool top = !(w->style & WS_CHILD) && w->kind == WindowKind::Dialog;
    if (top && w->shown) {
        // The window's remaining change lines are sent first, so they come before its close line.
        deliverPendingOf(hwnd);
        std::wstring line = L"[" + std::wstring(w->modal ? L"dialog " : L"window ") +
                            std::to_wstring(w->templateId) + L" closed";
        // Example: modal dialog 101 ended with IDOK notes "[dialog 101 closed: OK]"; a result of 6
        // gives ": 6".
        if (w->modal)
            line += L": " + std::wstring(w->result == IDOK       ? L"OK"
                                         : w->result == IDCANCEL ? L"Cancel"
                                                                 : std::to_wstring(w->result));
        user().note(line + L"]");
        w->shown = false;
    }
    dispatchMessage(hwnd, WM_DESTROY, 0, 0);
    w = findWindow(hwnd);
    if (!w) return true;
    // This is a copy, because each child's destruction removes that child from the list.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) destroyWindowRecord(k);
    w = findWindow(hwnd);
    if (!w) return true;
    if (t.focus == hwnd) t.focus = nullptr;
    if (t.foreground == hwnd) t.foreground = nullptr;
    WindowObject* object = w->object;
    auto keepTemporary = w->temporary;
    if (object) {
        object->windowDetached();
        w->object = nullptr;
    }
    if (Window* p = findWindow(w->parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                          p->children.end());
    t.topLevel.erase(std::remove(t.topLevel.begin(), t.topLevel.end(), hwnd), t.topLevel.end());
    t.pending.erase(std::remove_if(t.pending.begin(), t.pending.end(),
                                   [&](const Pending& p) { return p.top == hwnd; }),
                    t.pending.end());
    t.queue.erase(std::remove_if(t.queue.begin(), t.queue.end(),
                                 [&](const MSG& m) { return m.hwnd == hwnd; }),
                  t.queue.end());
    // Erasing frees the record, so w must not be used after this.
    t.windows.erase(hwnd);
    // The object hears of the end last, and may delete itself then.
    if (object) object->windowDestroyed();
    return true;
}

// Climbs WS_CHILD parents up to the first window without WS_CHILD. A missing parent stops at the
// last window found; an unknown handle gives null.
HWND topLevelOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    while (w && (w->style & WS_CHILD)) {
        Window* p = findWindow(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

// Only direct children are searched, and the first match in creation order wins.
HWND childById(HWND dialog, int id) {
    Window* d = findWindow(dialog);
    if (!d) return nullptr;
    for (HWND c : d->children) {
        Window* w = findWindow(c);
        if (w && w->id == id) return c;
    }
    return nullptr;
}

// Creates the frame the first time it is needed, and again if it has been destroyed. The frame
// becomes foreground only when no foreground was recorded.
HWND mainFrame() {
    auto& t = table();
    if (t.frame && findWindow(t.frame)) return t.frame;
    Window& f = createWindow(WindowKind::Frame, nullptr);
    f.className = L"HostMainFrame";
    f.text = L"Host";
    f.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    f.visible = true;
    f.rect = RECT{0, 0, 1600, 900};
    t.frame = f.handle;
    if (!t.foreground) t.foreground = f.handle;
    return t.frame;
}

std::vector<HWND> topLevelWindows() {
    return table().topLevel;
}

HWND focusWindow() {
    return table().focus;
}
// A foreground window that is gone falls back to the main frame, which may be created here.
HWND foregroundWindow() {
    auto& t = table();
    if (t.foreground && findWindow(t.foreground)) return t.foreground;
    return mainFrame();
}
void setForegroundRecord(HWND hwnd) {
    table().foreground = hwnd;
}

// focus is updated before any message, so a handler that calls GetFocus sees the new window.
// Example: moving from an edit to a button sends WM_KILLFOCUS to the edit, EN_KILLFOCUS to its
// parent, then WM_SETFOCUS to the button. Passing the current focus sends nothing.
HWND moveFocus(HWND hwnd) {
    auto& t = table();
    HWND old = t.focus;
    if (old == hwnd) return old;
    CallScope scope;
    t.focus = hwnd;
    if (Window* o = findWindow(old)) {
        dispatchMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        if ((o = findWindow(old)) && o->kind == WindowKind::Edit) notifyParent(*o, EN_KILLFOCUS);
    }
    if (t.focus != hwnd) return old;  // a handler moved it elsewhere
    if (Window* n = findWindow(hwnd)) {
        dispatchMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        if ((n = findWindow(hwnd)) && n->kind == WindowKind::Edit) notifyParent(*n, EN_SETFOCUS);
    }
    return old;
}

// An attached object receives every message. Without one, the built-in behaviour of the window's
// kind answers. Unknown handles answer 0.
LRESULT dispatchMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    CallScope scope;
    if (w->object) return w->object->windowMessage(message, wParam, lParam);
    return defaultWindowProc(hwnd, message, wParam, lParam);
}

LRESULT defaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    CallScope scope;
    switch (message) {
        case WM_SETTEXT: {
            // A null text pointer counts as an empty string.
            auto text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            setText(*w, text);
            if (w->kind == WindowKind::Edit) notifyParent(*w, EN_CHANGE);
            return TRUE;
        }
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam) return 0;
            auto* buf = reinterpret_cast<LPWSTR>(lParam);
            // wParam includes the terminator. Example: text "Hello" with wParam 4 copies "Hel" and
            // returns 3.
            std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
            std::copy(w->text.begin(), w->text.begin() + n, buf);
            buf[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETFONT:
            w->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        case BM_GETCHECK:
            return w->check;
        case BM_SETCHECK:
            setCheck(*w, static_cast<int>(wParam));
            return 0;
        case BM_CLICK:
            if (w->enabled && w->visible) clickButton(hwnd);
            return 0;
        case PBM_SETRANGE: {
            // The old range is returned as low and high packed into 16 bits each.
            LRESULT old = MAKELPARAM(static_cast<WORD>(w->low), static_cast<WORD>(w->high));
            setRange(*w, LOWORD(static_cast<std::uintptr_t>(lParam)),
                     HIWORD(static_cast<std::uintptr_t>(lParam)));
            return old;
        }
        case PBM_SETRANGE32: {
            LRESULT old = MAKELPARAM(static_cast<WORD>(w->low), static_cast<WORD>(w->high));
            setRange(*w, static_cast<int>(wParam), static_cast<int>(lParam));
            return old;
        }
        case PBM_GETRANGE:
            if (lParam) {
                auto* r = reinterpret_cast<PBRANGE*>(lParam);
                r->iLow = w->low;
                r->iHigh = w->high;
            }
            // Nonzero wParam asks for the low end, zero for the high end.
            return wParam ? w->low : w->high;
        case PBM_SETPOS: {
            int old = w->pos;
            setPos(*w, static_cast<int>(wParam));
            return old;
        }
        case PBM_DELTAPOS: {
            int old = w->pos;
            setPos(*w, w->pos + static_cast<int>(wParam));
            return old;
        }
        case PBM_SETSTEP: {
            int old = w->step;
            w->step = static_cast<int>(wParam);
            return old;
        }
        case PBM_STEPIT: {
            int old = w->pos;
            int next = w->pos + w->step;
            // Stepping past the high end wraps by the excess. Example: range 0..100, position 95,
            // step 10 gives 105, then 5.
            if (next > w->high) next = w->low + (next - w->high);
            setPos(*w, next);
            return old;
        }
        case PBM_GETPOS:
            return w->pos;
        case EM_LIMITTEXT:
            // 0 selects the largest limit.
            w->limit = wParam ? static_cast<int>(wParam) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT:
            return w->limit;
        case EM_SETSEL:
        case EM_GETSEL:
            return 0;
        // Answers the first child that is a default push button, otherwise IDOK, with DC_HASDEFID
        // in the high word in both cases.
        case DM_GETDEFID: {
            for (HWND c : w->children) {
                Window* cw = findWindow(c);
                if (cw && cw->kind == WindowKind::PushButton &&
                    (cw->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                    return MAKELPARAM(static_cast<WORD>(cw->id), DC_HASDEFID);
            }
            return MAKELPARAM(IDOK, DC_HASDEFID);
        }
        case WM_CLOSE:
            if (w->kind == WindowKind::Dialog) {
                // A dialog closes as if its Cancel button were clicked; lParam is null when it has
                // no Cancel control.
                dispatchMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                reinterpret_cast<LPARAM>(childById(hwnd, IDCANCEL)));
            } else {
                destroyWindowRecord(hwnd);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before comparing.
            if ((wParam & 0xFFF0) == SC_CLOSE) dispatchMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_HELP:
            // Unanswered help goes up to the parent, as DefWindowProc passes it on.
            if (w->style & WS_CHILD) return dispatchMessage(w->parent, WM_HELP, wParam, lParam);
            user().note(prefixOf(hwnd) + L"(help key not handled)");
            return FALSE;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORDLG:
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            return 0;
    }
}

// Moves focus to the button (but not to statics or group boxes), changes check state according to
// the style, then sends BN_CLICKED to the parent. A static without SS_NOTIFY sends nothing.
// Handlers may destroy the button, so the record is looked up again after each step.
void clickButton(HWND button) {
    Window* w = findWindow(button);
    if (!w) return;
    CallScope scope;
    if (w->kind != WindowKind::Static && w->kind != WindowKind::GroupBox) moveFocus(button);
    if (!(w = findWindow(button))) return;
    DWORD type = w->style & BS_TYPEMASK;
    if (w->kind == WindowKind::CheckBox) {
        if (type == BS_AUTOCHECKBOX) setCheck(*w, w->check ? 0 : 1);
        // The state cycles 0, 1, 2, 0.
        if (type == BS_3STATE + 1) setCheck(*w, (w->check + 1) % 3);  // BS_AUTO3STATE
    } else if (w->kind == WindowKind::RadioButton && type == BS_AUTORADIOBUTTON) {
        for (HWND r : radioGroupOf(*w))
            if (Window* rw = findWindow(r)) setCheck(*rw, r == button ? 1 : 0);
    } else if (w->kind == WindowKind::OwnerDraw) {
        paintControl(*w, ODS_SELECTED);
        if (!(w = findWindow(button))) return;
        // The pressed drawing is kept until the next flush repaints the control unpressed.
        w->invalid = true;
    }
    if (w->kind == WindowKind::Static && !(w->style & SS_NOTIFY)) return;
    notifyParent(*w, BN_CLICKED);
}

// Like the setters below, this changes the record and notes a line only when the value differs.
// Setting an equal value is silent.
void setText(Window& w, const std::wstring& text) {
    if (w.text == text) return;
    w.text = text;
    note(w, L"text " + quoted(text));
    if (w.kind == WindowKind::Static) w.invalid = true;
}

void setCheck(Window& w, int check) {
    if (w.check == check) return;
    w.check = check;
    note(w, check == 1 ? L"checked" : check == 0 ? L"unchecked" : L"indeterminate");
}

void setPos(Window& w, int pos) {
    // Clamps to the range. Example: range 0..100 with 150 gives 100.
    pos = std::max(w.low, std::min(w.high, pos));
    if (w.pos == pos) return;
    w.pos = pos;
    note(w, L"position " + std::to_wstring(pos));
}

void setRange(Window& w, int low, int high) {
    if (w.low == low && w.high == high) return;
    w.low = low;
    w.high = high;
    // The position is clamped into the new range without a line of its own.
    w.pos = std::max(low, std::min(high, w.pos));
    note(w, L"range " + std::to_wstring(low) + L".." + std::to_wstring(high));
}

void setEnabled(Window& w, bool enabled) {
    if (w.enabled == enabled) return;
    w.enabled = enabled;
    if (enabled)
        w.style &= ~WS_DISABLED;
    else
        w.style |= WS_DISABLED;
    if (w.kind == WindowKind::OwnerDraw) w.invalid = true;
    note(w, enabled ? L"enabled" : L"disabled");
}

void setVisible(Window& w, bool visible) {
    if (w.visible == visible) return;
    w.visible = visible;
    if (visible)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~WS_VISIBLE;
    if (visible && (w.kind == WindowKind::OwnerDraw || w.kind == WindowKind::Dialog))
        w.invalid = true;
    note(w, visible ? L"shown" : L"hidden");
}

// Marks only direct children; deeper descendants are left as they are.
void invalidate(Window& w) {
    w.invalid = true;
    for (HWND c : w.children)
        if (Window* cw = findWindow(c)) cw->invalid = true;
}

// Scopes nest. Only the destructor that brings depth back to zero runs flush.
CallScope::CallScope() {
    ++table().depth;
}
CallScope::~CallScope() {
    if (--table().depth == 0) flush();
}

// Forces a flush while scopes are open and returns their depth for resumeCallScopes. Calls must
// come in pairs, or depth stays zero and later scopes flush early.
int suspendCallScopes() {
    int depth = table().depth;
    table().depth = 0;
    flush();
    return depth;
}

void resumeCallScopes(int depth) {
    table().depth += depth;
}

void paintWindow(HWND top) {
    Window* t = findWindow(top);
    if (!t) return;
    CallScope scope;
    // Marks are cleared before drawing, so anything a handler marks while painting survives for
    // the next round of flush.
    t->invalid = false;
    std::vector<HWND> kids = t->children;
    for (HWND c : kids)
        if (Window* cw = findWindow(c)) cw->invalid = false;
    for (HWND c : kids) {
        Window* cw = findWindow(c);
        if (!cw || !cw->visible) continue;
        // Only visible owner-drawn controls and statics with an attached object are drawn.
        if (cw->kind == WindowKind::OwnerDraw || (cw->kind == WindowKind::Static && cw->object))
            paintControl(*cw, 0);
    }
}

void queueMessage(const MSG& msg) {
    table().queue.push_back(msg);
}

// Takes the oldest match. The message range is checked only when either bound is nonzero. A window
// matches when it is hwnd itself or its top-level ancestor is hwnd.
bool peekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    auto& q = table().queue;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (first || last)
            if (it->message < first || it->message > last) continue;
        if (hwnd && it->hwnd != hwnd && topLevelOf(it->hwnd) != hwnd) continue;
        if (msg) *msg = *it;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

// Removes the first WM_KEYDOWN for that key, whatever window it was queued for.
bool takeKey(UINT virtualKey) {
    auto& q = table().queue;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->message == WM_KEYDOWN && it->wParam == virtualKey) {
            q.erase(it);
            return true;
        }
    }
    return false;
}

// Builds the kind, the id ("-" for -1) and any state, then the quoted text except for progress
// bars, then disabled and hidden marks. Example: a progress bar with id 1004 at position 40 in
// 0..100 gives "progress 1004 40 in 0..100".
std::wstring describeControl(const Window& w) {
    std::wstring kind;
    std::wstring state;
    switch (w.kind) {
        case WindowKind::PushButton:
            kind = (w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? L"default button" : L"button";
            break;
        case WindowKind::CheckBox:
            kind = L"check";
            state = w.check ? L" [x]" : L" [ ]";
            break;
        case WindowKind::RadioButton:
            kind = L"radio";
            state = w.check ? L" (o)" : L" ( )";
            break;
        case WindowKind::GroupBox:
            kind = L"group";
            break;
        case WindowKind::OwnerDraw:
            kind = L"owner-drawn";
            break;
        case WindowKind::Edit:
            kind = L"edit";
            break;
        case WindowKind::Static:
            kind = L"label";
            break;
        case WindowKind::Bitmap:
            kind = L"bitmap";
            break;
        case WindowKind::Progress:
            kind = L"progress";
            state = L" " + std::to_wstring(w.pos) + L" in " + std::to_wstring(w.low) + L".." +
                    std::to_wstring(w.high);
            break;
        default:
            kind = L"window";
            break;
    }
    std::wstring line =
        kind + L" " + (w.id == -1 ? std::wstring(L"-") : std::to_wstring(w.id)) + state;
    if (w.kind != WindowKind::Progress) line += L" " + quoted(w.text);
    if (!w.enabled) line += L" disabled";
    if (!w.visible) line += L" hidden";
    return line;
}

}  // namespace mdlx::win
