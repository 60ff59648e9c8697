#pragma once

// A wizard frame of the tests' own on the wizard's frame template, with three
// pages on page templates that hold an edit, drop-down lists, check boxes and
// push buttons. The pages record the protocol calls; Next and Back step one
// page; Finish and Cancel end the dialog.

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/WizardFrame.h"
#include "shell/WizardPage.h"

namespace wizard_test {

// Control IDs of the frame template.
constexpr int kBack = 1077;
constexpr int kNext = 1078;
constexpr int kFinish = 1081;
constexpr int kCancel = IDCANCEL;
constexpr int kPageArea = 1093;

// The page templates used: name edit first, Advanced push button last (130);
// a drop-down list first and a push button last (139); edits first and a check
// box last (132).
constexpr UINT kEditFirstPage = 130;
constexpr int kEditFirstPageFirst = 1013;
constexpr int kEditFirstPageLast = 1098;
constexpr UINT kListFirstPage = 139;
constexpr int kListFirstPageList = 1010;
constexpr int kListFirstPageButton = 1097;
constexpr UINT kCheckLastPage = 132;
constexpr int kCheckLastPageFirst = 1012;
constexpr int kCheckLastPageLast = 1045;

// A control that the test expects to exist (windows are gone after DoModal).
inline CWnd& Existing(CWnd* wnd, int id) {
    if (wnd == nullptr) {
        throw std::runtime_error("no control " + std::to_string(id));
    }
    return *wnd;
}

class FixturePage : public CWizardPage {
public:
    FixturePage(UINT templateId, int index, std::vector<std::string>& log)
        : CWizardPage(templateId), m_index(index), m_log(log) {}

    BOOL OnLeavePage() override {
        m_log.push_back("leave " + std::to_string(m_index));
        return refuseLeave ? FALSE : TRUE;
    }
    BOOL OnActivatePage() override {
        m_log.push_back("activate " + std::to_string(m_index) +
                        (IsWindowVisible() ? " visible" : " hidden"));
        return TRUE;
    }
    BOOL OnFinishPage() override {
        m_log.push_back("finish page " + std::to_string(m_index));
        return TRUE;
    }
    BOOL IsFinalPage() override { return final ? TRUE : FALSE; }

    bool refuseLeave = false;
    bool final = false;

private:
    int m_index;
    std::vector<std::string>& m_log;
};

class FixtureFrame : public CWizardFrame {
public:
    explicit FixtureFrame(int startPage = 0, UINT middleTemplate = kListFirstPage)
        : CWizardFrame(148, startPage, nullptr), pages{FixturePage(kEditFirstPage, 0, log),
                                                       FixturePage(middleTemplate, 1, log),
                                                       FixturePage(kCheckLastPage, 2, log)} {
        for (FixturePage& page : pages) {
            AddPage(&page);
        }
    }

    void OnNext() override {
        log.push_back("next");
        ShowPage(GetCurrentPage() + 1);
    }
    void OnBack() override {
        log.push_back("back");
        ShowPage(GetCurrentPage() - 1);
    }
    void OnFinish() override {
        log.push_back("finish");
        EndDialog(IDOK);
    }
    void OnCancel() override {
        log.push_back("cancel");
        CWizardFrame::OnCancel();
    }
    void OnPageChanged() override { log.push_back("page changed"); }

    CWnd& Item(int id) { return *GetDlgItem(id); }
    // A control of the page, whose dialog the frame makes when asked for.
    CWnd& PageItem(int page, int id) { return *GetPage(page)->GetDlgItem(id); }
    bool Has(const std::string& entry) const {
        for (const std::string& e : log) {
            if (e == entry) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> log;
    std::array<FixturePage, 3> pages;
};

} // namespace wizard_test
