// Where the main window offers the repair: when a matrix with format errors
// is opened, from the Edit menu's repair items and from the matrix window's
// popup item.
#include "main/TMainForm.h"
#include "main/core/FileAssociations.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"

#include "FakeUi.h"
#include "RepairFixtures.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

using namespace tavrel::app;

TEST(MainFormRepair, OpenerMenuAndPopupOfferTheErrorsWindow) {
    testsupport::TempDir root;
    testsupport::FakeUi fakeUi;
    platform::ScopedUi scopedUi(fakeUi);
    platform::ScopedSpecialFolders scopedFolders;
    platform::ScopedSystemSeams scopedSeams;
    const QString base = QString::fromStdString(root.path().string());
    platform::specialFolders().documents = [base] { return base + QStringLiteral("/docs/"); };
    platform::specialFolders().userData = [base] { return base + QStringLiteral("/work/"); };
    platform::systemSeams().printerAvailable = [] { return false; };
    FileAssociationsEnabled() = false;
    TMainForm::startupPaths() = {base, base + QStringLiteral("/"), QString(), QString()};
    QStringList modals;
    QStringList listed;
    TMainForm::ModalRunner() = [&](QDialog& dialog) {
        modals << dialog.windowTitle();
        if (auto* errors = qobject_cast<TMatrixErrorForm*>(&dialog))
            listed << errors->ErrorLines().value(1);
        dialog.reject();
        return dialog.result();
    };
    const std::string file = root.file("plots.qel").string();
    testsupport::writeFileBytes(file, repairtest::mixedErrorsMatrix());
    {
        TMainForm form;
        form.show();
        QApplication::processEvents();
        modals.clear();

        form.ReOpenClick(0, QString::fromStdString(file));
        ASSERT_NE(SlotRecord(MainSlot).window, nullptr);
        ASSERT_EQ(modals, QStringList{"Main Matrix Errors"});
        EXPECT_TRUE(listed.front().startsWith("p1          sp2          Q      C5       \"INF\""));

        QAction* item = form.action(QStringLiteral("RepairMain"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(modals.size(), 2);

        auto* window = dynamic_cast<TMatrixForm*>(SlotRecord(MainSlot).window);
        ASSERT_NE(window, nullptr);
        window->FormatPopupMenuClick(9);
        EXPECT_EQ(modals.size(), 3);
        EXPECT_EQ(modals.back(), "Main Matrix Errors");
        form.close();
        QApplication::processEvents();
    }
    TMainForm::ModalRunner() = nullptr;
    TMainForm::startupPaths() = {};
    FileAssociationsEnabled() = true;
    QDir::setCurrent(QDir::tempPath());
}
