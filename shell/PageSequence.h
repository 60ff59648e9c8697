#pragma once

// Which page of the connection wizard follows which: looked up by the session
// kind the pages report and the index of the current page.

#include <optional>

// The indices of the wizard's pages, in the order they are added.
enum WizardPageIndex : int {
    kPageConnectionInfo = 0,
    kPageConnectionType = 1,
    kPageHostSettings = 2,
    kPageHostPrintTransform = 3,
    kPageSerialSettings = 4,
    kPageKeyboardSettings = 5,
    kPagePrinterSettings = 6,
    kPageLpdSettings = 7,
    kWizardPageCount = 8,
};

// The page that Next leads to, or nothing where Next has no page to go to.
// hostPrintTransform is the record's flag when the button is pressed.
std::optional<int> NextWizardPage(int sessionKind, int fromPage, bool hostPrintTransform);
// The page that Back leads to, or nothing.
std::optional<int> PreviousWizardPage(int sessionKind, int fromPage, bool hostPrintTransform);
