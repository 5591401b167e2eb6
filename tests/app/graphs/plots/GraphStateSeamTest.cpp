// A graph window works on the graph state it is given, not on the session's:
// the scree plot window built on a state of the test's own draws with that
// state's background and fonts, and its preferences dialog writes the
// options there, leaving the session's graph state as it was.
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/plots/TStressGraphForm.h"
#include "graphs/plots/TStressOptionsForm.h"
#include "session/core/Session.h"

#include "FakeUi.h"

#include <QCheckBox>
#include <QFile>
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
    const QColor black = graphs::toQColor(graphs::backgroundColor(own.colorTables, graphs::checkedBackground(2), false));
    const QColor white = graphs::toQColor(graphs::backgroundColor(own.colorTables, graphs::checkedBackground(0), false));
    ASSERT_NE(black, white);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    graphs::TStressGraphForm w(own, session.places().printPreview);
    w.StressFileName = writeStressFile(dir);
    ASSERT_TRUE(w.ReadStress());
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
    w.Host.RunDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<graphs::TStressOptionsForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        ++shown;
        form->CheckBoxes["Stress Title"]->click();
        form->OkButton->click();
        return form->result();
    };
    w.Preferences1Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(own.stressOptions.StressTitle, !titleBefore);
    EXPECT_EQ(shared.stressOptions.StressTitle, titleBefore);
    EXPECT_EQ(shared.stressOptions.GraphColor, sessionColour);
}
