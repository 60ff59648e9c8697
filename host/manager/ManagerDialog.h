// The connection manager: the registered connections in a list, and New, Edit,
// Delete, Start and Close. Every change runs the wizard with the connection's
// own command line, and the list is read again after each.
#pragma once

#include "host/manager/ManagedConnection.h"
#include "platform/Dialog.h"
#include "platform/ListView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qorvel::host {

class CManagerDialog : public CDialog {
public:
    struct Services {
        // The connections as the store holds them now.
        std::function<std::vector<ManagedConnection>()> load;
        // Runs one wizard call with the line; a message for the user when its
        // writes were not applied.
        std::function<std::optional<std::string>(const std::string& line, bool deletes)> run;
        // Runs the connection; empty while there is no way to.
        std::function<std::optional<std::string>(const std::string& name)> start;
    };

    explicit CManagerDialog(Services services);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override; // Enter alone never closes the manager

private:
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnStart();

    const ManagedConnection* Selected() const;
    // Runs the wizard with the line and reads the list again, selecting the
    // connection that the call created (or renamed to), else the one of that
    // name, else the row at that index. name is a copy, since the connection
    // it comes from goes when the list is read again.
    void RunAndReload(const std::string& line, bool deletes, std::string name, int index);
    void Reload(const std::vector<std::string>& before, const std::string& name, int index);
    void ShowConnections();
    void UpdateButtons();
    void FocusStart();
    void Tell(const std::string& message);

    Services m_services;
    CListView m_list;
    std::vector<ManagedConnection> m_connections;
};

} // namespace qorvel::host
