#pragma once

// What a settings page may ask of the connection wizard, so that no page
// includes the wizard sheet itself.

#include "platform/WinTypes.h"
#include "shell/WizardMode.h"
#include "store/NameList.h"

class CConnectionSettings;

class IWizardContext {
public:
    virtual CConnectionSettings& GetSettings() = 0;
    virtual int GetSessionKind() const = 0;
    virtual void SetSessionKind(int kind) = 0;
    virtual WizardMode GetMode() const = 0;
    // New mode, or an edit of a name under which nothing is stored: the pages
    // start as they do for a new connection.
    virtual bool ShowsNewConnection() const = 0;
    // The names of the stored connections, less the one being edited.
    virtual CNameList::View GetOtherNames() const = 0;
    // The connection-name test: shows its message and answers FALSE for a bad name.
    virtual BOOL CheckConnectionName(const CString& name) = 0;
    // The keyboard-layout library is about to be handed this connection name
    // (and may write below its key).
    virtual void NoteKeyboardLayoutName(const CString& name) = 0;

protected:
    ~IWizardContext() = default;
};
