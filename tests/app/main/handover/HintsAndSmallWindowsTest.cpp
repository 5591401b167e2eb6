// The main window's small windows as a user meets them: the hint after an
// ordination run (its switch kept across a restart, and shown again from
// the preferences), the warning about row names that differ between the
// main and second matrices, and the About, Technical Support and Internet
// Support windows of the Help menu.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "main/project/TModifiedForm.h"

#include "main/window/TGraphMsgForm.h"
#include "main/commands/TMainOptionsForm.h"
#include "main/window/TMatchingNamesMsgForm.h"
#include "main/core/MatchingNamesPause.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class SmallWindows : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(HANDOVER_MODULE_DIR, {"princaxes7.so"});
        // Windows the test does not script are accepted; a hint is handed
        // to `onHint`, the matching-names warning to `onMatching`.
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            // Results of an earlier run are let go.
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            if (auto* hint = dynamic_cast<TGraphMsgForm*>(&dialog)) {
                hintText = ControlOf<QPlainTextEdit>(*hint, "Memo")->toPlainText();
                hintLoadedSwitchedOff = ControlOf<QCheckBox>(*hint, "DontShowCheckBox")->isChecked();
                if (onHint)
                    onHint(*hint);
                else
                    hint->accept();
            } else if (auto* matching = dynamic_cast<TMatchingNamesMsgForm*>(&dialog)) {
                matchingText = ControlOf<QPlainTextEdit>(*matching, "Memo")->toPlainText();
                if (onMatching)
                    onMatching(*matching);
                else
                    matching->accept();
            } else if (other) {
                other(dialog);
            } else {
                dialog.accept();
            }
            return dialog.result();
        };
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        shown.clear();
        item->trigger();
        settle();
    }
    fs::path matrixWithRows(const char* file, const std::vector<std::string>& rows) {
        app::QelMemoryMatrix m(static_cast<int>(rows.size()), 2);
        m.rowEntity = "Plot";
        m.columnEntity = "Species";
        m.columnNames = {"C1", "C2"};
        for (std::size_t r = 0; r < rows.size(); ++r) {
            m.rowNames[r] = rows[r];
            for (int c = 0; c < 2; ++c)
                m.at(static_cast<int>(r), c).setNumber(static_cast<double>(r + c + 1));
        }
        QuietProgress progress;
        const fs::path path = userFiles() / file;
        EXPECT_TRUE(app::QelMatrixWriter::write(path, m, progress).ok());
        return path;
    }
    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }

    QStringList shown;
    QString hintText, matchingText;
    bool hintLoadedSwitchedOff = false;
    std::function<void(TGraphMsgForm&)> onHint;
    std::function<void(TMatchingNamesMsgForm&)> onMatching;
    std::function<void(QDialog&)> other;
};

} // namespace

// PCA leaves a graph row file: the hint says to use the Graph menu and that
// the graph opens blank until a plot kind is chosen. Switched off by OK
// (Enter) or by a cancel (Esc), it stays off after a restart; the
// preferences still show it, and unticking its box there switches it on.
TEST_F(SmallWindows, OrdinationHintSwitchSurvivesARestart) {
    const fs::path plots = writeMatrix(userFiles() / "Plots.qel", 6, 4);
    for (const bool byCancel : {false, true}) {
        SCOPED_TRACE(byCancel ? "closed by Esc" : "closed by Enter");
        fs::remove(work() / "TAVREL7.ini");
        start();
        ASSERT_FALSE(form->settings().options.SuppressOrdGraphMsg);
        open(app::MainSlot, plots);
        onHint = [byCancel](TGraphMsgForm& hint) {
            ControlOf<QCheckBox>(hint, "DontShowCheckBox")->setChecked(true);
            if (byCancel)
                hint.reject();
            else
                hint.accept();
        };
        run("PCA");
        ASSERT_TRUE(shown.contains(QStringLiteral("Ordination Graph Message")))
            << shown.join('|').toStdString() << " " << fakeUi.lastMessage().toStdString();
        EXPECT_FALSE(hintLoadedSwitchedOff);
        EXPECT_TRUE(hintText.startsWith(QStringLiteral("After inspecting this ordination graph\n"
                                                       "file, select Graph in the menu above\n"
                                                       "to graph the results.")))
            << hintText.toStdString();
        EXPECT_TRUE(hintText.contains(QStringLiteral("opens blank"))) << hintText.toStdString();
        ASSERT_TRUE(stop());
        EXPECT_NE(testsupport::readFileBytes(work() / "TAVREL7.ini").find("SuppressOrdGraphMsg=1"),
                  std::string::npos);

        start();
        EXPECT_TRUE(form->settings().options.SuppressOrdGraphMsg);
        open(app::MainSlot, plots);
        run("PCA");
        EXPECT_FALSE(shown.contains(QStringLiteral("Ordination Graph Message")))
            << shown.join('|').toStdString();

        // Options | Preferences | View: shown with its box ticked; unticked
        // there, the hint is on again.
        onHint = [](TGraphMsgForm& hint) {
            ControlOf<QCheckBox>(hint, "DontShowCheckBox")->setChecked(false);
            hint.accept();
        };
        bool boxAfterView = false;
        other = [&boxAfterView](QDialog& dialog) {
            if (auto* preferences = dynamic_cast<TMainOptionsForm*>(&dialog)) {
                preferences->findChildren<QPushButton*>(QStringLiteral("ViewButtons"))
                    .at(TMainOptionsForm::Ordination)
                    ->click();
                boxAfterView = preferences->findChildren<QCheckBox*>(QStringLiteral("MessageCheckBoxes"))
                                   .at(TMainOptionsForm::Ordination)
                                   ->isChecked();
            }
            dialog.accept();
        };
        hintLoadedSwitchedOff = false;
        run("Preferences");
        other = nullptr;
        EXPECT_TRUE(shown.contains(QStringLiteral("Ordination Graph Message")));
        EXPECT_TRUE(hintLoadedSwitchedOff);
        EXPECT_TRUE(boxAfterView);
        EXPECT_FALSE(form->settings().options.SuppressOrdGraphMsg);
        ASSERT_TRUE(stop());
    }
}

// Opening a second matrix whose third row name differs: not while a random
// sample brings the matrices back in turn; otherwise the warning names the
// row and both names, Show Details lists the unmatched names, and switched
// off it is not shown again.
TEST_F(SmallWindows, MatchingNamesWarningShowsDetailsAndCanBeSwitchedOff) {
    const fs::path main = matrixWithRows("Main.qel", {"R1", "R2", "R3", "R4"});
    const fs::path second = matrixWithRows("Second.qel", {"R1", "R2", "X3", "R4"});
    start();
    open(app::MainSlot, main);
    {
        const app::MatchingNamesPause sampling;
        shown.clear();
        open(app::SecondSlot, second);
        EXPECT_FALSE(shown.contains(QStringLiteral("Matching Row Names Message")));
    }
    form->CloseAClick(app::SecondSlot);
    settle();
    // Show Details first, then, when the window is back, switch it off.
    int warnings = 0;
    bool hiddenForDetails = false;
    onMatching = [&](TMatchingNamesMsgForm& warning) {
        if (++warnings == 1) {
            warning.show();
            ControlOf<QPushButton>(warning, "ShowDetailsButton")->click();
            hiddenForDetails = !warning.isVisible();
            return;
        }
        ControlOf<QCheckBox>(warning, "DontShowCheckBox")->setChecked(true);
        warning.accept();
    };
    shown.clear();
    open(app::SecondSlot, second);
    ASSERT_EQ(shown.size(), 3) << shown.join('|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Matching Row Names Message"));
    EXPECT_TRUE(hiddenForDetails);
    EXPECT_NE(shown[1], QStringLiteral("Matching Row Names Message")) << "the list of unmatched names";
    EXPECT_EQ(shown[2], QStringLiteral("Matching Row Names Message"));
    EXPECT_TRUE(matchingText.contains(QStringLiteral("Row 7:"))) << matchingText.toStdString();
    EXPECT_TRUE(matchingText.contains(QStringLiteral("R3 in Main matrix")));
    EXPECT_TRUE(matchingText.contains(QStringLiteral("X3 in Second matrix")));
    EXPECT_TRUE(form->settings().options.SuppressMatchingNamesMsg);

    form->CloseAClick(app::SecondSlot);
    settle();
    shown.clear();
    open(app::SecondSlot, second);
    EXPECT_FALSE(shown.contains(QStringLiteral("Matching Row Names Message")));
}

// The warning of a second matrix with other row names, or with another
// number of rows, shows every line whole: its memo, as the window shows
// it, scrolls nowhere, and its last line is there to the end.
TEST_F(SmallWindows, MatchingNamesWarningShowsEveryLineWhole) {
    const fs::path main = matrixWithRows("Main.qel", {"R1", "R2", "R3", "R4", "R5"});
    const struct {
        const char* file;
        std::vector<std::string> rows;
        const char* line;
    } cases[] = {
        {"Other.qel", {"R1", "R2", "X3", "R4", "R5"}, "X3 in Second matrix"},
        {"Longer.qel", {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"}, "8 rows in Second matrix"},
    };
    start();
    open(app::MainSlot, main);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int scrollable = -1, linesShown = 0, linesLaidOut = 0;
        onMatching = [&](TMatchingNamesMsgForm& warning) {
            warning.show();
            QApplication::processEvents();
            auto* memo = ControlOf<QPlainTextEdit>(warning, "Memo");
            scrollable = memo->verticalScrollBar()->maximum();
            linesShown = memo->viewport()->height() / memo->fontMetrics().lineSpacing();
            for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
                linesLaidOut += b.layout()->lineCount();
            warning.accept();
        };
        matchingText.clear();
        open(app::SecondSlot, matrixWithRows(c.file, c.rows));
        EXPECT_TRUE(matchingText.contains(QString::fromLatin1(c.line))) << matchingText.toStdString();
        EXPECT_TRUE(matchingText.endsWith(QStringLiteral(
            "This error should be resolved before running analyses that require two matrices.")));
        EXPECT_EQ(scrollable, 0);
        EXPECT_GE(linesShown, linesLaidOut);
        form->CloseAClick(app::SecondSlot);
        settle();
    }
}

// Help | About: version, licences of the libraries, the citation copied;
// Technical Support: its three contact groups and a mail with the version.
TEST_F(SmallWindows, HelpWindowsShowVersionLicencesAndContacts) {
    start();
    const QString version = TMainForm::programVersion();
    QStringList groups;
    QString citation, licences, verLabel;
    other = [&](QDialog& dialog) {
        groups.clear();
        for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
            groups << g->title();
        if (auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("CitationMemo")))
            citation = memo->toPlainText();
        if (auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("LicencesMemo")))
            licences = memo->toPlainText();
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("VerLabel")))
            verLabel = label->text();
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Copy Citation") ||
                b->objectName() == QStringLiteral("EmailButton"))
                b->click();
        dialog.accept();
    };
    run("About");
    EXPECT_EQ(shown, QStringList{QStringLiteral("About")});
    EXPECT_EQ(citation.split('\n').value(2), QStringLiteral("Version ") + version);
    EXPECT_EQ(fakeUi.clipboard, citation);
    EXPECT_EQ(fakeUi.lastMessage(),
              QStringLiteral("Citation copied to clipboard.\rIn your application select "
                             "Edit | Paste\ror press Shift + Instert."));
    for (const char* library :
         {"Qt ", "libjpeg", "libtiff", "libzip", "Expat", "libxlsxwriter", "FreeXL", "libseccomp"})
        EXPECT_TRUE(licences.contains(QLatin1String(library))) << library;

    run("TechnicalSupport");
    EXPECT_EQ(shown, QStringList{QStringLiteral("Technical Help")});
    EXPECT_EQ(groups,
              (QStringList{QStringLiteral("Mail"), QStringLiteral("Email (preferred and fastest response)"),
                           QStringLiteral("Fax")}));
    EXPECT_EQ(verLabel, version);
    ASSERT_FALSE(fakeUi.openedUrls.isEmpty());
    EXPECT_EQ(fakeUi.openedUrls.back().scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(QUrlQuery(fakeUi.openedUrls.back()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Version: ") + version);
}
