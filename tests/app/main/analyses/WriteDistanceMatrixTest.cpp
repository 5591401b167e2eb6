// Summary | Write Distance Matrix from the main window: the set-up dialog
// refuses a spreadsheet output without a file, and what it takes is what
// the options file hands to the distance writer, an outside module that is
// not installed here.
// The options header uses the name "slots", a Qt macro: it comes first.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TWriteDistanceMatrixSetupForm.h"

#include "TempDir.h"

#include <QAction>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class WriteDistanceMatrix : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        modalAnswer = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* setup = dynamic_cast<TWriteDistanceMatrixSetupForm*>(&dialog)) {
                setup->WriteToRadioGroup->setIndex(2); // both files
                setup->ControlClick();
                setup->DistanceRadioGroup->setIndex(4); // relative Euclidean
                if (!sheet.empty())
                    setup->SpreadSheetMatrix->Pick(sheet);
            }
            dialog.accept();
            return dialog.result();
        };
    }
    std::string optionValue(const std::string& label) const {
        const std::string options = testsupport::readFileBytes(work() / "TAVREL7.OPT");
        std::size_t at = options.find("\r\n" + label + " ");
        if (at == std::string::npos)
            at = options.find("\r\n" + label + "\r\n");
        if (at == std::string::npos)
            return "?";
        const std::size_t value = options.find("\r\n", at + 2) + 2;
        return options.substr(value, options.find("\r\n", value) - value);
    }

    QStringList shownDialogs;
    std::string sheet;
};

TEST_F(WriteDistanceMatrix, SpreadsheetOutputNeedsAFileAndTheChoicesReachTheOptionsFile) {
    const fs::path community = writeMatrix(userFiles() / "Plots.qel", 5, 3);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(app::SlotRecord(app::MainSlot).window, nullptr);
    QAction* item = form->action(QStringLiteral("WriteDistanceMain"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    fakeUi.messages.clear();
    item->trigger();
    settle();
    EXPECT_EQ(fakeUi.lastMessage(), "Spreadsheet file is blank");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Write Distance Main Matrix")));
    // The refusal ends the command: no title was asked for.
    EXPECT_EQ(shownDialogs.back(), "Write Distance Main Matrix");

    sheet = (userFiles() / "Distances.csv").string();
    fakeUi.messages.clear();
    shownDialogs.clear();
    item->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Write Distance Main Matrix")));
    EXPECT_EQ(optionValue("WriteTo"), "3");
    EXPECT_EQ(optionValue("WriteSpreadsheetFile"), sheet);
    EXPECT_EQ(optionValue("SpreadsheetFileType"), "2");
    EXPECT_EQ(optionValue("Main"), "5");
    EXPECT_EQ(optionValue("MatrixOption"), "1");
    // The module itself is not part of the program.
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("DISTWRITER7"), Qt::CaseInsensitive))
        << fakeUi.lastMessage().toStdString();
}

} // namespace
