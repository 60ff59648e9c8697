/*
 * Shows the connections in a list and turns button clicks, the Delete key and row activation into
 * calls of the functions in Services. m_connections holds what load last returned, and each row's
 * item data is an index into it, so the two must be refilled together. An edit or delete goes from
 * Selected through CommandLineFor to RunAndReload, which runs the wizard, loads everything anew
 * and picks the row to select. Pointers from Selected end with that reload.
 */
#include "host/manager/ManagerDialog.h"

#include "host/PrintableText.h"
#include "host/RegistryPath.h"
#include "host/manager/ManagerTemplate.h"
#include "platform/MessageBox.h"
#include "platform/backends/Backend.h"

#include <algorithm>

namespace qorvel::host {

namespace {

// Column widths in cells: the name, the session (with its mark when the
// connection is not registered), the host; the port takes the rest.
constexpr int kNameCells = 16;
constexpr int kSessionCells = 33;
constexpr int kHostCells = 16;
// The four columns add up to 16 + 33 + 16 + 6 = 71 cells; the template's list is 292 units wide,
// which is 73 cells of 4 units.
constexpr int kPortCells = 6;

constexpr const char* kCaption = "Connections";

std::vector<std::string> FoldedNames(const std::vector<ManagedConnection>& connections) {
    std::vector<std::string> names;
    for (const auto& c : connections) {
        names.push_back(RegistryPath::Fold(c.summary.name));
    }
    return names;
}

} // namespace

CManagerDialog::CManagerDialog(Services services)
    : CDialog(kManagerTemplateId), m_services(std::move(services)) {}

// Ties m_list to the list control of the template; nothing may be put into the list before this
// has run.
void CManagerDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kManagerList, m_list);
}

BOOL CManagerDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.InsertColumn(0, "Name", kNameCells * kCellWidth);
    m_list.InsertColumn(1, "Session", kSessionCells * kCellWidth);
    m_list.InsertColumn(2, "Host", kHostCells * kCellWidth);
    m_list.InsertColumn(3, "Port", kPortCells * kCellWidth);
    m_connections = m_services.load();
    ShowConnections();
    m_list.SetCurSel(m_connections.empty() ? -1 : 0);
    UpdateButtons();
    FocusStart();
    // FALSE tells the dialog code that the focus has been set here, so it does not move it to the
    // first control.
    return FALSE;
}

BOOL CManagerDialog::PreTranslateMessage(MSG* msg) {
    // The Delete key on the list deletes, as the Delete button does.
    const CWnd* focus = GetFocus();
    // The focus is compared by window handle, not by object address. Delete pressed on a button
    // goes on to the base class.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && focus != nullptr &&
        focus->m_hWnd == m_list.m_hWnd) {
        OnDelete();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// Activating a row edits it, like the Edit button. What the table does not hold, such as Close
// with its IDCANCEL, falls through to the base class.
BOOL CManagerDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CManagerDialog> kCommands[] = {
        {kManagerNew, BN_CLICKED, &CManagerDialog::OnNew},
        {kManagerEdit, BN_CLICKED, &CManagerDialog::OnEdit},
        {kManagerDelete, BN_CLICKED, &CManagerDialog::OnDelete},
        {kManagerStart, BN_CLICKED, &CManagerDialog::OnStart},
        {kManagerList, LVN_ITEMACTIVATE, &CManagerDialog::OnEdit},
    };
    return DispatchCommand(this, kCommands, wParam) || CDialog::OnCommand(wParam, lParam);
}

void CManagerDialog::OnOK() {}

// Null when no row is selected, so the handlers return without doing anything. The pointer leads
// into m_connections and is good only until the next load.
const ManagedConnection* CManagerDialog::Selected() const {
    const int sel = m_list.GetCurSel();
    if (sel < 0 || sel >= static_cast<int>(m_connections.size())) {
        return nullptr;
    }
    return &m_connections[static_cast<size_t>(m_list.GetItemData(sel))];
}

// An empty line carries neither a switch nor a name. With no name to look for, Reload selects a
// connection that was not there before, or else stays at the current row.
void CManagerDialog::OnNew() {
    RunAndReload("", false, {}, std::max(0, m_list.GetCurSel()));
}

void CManagerDialog::OnEdit() {
    const ManagedConnection* connection = Selected();
    if (connection == nullptr) {
        return;
    }
    const auto line = CommandLineFor(*connection, WizardLine::Mode::Edit);
    if (const auto* refusal = std::get_if<Refusal>(&line)) {
        // After a refusal the wizard is not called and the list is left as it is.
        Tell(refusal->message);
        return;
    }
    RunAndReload(std::get<std::string>(line), false, connection->summary.name, m_list.GetCurSel());
}

void CManagerDialog::OnDelete() {
    const ManagedConnection* connection = Selected();
    if (connection == nullptr) {
        return;
    }
    const std::string name = connection->summary.name;
    const auto line = CommandLineFor(*connection, WizardLine::Mode::Delete);
    if (const auto* refusal = std::get_if<Refusal>(&line)) {
        Tell(refusal->message);
        return;
    }
    // Printable is for the display only; the line and the name passed on below stay unchanged.
    const std::string question = "Delete connection \"" + Printable(name) + "\"?";
    if (MessageBox(this, question, kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        FocusStart();
        return;
    }
    RunAndReload(std::get<std::string>(line), true, name, m_list.GetCurSel());
}

void CManagerDialog::OnStart() {
    const ManagedConnection* connection = Selected();
    // The button is disabled when start is empty, but calling an empty std::function would throw,
    // so it is tested here as well.
    if (connection == nullptr || !m_services.start) {
        return;
    }
    if (auto message = m_services.start(connection->summary.name)) {
        Tell(*message);
    }
    FocusStart();
}

void CManagerDialog::RunAndReload(const std::string& line, bool deletes, std::string name,
                                  int index) {
    // The old names must be taken before the run, since Reload replaces m_connections and finds a
    // new connection by comparing the two sets.
    const std::vector<std::string> before = FoldedNames(m_connections);
    // The wizard's dialogs open above this one; its loop runs until it returns.
    const auto message = m_services.run(line, deletes);
    if (message) {
        // A message does not end the work: the list is read again in either case, so it shows what
        // the store really holds.
        Tell(*message);
    }
    Reload(before, name, index);
}

void CManagerDialog::Reload(const std::vector<std::string>& before, const std::string& name,
                            int index) {
    m_connections = m_services.load();
    ShowConnections();
    const std::vector<std::string> after = FoldedNames(m_connections);
    // The row of a connection the call made (a new one, or a new name).
    int row = -1;
    // The first name that was not there before wins. With a and c before and a, b and c after, row
    // 1 is selected. A rename is found the same way, as its new name is missing from before.
    for (size_t i = 0; i < after.size(); ++i) {
        if (std::find(before.begin(), before.end(), after[i]) == before.end()) {
            row = static_cast<int>(i);
            break;
        }
    }
    if (row < 0 && !name.empty()) {
        const auto it = std::find(after.begin(), after.end(), RegistryPath::Fold(name));
        if (it != after.end()) {
            row = static_cast<int>(it - after.begin());
        }
    }
    if (row < 0 && !after.empty()) {
        // After a delete the name is gone, so the old index is kept within the rows: deleting row
        // 2 of three leaves two rows and selects row 1. An empty list keeps row at -1, which
        // selects nothing.
        row = std::clamp(index, 0, static_cast<int>(after.size()) - 1);
    }
    m_list.SetCurSel(row);
    UpdateButtons();
    FocusStart();
}

// Rebuilds all rows from m_connections. The index goes into the item data of the row AddItem
// returned, which is where Selected looks it up.
void CManagerDialog::ShowConnections() {
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_connections.size(); ++i) {
        const ConnectionSummary& c = m_connections[i].summary;
        const int row = m_list.AddItem(Printable(c.name));
        m_list.SetItemText(row, 1,
                           Printable(c.registered ? c.session : c.session + " (not registered)"));
        m_list.SetItemText(row, 2, Printable(c.host));
        m_list.SetItemText(row, 3, Printable(c.port));
        m_list.SetItemData(row, i);
    }
}

// New and Close stay enabled in an empty list. Callers move the focus afterwards, so that it does
// not rest on a button just disabled, as when the last connection is deleted.
void CManagerDialog::UpdateButtons() {
    const bool any = !m_connections.empty();
    GetDlgItem(kManagerEdit)->EnableWindow(any);
    GetDlgItem(kManagerDelete)->EnableWindow(any);
    GetDlgItem(kManagerStart)->EnableWindow(any && m_services.start ? TRUE : FALSE);
}

// The list when it has rows, else New.
void CManagerDialog::FocusStart() {
    GotoDlgCtrl(m_connections.empty() ? GetDlgItem(kManagerNew) : &m_list);
}

void CManagerDialog::Tell(const std::string& message) {
    MessageBox(this, message, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace qorvel::host
