// Message boxes as modal dialogs: what they show, which answer each key gives,
// nesting over another dialog, and long texts that must fit the screen.

#include "ControlTestSupport.h"

#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/StandardControls.h"
#include "platform/Utf8Text.h"

namespace controls_test {
namespace {

// Windowed message boxes are switched on after the base SetUp and off before the base TearDown, so
// the switch is undone in reverse order and does not carry over to other fixtures.
class MessageBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        InstallWindowedMessageBoxes(true);
    }
    void TearDown() override {
        InstallWindowedMessageBoxes(false);
        ControlTest::TearDown();
    }

    // Row of the screen that holds text, or -1.
    int FindRow(const std::string& text) const {
        // The search runs over the last screen drawn, so it has to be called from a queued call
        // that runs while the box is up. Rows are tried from the top and the first match wins; a
        // text wrapped over two rows is not found.
        const Screen& screen = backend->LastScreen();
        for (int row = 0; row < screen.Rows(); ++row) {
            if (screen.RowText(row).find(text) != std::string::npos) {
                return row;
            }
        }
        return -1;
    }
};

TEST_F(MessageBoxTest, ShowsCaptionTextAndDefaultOkOverTheDialogBelow) {
    CControlTestDialog dlg({dlg::Label(100, "Underneath", 0, 0, 40 * kCol, kRow)});
    int answer = 0;
    // AfxMessageBox returns only once the box is answered, so everything meant for the box is
    // queued before it is called. The inner call then runs with the box on screen, and the Enter
    // behind it closes the box. Queued the other way round, the checks would come after the box
    // had gone.
    backend->QueueCall([&] {
        backend->QueueCall([&] {
            const int textRow = FindRow("Connection name required!");
            EXPECT_GE(textRow, 0);
            EXPECT_GE(FindRow("Qorvel"), 0) << "the caption";
            // The angle marks show the default button; a button that is not the default is drawn
            // as "[ Cancel ]", without them.
            EXPECT_GT(FindRow("<[ OK ]>"), textRow);
            EXPECT_GE(FindRow("Underneath"), 0) << "the dialog below still shows";
        });
        backend->QueueNamedKey(VK_RETURN);
        answer = AfxMessageBox("Connection name required!");
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.Run(), IDOK);
    EXPECT_EQ(answer, IDOK);
}

TEST_F(MessageBoxTest, KeysGiveTheAnswersOfEachKind) {
    struct Case {
        const char* name;
        UINT type;
        std::vector<UINT> keys;
        int answer;
        const char* typed = "";
    };
    // The Yes/No Escape row needs its two further keys to prove that the box stayed open: Tab
    // moves from Yes to No and Enter picks it, giving IDNO. Had Escape closed the box, Tab and
    // Enter would have come too late to choose.
    const Case cases[] = {
        {"Enter on OK", MB_OK, {VK_RETURN}, IDOK},
        {"Escape on an OK box answers OK", MB_OK, {VK_ESCAPE}, IDOK},
        {"Space on OK", MB_OK, {VK_SPACE}, IDOK},
        {"Escape cancels", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"Tab then Enter picks Cancel", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {"Enter on Yes", MB_YESNO, {VK_RETURN}, IDYES},
        {"Escape does not answer a Yes/No box", MB_YESNO, {VK_ESCAPE, VK_TAB, VK_RETURN}, IDNO},
        {"second button default", MB_YESNO | 0x100, {VK_RETURN}, IDNO},
        {"a letter answers like its button", MB_YESNO, {}, IDNO, "n"},
        {"a capital letter too", 0x3, {}, IDYES, "Y"},
    };
    for (const Case& c : cases) {
        // Each case starts from 0, which is no button's id, so an answer left over from the case
        // before cannot pass for this one.
        int answer = 0;
        CControlTestDialog dlg({dlg::Label(100, "Underneath", 0, 0, 40 * kCol, kRow)});
        backend->QueueCall([&] {
            for (const UINT vk : c.keys) {
                backend->QueueNamedKey(vk);
            }
            backend->QueueText(c.typed);
            answer = MessageBox(&dlg, "Question?", "Qorvel", c.type);
            dlg.EndDialog(IDOK);
        });
        dlg.Run();
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

TEST_F(MessageBoxTest, MouseClickOnAButtonAnswers) {
    CControlTestDialog dlg({});
    int answer = 0;
    backend->QueueCall([&] {
        // The click position depends on where the box is drawn, so it is worked out in a call that
        // runs inside the box's own loop.
        backend->QueueCall([&] {
            const int row = FindRow("[ Cancel ]");
            ASSERT_GE(row, 0);
            // RowText is UTF-8, where a border character can take several bytes. In the decoded
            // text an index counts characters, so with one-cell characters before the label it is
            // the screen column to click.
            const std::u32string text = DecodeUtf8(backend->LastScreen().RowText(row));
            const auto col = text.find(U"Cancel");
            backend->QueueClick(static_cast<int>(col), row);
        });
        answer = MessageBox(&dlg, "Save?", "Qorvel", MB_OKCANCEL);
        dlg.EndDialog(IDOK);
    });
    dlg.Run();
    EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(MessageBoxTest, EndOfInputClosesTheBoxSoTheRunEnds) {
    CControlTestDialog dlg({});
    int answer = 0;
    // No key is queued and EndDialog is not called, so both the box and the dialog below must end
    // by themselves when the input runs out. IDCANCEL comes back although a Yes/No box has no
    // Cancel button.
    backend->QueueCall([&] { answer = MessageBox(&dlg, "Continue?", "Qorvel", MB_YESNO); });
    dlg.Run();
    EXPECT_EQ(answer, IDCANCEL) << "a box closed by the end of input";
}

TEST_F(MessageBoxTest, LongTextWrapsToFitTheScreen) {
    // The 150 letters hold no space, so wrapping between words is not enough here: the run has to
    // be cut inside the word.
    const std::string longText(150, 'x');
    const std::string words = "The quick brown fox jumps over the lazy dog. " + longText;
    CMessageBoxDialog box(nullptr, words, "Qorvel", MB_OK);
    const DialogTemplate& tpl = box.Template();
    // Dividing by kCol turns the template width into columns; the 2 added are the border's left
    // and right columns.
    EXPECT_LE(tpl.cx / kCol + 2, backend->Cols()) << "the box and its border fit the screen";
    // One text control and one OK button. It is an ASSERT because controls[0] is read next.
    ASSERT_EQ(tpl.controls.size(), 2U);
    const DialogControlTemplate& text = tpl.controls[0];
    EXPECT_GE(text.cy / kRow, 3) << "the text takes several lines";
    EXPECT_EQ(box.ButtonIds(), std::vector<int>{IDOK});
    CControlTestDialog dlg({});
    backend->QueueCall([&] {
        backend->QueueCall([&] {
            EXPECT_GE(FindRow("The quick brown fox"), 0);
            EXPECT_GE(FindRow("<[ OK ]>"), 0);
        });
        backend->QueueNamedKey(VK_RETURN);
        EXPECT_EQ(box.Run(), IDOK);
        dlg.EndDialog(IDOK);
    });
    dlg.Run();
}

} // namespace
} // namespace controls_test
