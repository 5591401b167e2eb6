// The program's save shows a failed or cancelled write to the user.
#include "FakeUi.h"
#include "TempDir.h"

#include "matrix/MatrixFileSaver.h"
#include "matrix/core/QelMemoryMatrix.h"

#include <gtest/gtest.h>

namespace {

class Progress : public tavrel::app::ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return !cancel; }
    void finish() override {}
    bool cancel = false;
};

tavrel::app::QelMemoryMatrix oneCell() {
    tavrel::app::QelMemoryMatrix m(1, 1);
    m.rowNames = {"r"};
    m.columnNames = {"c"};
    m.at(0, 0).setNumber(1);
    return m;
}

} // namespace

TEST(MatrixFileSaver, SuccessShowsNothing) {
    testsupport::FakeUi ui;
    platform::ScopedUi scope(ui);
    testsupport::TempDir dir;
    auto m = oneCell();
    Progress p;
    EXPECT_TRUE(tavrel::app::MatrixFileSaver::save(QString::fromStdString(dir.file("a.qel").string()), m, p));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(testsupport::readFileBytes(dir.file("a.qel")).empty());
}

TEST(MatrixFileSaver, FailureAndCancelAreShown) {
    testsupport::FakeUi ui;
    platform::ScopedUi scope(ui);
    testsupport::TempDir dir;
    auto m = oneCell();
    Progress p;
    const QString missing = QString::fromStdString((dir.path() / "gone" / "a.qel").string());
    EXPECT_FALSE(tavrel::app::MatrixFileSaver::save(missing, m, p));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].kind, platform::MsgKind::Error);
    // The head, then why the system refused.
    EXPECT_EQ(ui.messages[0].text, "File access error " + missing + ":\rNo such file or directory.");

    p.cancel = true;
    EXPECT_FALSE(
        tavrel::app::MatrixFileSaver::save(QString::fromStdString(dir.file("b.qel").string()), m, p));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[1].kind, platform::MsgKind::Information);
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.qel")));
}
