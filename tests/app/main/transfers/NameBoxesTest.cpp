// Every import dialog whose "Rows are" and "Columns are" boxes come filled
// with the names of the last import: a click into a box and typing give
// exactly what was typed (the remembered name is replaced, not added to),
// and a second click inside places the cursor for editing.
#include "base/DialogControls.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSimpleFormatForm.h"
#include "main/transfer/TImportDatabaseForm.h"
#include "options/core/OptionValues.h"
#include "options/core/SettingsRecords.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app = tavrel::app;

namespace {

struct Dialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* rows;
    const char* columns;
};

} // namespace

TEST(NameBoxes, ClickingIntoARememberedNameAndTypingReplacesIt) {
    app::ProgramSettings settings;
    settings.rowsName = "plots";
    settings.colsName = "species";
    app::OptionValues options = app::OptionValues::factory();
    options.DatabaseImportOptions.ImpDbsMethod = 1; // list format: the names are asked for
    options.DatabaseImportOptions.ImpDbsRows = "plots";
    options.DatabaseImportOptions.ImpDbsCols = "species";
    const std::vector<Dialog> dialogs = {
        {"CSV",
         [&] {
             return std::make_unique<TCSVSimpleFormatForm>(QStringLiteral("Main"), settings, 2,
                                                           app::CsvSeparators{});
         },
         "RowsNameEdit", "ColsNameEdit"},
        {"Excel",
         [&] {
             return std::make_unique<TExcelSimpleFormatForm>(
                 QStringLiteral("Main"), settings, std::vector<std::string>{"Plot\tA", "P1\t1", "P2\t2"},
                 std::vector<std::int64_t>{1, 2, 3}, 2, 1);
         },
         "RowsNameEdit", "ColsNameEdit"},
        {"database", [&] { return std::make_unique<TImportDatabaseForm>(options); }, "RowsEdit", "ColsEdit"},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QDialog> dialog = d.make();
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        for (const auto& [box, typed] : {std::pair{d.rows, "stands"}, std::pair{d.columns, "variables"}}) {
            auto* edit = ControlOf<QLineEdit>(*dialog, box);
            ASSERT_TRUE(edit->isEnabled()) << box;
            EXPECT_FALSE(edit->text().isEmpty()) << box;
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(typed)) << box;
            // Inside the box, a click edits: typing adds at the cursor.
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier,
                              QPoint(edit->width() - 4, edit->height() / 2));
            QTest::keyClicks(edit, QStringLiteral("s"));
            EXPECT_EQ(edit->text(), QString::fromLatin1(typed) + QStringLiteral("s")) << box;
        }
        dialog->reject();
    }
}
