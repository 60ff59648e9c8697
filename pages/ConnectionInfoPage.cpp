/*
 * Runs the page on which a connection gets its name, session type, device model and language.
 * Session type and the display or printer button together pick one of five model lists that share
 * one place, and the same step reports the session kind to the wizard. LoadFromSettings derives
 * these controls from the stored device ID, and OnLeavePage writes them back to the record. The
 * display table is built only when Advanced or leaving the page needs it. A change of language or
 * a click on display or printer empties it, so that it is built anew.
 */
#include "pages/ConnectionInfoPage.h"

#include <iterator>
#include <optional>

#include "catalog/CatalogLookups.h"
#include "catalog/TextHelpers.h"
#include "platform/PlatformRegistry.h"
#include "resources/ResourceIds.h"
#include "store/ConnectionSettings.h"
#include "xlate/TranslationTableEdit.h"

namespace {
constexpr UINT kTemplateId = IDD_CONNECTION_INFO;

using namespace ConnectionInfoIds;

// Indices of the session type list.
enum : int { kTn5250 = 0, kTn3270 = 1, kAscii = 2 };

// Session kinds reported to the wizard.
enum : int {
    // These numbers go to SetSessionKind. ConnectionTypePage.cpp has its own constant 5 for ASCII
    // over TCP/IP, so the two must stay equal.
    kKindTn5250Display = 1,
    kKindTn3270Display = 2,
    kKindTn5250Printer = 3,
    kKindTn3270Printer = 4,
    kKindAsciiDisplay = 5,
};

// The order must follow kTn5250, kTn3270 and kAscii, because the handlers compare the list's
// selected index with those constants.
constexpr const char* kSessionTypes[] = {"TN5250", "TN3270", "ASCII"};
constexpr const char* kLanguageSection = "LanguageID";
constexpr const char* kDisplayTableSection = "DISP";

// The language ID of each platform keyboard layout (KeyboardType is the index).
constexpr DWORD kKeyboardLanguages[] = {
    0x05, 0x0C, 0x12, 0x02, 0x00, 0x0B, 0x03, 0x04, 0x01, 0x0D, 0x08,
    0x0B, 0x07, 0x06, 0x0F, 0x00, 0x0A, 0x09, 0x11, 0x03, 0x02, 0x11,
};

// What a stored model's ID (its high hexadecimal digit) makes of the page.
struct ModelKind {
    int listId;
    int sessionKind;
    int sessionType;
    bool printer;
};
// Indexed by the digit that ModelKindOf extracts, so the order of the rows is part of the stored
// format. The first two rows also serve the digits without a row of their own.
constexpr ModelKind kModelKinds[] = {
    {IDC_5250_DISPLAY, kKindTn5250Display, kTn5250, false},
    {IDC_5250_PRINTER, kKindTn5250Printer, kTn5250, true},
    {IDC_3270_DISPLAY, kKindTn3270Display, kTn3270, false},
    {IDC_3270_PRINTER, kKindTn3270Printer, kTn3270, true},
    {IDC_ASCII_DISPLAY, kKindAsciiDisplay, kAscii, false},
};

// A digit above 4 names no list; like the record's own reading of such an ID,
// it counts as TN5250, a printer when the digit is odd.
const ModelKind& ModelKindOf(int deviceId) {
    // The digit is bits 4 to 7 of the ID: 0x17 gives 1, the 5250 printer list. 0x52 gives 5, which
    // has no row, and 5 & 1 leads to row 1; 0x62 leads to row 0.
    const int digit = (deviceId >> 4) & 0xF;
    if (digit < static_cast<int>(std::size(kModelKinds))) {
        return kModelKinds[digit];
    }
    return kModelKinds[digit & 1];
}

// The catalog is built into the library, and its file name alone selects it:
// the first screen need not look up the library's own directory.
CString DatabasePath() {
    return kCatalogDatabase;
}

int Check(bool checked) {
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

void Show(CWnd& control, bool visible) {
    control.ShowWindow(visible ? SW_SHOW : SW_HIDE);
}
} // namespace

// The order of the list pointers must match kModelSections in OnInitDialog, which fills them by
// index. The pointers lead to members of this same object, so a copied page would point into the
// old one. m_pCurModelList starts on a real list and is later set only from references, so it is
// not null.
CConnectionInfoPage::CConnectionInfoPage()
    : CSettingsPage(kTemplateId), m_arrModelLists{&m_cbo5250Display, &m_cbo3270Display,
                                                  &m_cbo5250Printer, &m_cbo3270Printer,
                                                  &m_cboAsciiDisplay},
      m_pCurModelList(&m_cbo5250Display) {}

// Ties each member to its control in the template. The members can be used only after this has
// run, and a new control needs a line here besides its member.
void CConnectionInfoPage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROMPT, m_stcPrompt);
    DDX_Control(dx, IDC_NAME_LABEL, m_stcName);
    DDX_Control(dx, IDC_NAME, m_editName);
    DDX_Control(dx, IDC_SESSION_TYPE_LABEL, m_stcSessionType);
    DDX_Control(dx, IDC_SESSION_TYPE, m_cboSessionType);
    DDX_Control(dx, IDC_DISPLAY, m_radDisplay);
    DDX_Control(dx, IDC_PRINTER, m_radPrinter);
    DDX_Control(dx, IDC_MODEL_LABEL, m_stcModel);
    DDX_Control(dx, IDC_5250_DISPLAY, m_cbo5250Display);
    DDX_Control(dx, IDC_3270_DISPLAY, m_cbo3270Display);
    DDX_Control(dx, IDC_5250_PRINTER, m_cbo5250Printer);
    DDX_Control(dx, IDC_3270_PRINTER, m_cbo3270Printer);
    DDX_Control(dx, IDC_ASCII_DISPLAY, m_cboAsciiDisplay);
    DDX_Control(dx, IDC_LANGUAGE_LABEL, m_stcLanguage);
    DDX_Control(dx, IDC_LANGUAGE, m_cboLanguage);
    DDX_Control(dx, IDC_ASSOCIATED_PRINTER, m_chkAssociatedPrinter);
    DDX_Control(dx, IDC_NUMERIC_LOCK, m_chkNumericLock);
    DDX_Control(dx, IDC_FULL_SCREEN, m_chkFullScreen);
    DDX_Control(dx, IDC_DEFAULT, m_btnDefault);
    DDX_Control(dx, IDC_ADVANCED, m_btnAdvanced);
    DDX_Control(dx, IDC_KEYBOARD_TYPE_LABEL, m_stcKeyboardType);
    DDX_Control(dx, IDC_KEYBOARD_TYPE, m_cboKeyboardType);
}

// The page's own table is tried first; a command it does not handle goes on to the base class.
BOOL CConnectionInfoPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CConnectionInfoPage> kCommands[] = {
        {IDC_SESSION_TYPE, CBN_SELCHANGE, &CConnectionInfoPage::OnSessionTypeChanged},
        {IDC_DISPLAY, BN_CLICKED, &CConnectionInfoPage::OnDisplayChosen},
        {IDC_PRINTER, BN_CLICKED, &CConnectionInfoPage::OnPrinterChosen},
        {IDC_DEFAULT, BN_CLICKED, &CConnectionInfoPage::OnDefault},
        {IDC_ADVANCED, BN_CLICKED, &CConnectionInfoPage::OnAdvanced},
        {IDC_LANGUAGE, CBN_SELCHANGE, &CConnectionInfoPage::OnLanguageChanged},
    };
    return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
}

// Brings the page to a consistent start: TN5250, display, and the 5250 display list visible.
// LoadFromSettings can then replace this state with a stored connection's.
BOOL CConnectionInfoPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    AddComboStrings(m_cboSessionType, kSessionTypes, static_cast<int>(std::size(kSessionTypes)));
    m_chkNumericLock.SetCheck(BST_CHECKED);
    PlaceModelLists();
    ShowTn3270DisplayOptions(false);
    m_pCurModelList = &m_cbo5250Display;
    ShowModelList(*m_pCurModelList);

    static constexpr const char* kModelSections[] = {
        "5250 DisplayID", "3270 DisplayID", "5250 PrinterID", "3270 PrinterID", "ASCII DisplayID"};
    const CString database = DatabasePath();
    // Section i fills list i, so a change to either order puts models into the wrong list.
    for (std::size_t i = 0; i < m_arrModelLists.size(); ++i) {
        FillComboFromCatalog(*m_arrModelLists[i], database, kModelSections[i]);
    }
    FillComboFromCatalog(m_cboLanguage, database, kLanguageSection);

    m_cboSessionType.SetCurSel(kTn5250);
    // The hidden lists get a selection too, so that a list brought up later already has a model to
    // store.
    for (CComboBox* list : m_arrModelLists) {
        list->SetCurSel(0);
    }
    // Must follow the filling of the language list, since it searches the items' data.
    PreselectLanguage();
    EmptyDisplayTable();
    m_radDisplay.SetCheck(BST_CHECKED);
    GetContext().SetSessionKind(kKindTn5250Display);
    return TRUE;
}

// The lists stand apart in the template; they all take the place of 1019.
void CConnectionInfoPage::PlaceModelLists() {
    CRect place;
    // The place is taken before any list moves. GetWindowRect gives screen coordinates, while a
    // child window is placed in its parent's client coordinates, hence the conversion.
    m_cbo5250Display.GetWindowRect(&place);
    ScreenToClient(&place);
    for (CComboBox* list : {&m_cbo5250Printer, &m_cbo3270Display, &m_cbo3270Printer,
                            &m_cboAsciiDisplay, &m_cbo5250Display}) {
        list->SetWindowPos(nullptr, place.left, place.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Chooses the language that belongs to the platform's keyboard layout. Layout 2, for example,
// gives ID 0x12, and the item carrying that ID is selected. The first item is taken when the
// platform reports no layout, when its number is beyond the table, or when no item carries the ID.
void CConnectionInfoPage::PreselectLanguage() {
    int index = 0;
    const std::optional<DWORD> keyboardType = QueryPlatformValue("KeyboardType");
    if (keyboardType && *keyboardType < std::size(kKeyboardLanguages)) {
        const DWORD language = kKeyboardLanguages[*keyboardType];
        for (int i = 0; i < m_cboLanguage.GetCount(); ++i) {
            if (m_cboLanguage.GetItemData(i) == language) {
                index = i;
                break;
            }
        }
    }
    m_cboLanguage.SetCurSel(index);
}

// The lists lie on top of each other, so just one may be visible. Visibility is all this changes;
// m_pCurModelList is set by SetCurrentModelList.
void CConnectionInfoPage::ShowModelList(CComboBox& list) {
    for (CComboBox* other : m_arrModelLists) {
        if (other != &list) {
            Show(*other, false);
        }
    }
    Show(list, true);
}

// Changes list and session kind together, because OnLeavePage stores the model from this list
// while the wizard is told the kind. Nothing is shown yet: callers follow with ShowModelList.
void CConnectionInfoPage::SetCurrentModelList(CComboBox& list, int sessionKind) {
    m_pCurModelList = &list;
    GetContext().SetSessionKind(sessionKind);
}

// Hiding the two boxes leaves their check marks alone, and OnLeavePage stores those marks whether
// or not the boxes are visible.
void CConnectionInfoPage::ShowTn3270DisplayOptions(bool visible) {
    Show(m_chkAssociatedPrinter, visible);
    Show(m_chkNumericLock, visible);
}

// Looks a list up by its control ID. An unknown ID yields the 5250 display list, so callers have a
// usable reference in either case.
CComboBox& CConnectionInfoPage::ModelList(int id) {
    for (CComboBox* list : m_arrModelLists) {
        if (list->GetDlgCtrlID() == id) {
            return *list;
        }
    }
    return m_cbo5250Display;
}

bool CConnectionInfoPage::IsDisplayChecked() const {
    return m_radDisplay.GetCheck() == BST_CHECKED;
}

void CConnectionInfoPage::EmptyDisplayTable() {
    GetSettings().m_arrDisplayCodes.clear();
}

// Brings model list, session kind and dependent controls into line with the selected type and the
// display button. LoadFromSettings and OnDefault call it too, after setting those controls, so it
// must take its state from them. With no type selected the current list stays.
void CConnectionInfoPage::OnSessionTypeChanged() {
    const int type = m_cboSessionType.GetCurSel();
    const bool display = IsDisplayChecked();
    switch (type) {
    case kTn5250:
        if (display) {
            SetCurrentModelList(m_cbo5250Display, kKindTn5250Display);
        } else {
            SetCurrentModelList(m_cbo5250Printer, kKindTn5250Printer);
        }
        ShowTn3270DisplayOptions(false);
        // Undoes the disabling done for ASCII; the TN3270 case needs the same.
        m_radPrinter.EnableWindow(TRUE);
        break;
    case kTn3270:
        if (display) {
            SetCurrentModelList(m_cbo3270Display, kKindTn3270Display);
        } else {
            SetCurrentModelList(m_cbo3270Printer, kKindTn3270Printer);
        }
        ShowTn3270DisplayOptions(display);
        m_radPrinter.EnableWindow(TRUE);
        break;
    case kAscii:
        SetCurrentModelList(m_cboAsciiDisplay, kKindAsciiDisplay);
        ShowTn3270DisplayOptions(false);
        m_radPrinter.EnableWindow(FALSE);
        // A printer choice may remain from the previous type, and the disabled button could not be
        // used to clear it, so both buttons are set here.
        m_radDisplay.SetCheck(BST_CHECKED);
        m_radPrinter.SetCheck(BST_UNCHECKED);
        break;
    default:
        break;
    }
    ShowModelList(*m_pCurModelList);
    // The button is read again because the ASCII case may have changed it. Advanced is shown only
    // where PrepareDisplayTable would build a table.
    Show(m_btnAdvanced, IsDisplayChecked() && type != kAscii);
}

void CConnectionInfoPage::OnDisplayChosen() {
    const int type = m_cboSessionType.GetCurSel();
    switch (type) {
    case kTn5250:
        SetCurrentModelList(m_cbo5250Display, kKindTn5250Display);
        break;
    case kTn3270:
        SetCurrentModelList(m_cbo3270Display, kKindTn3270Display);
        break;
    case kAscii:
        SetCurrentModelList(m_cboAsciiDisplay, kKindAsciiDisplay);
        break;
    default:
        break;
    }
    ShowTn3270DisplayOptions(type == kTn3270);
    ShowModelList(*m_pCurModelList);
    Show(m_btnAdvanced, IsDisplayChecked() && type != kAscii);
    // Drops the rows, edited ones included. The next Advanced or the leaving of the page builds
    // them again from the catalog.
    EmptyDisplayTable();
}

void CConnectionInfoPage::OnPrinterChosen() {
    switch (m_cboSessionType.GetCurSel()) {
    case kTn5250:
        SetCurrentModelList(m_cbo5250Printer, kKindTn5250Printer);
        break;
    case kTn3270:
        SetCurrentModelList(m_cbo3270Printer, kKindTn3270Printer);
        break;
    default:
        break; // ASCII has no printer session; the button is disabled then
    }
    ShowTn3270DisplayOptions(false);
    Show(m_btnAdvanced, false);
    ShowModelList(*m_pCurModelList);
    EmptyDisplayTable();
}

void CConnectionInfoPage::OnLanguageChanged() {
    EmptyDisplayTable();
}

// Fills the page from a stored connection. The device ID alone decides session type and display or
// printer; the record's own fields for these are not read here.
void CConnectionInfoPage::LoadFromSettings(const CConnectionSettings& settings) {
    m_editName.SetWindowText(settings.m_strName);

    int deviceId = 0;
    CString modelName;
    ParseIdName(settings.m_strDeviceId, deviceId, modelName);
    const ModelKind& kind = ModelKindOf(deviceId);
    CComboBox& list = ModelList(kind.listId);
    SetCurrentModelList(list, kind.sessionKind);
    ShowModelList(list);
    if (!modelName.empty()) {
        list.SelectString(0, modelName);
    }
    m_cboSessionType.SetCurSel(kind.sessionType);
    m_radDisplay.SetCheck(Check(!kind.printer));
    m_radPrinter.SetCheck(Check(kind.printer));
    // Called after type and buttons are set, since it reads them. It settles the visible options,
    // the Advanced button and the enabled state of the printer button.
    OnSessionTypeChanged();

    // An empty language leaves the current selection, such as the one PreselectLanguage made.
    if (!settings.m_strLanguage.empty()) {
        SelectComboByName(m_cboLanguage, settings.m_strLanguage);
    }
    m_chkAssociatedPrinter.SetCheck(Check(settings.m_bAssociatedPrinter));
    m_chkNumericLock.SetCheck(Check(settings.m_bNumericLock));
    m_chkFullScreen.SetCheck(Check(settings.m_bFullScreen));
}

// A refused name returns FALSE before anything is written, so the page stays and the record is
// unchanged.
BOOL CConnectionInfoPage::OnLeavePage() {
    const CString name = Trim(m_editName.GetWindowText());
    if (!GetContext().CheckConnectionName(name)) {
        return FALSE;
    }
    // The trimmed text goes back into the field, so the field and the record show the same name.
    m_editName.SetWindowText(name);

    CConnectionSettings& settings = GetSettings();
    settings.m_strName = m_editName.GetWindowText();
    // Only the current list counts; selections in the four hidden lists are ignored.
    GetComboSelection(*m_pCurModelList, settings.m_strDeviceId, TRUE);
    StoreLanguage();
    settings.m_bPrinter = m_radPrinter.GetCheck() == BST_CHECKED;
    settings.m_nSessionType = m_cboSessionType.GetCurSel();
    settings.m_bAssociatedPrinter = m_chkAssociatedPrinter.GetCheck() == BST_CHECKED;
    settings.m_bNumericLock = m_chkNumericLock.GetCheck() == BST_CHECKED;
    settings.m_bFullScreen = m_chkFullScreen.GetCheck() == BST_CHECKED;
    // Builds the table for a user who never opened Advanced.
    PrepareDisplayTable();
    return TRUE;
}

void CConnectionInfoPage::StoreLanguage() {
    GetComboSelection(m_cboLanguage, GetSettings().m_strLanguage, TRUE);
}

// The display table is built from [DISP] and the language's overrides when
// there is none yet; choosing another language or session empties it.
void CConnectionInfoPage::PrepareDisplayTable() {
    CStringArray& rows = GetSettings().m_arrDisplayCodes;
    // Rows that exist are kept, so edits made through Advanced survive leaving the page. ASCII and
    // printer sessions get no table from here.
    if (m_cboSessionType.GetCurSel() == kAscii || !IsDisplayChecked() || !rows.empty()) {
        return;
    }
    const CString database = DatabasePath();
    ReadCatalogSection(database, kDisplayTableSection, rows, FALSE);
    // Advanced can be pressed before the page is left, when the record may still hold an earlier
    // language. The selection is stored first because the overrides are looked up by the name
    // parsed from it.
    StoreLanguage();
    int languageId = 0;
    CString languageName;
    ParseIdName(GetSettings().m_strLanguage, languageId, languageName);
    ApplyLanguageOverrides(database, languageName, rows);
}

void CConnectionInfoPage::OnAdvanced() {
    // Gives the dialog rows to work on. Rows from an earlier edit are passed on as they are.
    PrepareDisplayTable();
    EditTranslationRows(GetSettings().m_arrDisplayCodes, FALSE);
}

// Touches the controls, the session kind and the current list, while the record's name, model and
// language wait for OnLeavePage. The language goes to the first item, not to the one
// PreselectLanguage would find.
void CConnectionInfoPage::OnDefault() {
    m_cboSessionType.SetCurSel(kTn5250);
    for (CComboBox* list : m_arrModelLists) {
        list->SetCurSel(0);
    }
    m_cboLanguage.SetCurSel(0);
    m_radDisplay.SetCheck(BST_CHECKED);
    m_radPrinter.SetCheck(BST_UNCHECKED);
    m_chkAssociatedPrinter.SetCheck(BST_UNCHECKED);
    // Settles list 1019, its session kind and the dependent controls together.
    OnSessionTypeChanged();
    m_editName.SetWindowText("");
}
