// A graph window works on the graph state it is given, not on the session's:
// the scree plot window built on a state of the test's own draws with that
// state's background and fonts, and its preferences dialog writes the
// options there, leaving the session's graph state as it was.
#include "base/DialogControls.h"
#include "base/core/FileUtils.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/plots/TStressGraphForm.h"
#include "graphs/plots/TStressOptionsForm.h"
#include "session/core/Session.h"

#include "FakeUi.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A stress file of three dimensionalities, real data only.
QString writeStressFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("three.str"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("Stress\r\nReal\r\nThree axes\r\n   3\r\n"
            "   30.000    1.000    2.000\r\n"
            "   20.000    1.000    2.000\r\n"
            "   12.000    1.000    2.000\r\n");
    return path;
}

QColor cornerColour(graphs::TStressGraphForm& w) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    w.PaintAndDraw(p, image.size(), false);
    p.end();
    return image.pixelColor(2, 2);
}

} // namespace

TEST(GraphStateSeam, AWindowDrawsWithAndChangesTheStateItIsGiven) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    tavrel::app::Session session;
    graphs::GraphState& shared = session.graph();
    graphs::GraphState own;
    // Black behind the test's window, white in the session.
    shared.stressOptions.GraphColor = 0;
    own.stressOptions.GraphColor = 2;
    const QColor black =
        graphs::toQColor(graphs::backgroundColor(own.colorTables, graphs::checkedBackground(2), false));
    const QColor white =
        graphs::toQColor(graphs::backgroundColor(own.colorTables, graphs::checkedBackground(0), false));
    ASSERT_NE(black, white);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tavrel::app::AppFolders folders;
    graphs::TStressGraphForm w(own, folders, session.places().printPreview);
    w.SetFileName(writeStressFile(dir));
    ASSERT_TRUE(w.ReadDataFile());
    EXPECT_EQ(cornerColour(w), black);
    // The session's setting is not what the window reads.
    shared.stressOptions.GraphColor = 3;
    EXPECT_EQ(cornerColour(w), black);
    own.stressOptions.GraphColor = 0;
    EXPECT_EQ(cornerColour(w), white);

    // The preferences dialog: the graph title turned over, OK.
    const bool titleBefore = own.stressOptions.StressTitle;
    shared.stressOptions.StressTitle = titleBefore;
    const std::int16_t sessionColour = shared.stressOptions.GraphColor;
    int shown = 0;
    w.Host().RunDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<graphs::TStressOptionsForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        ++shown;
        ControlOf<QCheckBox>(*form, "Stress Title")->click();
        ControlOf<QPushButton>(*form, "OkButton")->click();
        return form->result();
    };
    w.Preferences1Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(own.stressOptions.StressTitle, !titleBefore);
    EXPECT_EQ(shared.stressOptions.StressTitle, titleBefore);
    EXPECT_EQ(shared.stressOptions.GraphColor, sessionColour);
}

TEST(GraphStateSeam, AWindowsFileDialogsUseTheFoldersItIsGiven) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    tavrel::app::Session session;
    session.folders().lastFolder = "/session/folder/";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("prefs")));
    tavrel::app::AppFolders own;
    own.lastFolder = dir.path().toStdString() + "/";
    graphs::GraphState state;
    graphs::TStressGraphForm w(state, own, session.places().printPreview);

    // "Save Preferences As" proposes its default name in the window's last
    // folder; the folder of the file written becomes that last folder.
    const QString start = QString::fromStdString(own.lastFolder);
    const QString prefs = dir.filePath(QStringLiteral("prefs/mine.op6"));
    fake.fileAnswers = {prefs};
    w.SavePreferencesAsClick();
    ASSERT_EQ(fake.fileProposals.size(), 1);
    EXPECT_EQ(fake.fileProposals.back(), start + QStringLiteral("/Graph7.op6"));
    EXPECT_TRUE(QFileInfo::exists(prefs));
    EXPECT_EQ(own.lastFolder, dir.filePath(QStringLiteral("prefs")).toStdString() + "/");

    // "Open Preferences" and the copy of the stress file start there next.
    fake.fileAnswers = {QString()};
    w.OpenPreferencesClick();
    EXPECT_EQ(fake.fileProposals.back().toStdString(), own.lastFolder);
    w.SetFileName(writeStressFile(dir));
    fake.fileAnswers = {QString()};
    w.SaveFileAsClick();
    EXPECT_EQ(fake.fileProposals.back().toStdString(), own.lastFolder);
    EXPECT_EQ(fake.fileProposals.size(), 3);
    // The session's folders were neither read nor changed.
    EXPECT_EQ(session.folders().lastFolder, "/session/folder/");
}
