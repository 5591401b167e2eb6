// File > Exit with an open project that was changed since it was saved: the
// project's save question, asked as the program closes.
#include "MainFormFixture.h"

#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using ProjectExit = MainFormFixture;

QString qs(const fs::path& p) {
    return QString::fromStdString(p.string());
}

void settleEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void trigger(TMainForm& f, const char* name) {
    QAction* a = f.action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    f.UpdateMenus();
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    settleEvents();
}

} // namespace

// The project saved, then a matrix opened into it: File > Exit asks to save
// it with Yes, No and Cancel. Cancel keeps the program open; No closes it
// and leaves the project file as it was saved.
TEST_F(ProjectExit, ExitWithAModifiedProjectOffersYesNoAndCancel) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 3, 2);
    const fs::path project = userFiles() / "exit.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    const std::string saved = testsupport::readFileBytes(project);
    fakeUi.fileAnswers.push_back(qs(main));
    trigger(f, "OpenMain");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    ASSERT_TRUE(f.projectModified());

    for (const platform::MsgButton answer : {platform::Cancel, platform::No}) {
        SCOPED_TRACE(answer);
        fakeUi.messages.clear();
        fakeUi.buttonAnswers = {answer};
        trigger(f, "Exit");
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        EXPECT_EQ(fakeUi.messages.front().text,
                  qs(project) + QStringLiteral(" has been modified.\rSave project?"));
        EXPECT_EQ(fakeUi.messages.front().buttons, unsigned(platform::Yes | platform::No | platform::Cancel));
        EXPECT_EQ(f.isVisible(), answer == platform::Cancel);
    }
    EXPECT_EQ(testsupport::readFileBytes(project), saved);
}
