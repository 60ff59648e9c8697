/*
 * Lets the user describe the printer for which the host transforms print output: its model, paper
 * sources, envelope hopper and customizing object. OnInitDialog fills the lists and selects their
 * first items, and LoadFromSettings replaces these with stored values if the transform is on.
 * OnLeavePage copies the controls to the record. The model passes through LookupHostPrinterModel
 * in both directions, with a flag that selects the direction.
 */
#include "pages/HostPrintTransformPage.h"

#include <algorithm>
#include <iterator>

#include "catalog/CatalogLookups.h"
#include "platform/DC.h"
#include "resources/ResourceIds.h"
#include "store/ConnectionSettings.h"

namespace {
constexpr UINT kTemplateId = IDD_HOST_PRINT_TRANSFORM;

using namespace HostPrintTransformIds;

constexpr const char* kHostPrinterModelSection = "Host Printer Model";

// The host's names; "EXECTIVE" is the host's own spelling.
constexpr const char* kPaperSources[] = {"MFRTYPMDL", "LETTER",  "LEGAL", "EXECTIVE", "LEDGER",
                                         "A3",        "A4",      "A5",    "B4",       "B5",
                                         "CONT80",    "CONT132", "NONE"};
// A list of its own, although B5 and NONE also occur among the paper sources.
constexpr const char* kEnvelopeSizes[] = {"MFRTYPMDL", "MONARCH", "NUMBER9", "NUMBER10",
                                          "B5",        "C5",      "DL",      "NONE"};

// Any nonzero BOOL counts as checked.
int BstOf(BOOL checked) {
    return checked ? BST_CHECKED : BST_UNCHECKED;
}
} // namespace

// The lists are still empty here; OnInitDialog fills them once the controls exist.
CHostPrintTransformPage::CHostPrintTransformPage() : CSettingsPage(kTemplateId) {}

void CHostPrintTransformPage::DoDataExchange(CDataExchange* dx) {
    CSettingsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_PRINTER_MODEL_LABEL, m_stcPrinterModel);
    DDX_Control(dx, IDC_PRINTER_MODEL, m_cboPrinterModel);
    DDX_Control(dx, IDC_PAPER_SOURCE_1_LABEL, m_stcPaperSource1);
    DDX_Control(dx, IDC_PAPER_SOURCE_1, m_cboPaperSource1);
    DDX_Control(dx, IDC_PAPER_SOURCE_2_LABEL, m_stcPaperSource2);
    DDX_Control(dx, IDC_PAPER_SOURCE_2, m_cboPaperSource2);
    DDX_Control(dx, IDC_ENVELOPE_HOPPER_LABEL, m_stcEnvelopeHopper);
    DDX_Control(dx, IDC_ENVELOPE_HOPPER, m_cboEnvelopeHopper);
    DDX_Control(dx, IDC_CUSTOM_OBJECT_LABEL, m_stcCustomObject);
    DDX_Control(dx, IDC_CUSTOM_OBJECT, m_editCustomObject);
    DDX_Control(dx, IDC_CUSTOM_LIBRARY_LABEL, m_stcCustomLibrary);
    DDX_Control(dx, IDC_CUSTOM_LIBRARY, m_editCustomLibrary);
    DDX_Control(dx, IDC_CODEPAGE_899, m_chkCodepage899);
    DDX_Control(dx, IDC_DEFAULT, m_btnDefault);
}

BOOL CHostPrintTransformPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CHostPrintTransformPage> kCommands[] = {
        {IDC_DEFAULT, BN_CLICKED, &CHostPrintTransformPage::OnDefault},
    };
    return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
}

BOOL CHostPrintTransformPage::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    // The models must be in the list before its drop-down width is fitted, because the items are
    // what is measured.
    FillComboFromCatalog(m_cboPrinterModel, kCatalogDatabase, kHostPrinterModelSection);
    FitPrinterModelDropDown();
    const int paperSources = static_cast<int>(std::size(kPaperSources));
    AddComboStrings(m_cboPaperSource1, kPaperSources, paperSources);
    AddComboStrings(m_cboPaperSource2, kPaperSources, paperSources);
    AddComboStrings(m_cboEnvelopeHopper, kEnvelopeSizes,
                    static_cast<int>(std::size(kEnvelopeSizes)));
    // Comes after the filling, as an empty list has no first item to select.
    SelectFirstItems();
    return TRUE;
}

// The model names are longer than the closed box; the dropped list shows
// them whole.
void CHostPrintTransformPage::FitPrinterModelDropDown() {
    CClientDC dc(&m_cboPrinterModel);
    // The text is measured in the list's own font; the device context's default font would give
    // other widths. The previous font is kept so that it can be put back.
    CFont* previous = dc.SelectObject(m_cboPrinterModel.GetFont());
    CRect client;
    m_cboPrinterModel.GetClientRect(&client);
    // Starting from the box's own width keeps the dropped list from becoming narrower than the
    // box. With a box of 120 and names of 95 and 210 pixels the result is 210.
    int width = client.Width();
    for (int i = 0; i < m_cboPrinterModel.GetCount(); ++i) {
        width =
            std::max(width, static_cast<int>(dc.GetTextExtent(m_cboPrinterModel.GetLBText(i)).cx));
    }
    // The list's font must be out of the device context before that is released at the end of the
    // method.
    dc.SelectObject(previous);
    m_cboPrinterModel.SetDroppedWidth(static_cast<UINT>(width));
}

// Shared by the opening of the page and OnDefault, so both give the same selections.
void CHostPrintTransformPage::SelectFirstItems() {
    for (CComboBox* list :
         {&m_cboPrinterModel, &m_cboPaperSource1, &m_cboPaperSource2, &m_cboEnvelopeHopper}) {
        list->SetCurSel(0);
    }
}

// Accepts whatever the controls hold and returns TRUE, so this page does not keep the user from
// moving on.
BOOL CHostPrintTransformPage::OnLeavePage() {
    CConnectionSettings& settings = GetSettings();
    CString model;
    GetComboSelection(m_cboPrinterModel, model, FALSE);
    // The record takes the lookup's result, not the text shown in the list. LoadFromSettings makes
    // the reverse lookup with TRUE, so the two calls must stay a pair.
    settings.m_strPrinterModel = LookupHostPrinterModel(model, FALSE);
    GetComboSelectionIndex(m_cboPaperSource1, settings.m_strPaperSource1, TRUE);
    GetComboSelectionIndex(m_cboPaperSource2, settings.m_strPaperSource2, TRUE);
    GetComboSelectionIndex(m_cboEnvelopeHopper, settings.m_strEnvelopeHopper, TRUE);
    settings.m_bCodepage899 = m_chkCodepage899.GetCheck() == BST_CHECKED;
    settings.m_strCustomObject = m_editCustomObject.GetWindowText();
    settings.m_strCustomLibrary = m_editCustomLibrary.GetWindowText();
    return TRUE;
}

void CHostPrintTransformPage::LoadFromSettings(const CConnectionSettings& settings) {
    // Without host print transform nothing of the page was stored.
    if (!settings.m_bHostPrintTransform) {
        // The controls keep what they hold, which after OnInitDialog is the first item of each
        // list.
        return;
    }
    // The stored model is turned back into the list's name first, since the selection goes by
    // name.
    SelectComboByName(m_cboPrinterModel, LookupHostPrinterModel(settings.m_strPrinterModel, TRUE));
    SelectComboByName(m_cboPaperSource1, settings.m_strPaperSource1);
    SelectComboByName(m_cboPaperSource2, settings.m_strPaperSource2);
    SelectComboByName(m_cboEnvelopeHopper, settings.m_strEnvelopeHopper);
    m_chkCodepage899.SetCheck(BstOf(settings.m_bCodepage899));
    m_editCustomObject.SetWindowText(settings.m_strCustomObject);
    m_editCustomLibrary.SetWindowText(settings.m_strCustomLibrary);
}

// Resets the controls only; the record takes the new values when OnLeavePage runs.
void CHostPrintTransformPage::OnDefault() {
    SelectFirstItems();
    m_editCustomObject.SetWindowText("");
    m_editCustomLibrary.SetWindowText("");
    m_chkCodepage899.SetCheck(BST_UNCHECKED);
}
