// Texts and filters as they reach Qt: bare "\r" line breaks become "\n" in
// message boxes, input prompts and tool tips, and "Name|pattern" filters
// become Qt's "Name (pattern)" list, so a file dialog lists the files its
// filter names.
#include "platform/ToolkitText.h"
#include "platform/HintLineBreaks.h"
#include "platform/QtUi.h"

#include "FakeUi.h"
#include "RealFileDialog.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <fstream>

namespace {

TEST(ToolkitText, LineBreaksBecomeNewlines) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"one line", "one line"},
        {"first\rsecond", "first\nsecond"},
        {"first\r\nsecond", "first\nsecond"},
        {"first\r\rsecond", "first\n\nsecond"},
        {"first\nsecond\r", "first\nsecond\n"},
        {"\r\n\r", "\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::plainTextLines(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(ToolkitText, BarSeparatedFiltersBecomeQtFilters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Comma-delimited (*.csv)|*.csv", "Comma-delimited (*.csv)"},
        {"Comma-delimited (*.csv)|*.csv|All files (*.*)|*.*", "Comma-delimited (*.csv);;All files (*)"},
        {"Comma-delimited (*.csv)|*.csv|Microsoft Excel 2007-10 (*.xlsx)|*.xlsx",
         "Comma-delimited (*.csv);;Microsoft Excel 2007-10 (*.xlsx)"},
        {"Text|*.txt;*.csv", "Text (*.txt *.csv)"},
        {"Graph file (*.gph)|*.gph|", "Graph file (*.gph)"},
        // Already Qt's form: as it is.
        {"Successional vectors (*.vec)", "Successional vectors (*.vec)"},
        {"PNG (*.png);;SVG (*.svg)", "PNG (*.png);;SVG (*.svg)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::qtFileFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// The extension a dialog adds: the chosen filter's, or with a filter of all
// files the first one a filter names.
TEST(ToolkitText, DefaultExtensionFollowsTheChosenFilter) {
    const QStringList pictures{"PNG (*.png)", "SVG (*.svg)", "JPEG (*.jpg)"};
    const QStringList results{"Result file (*.txt)", "All files (*)"};
    const struct {
        QStringList filters;
        const char* chosen;
        const char* extension;
    } cases[] = {
        {{"Qel (*.qel)"}, "Qel (*.qel)", "qel"},
        {pictures, "SVG (*.svg)", "svg"},
        {pictures, "", "png"},
        {results, "All files (*)", "txt"},
        {{"Tavrel batch set (*.7set)"}, "Tavrel batch set (*.7set)", "7set"},
        {{"Text (*.txt *.csv)"}, "Text (*.txt *.csv)", "txt"},
        // No single extension anywhere: none.
        {{"All files (*)"}, "All files (*)", ""},
        {{"All files (*.*)"}, "All files (*.*)", ""},
        {{"Workbooks (*.xls*)"}, "Workbooks (*.xls*)", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::defaultExtension(c.filters, QString::fromLatin1(c.chosen)),
                  QString::fromLatin1(c.extension))
            << c.chosen;
}

// The real message box shows a "\r" text on two lines: its label holds a
// newline and is at least two lines high.
TEST(ToolkitText, MessageBoxShowsABareCarriageReturnAsTwoLines) {
    platform::QtUi ui;
    QString shown;
    int height = 0, lineSpacing = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = box->text();
        if (label) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            height = label->sizeHint().height();
            lineSpacing = label->fontMetrics().lineSpacing();
        }
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
    platform::Ui& services = ui;
    services.messageBox(platform::MsgKind::Information,
                        QStringLiteral("You selected 0 variables.\rYou must select exactly ONE variable."));
    EXPECT_EQ(shown, QStringLiteral("You selected 0 variables.\nYou must select exactly ONE variable."));
    ASSERT_GT(lineSpacing, 0);
    EXPECT_GE(height, 2 * lineSpacing);
}

// Tool tips, set on a widget or shown at a point, break at "\n".
TEST(ToolkitText, ToolTipsShowTheirLinesApart) {
    platform::HintLineBreaks::install();
    QWidget w;
    w.resize(200, 100);
    w.show();
    w.setToolTip(QStringLiteral("Left click on a point\rRight click for labels"));
    EXPECT_EQ(w.toolTip(), QStringLiteral("Left click on a point\nRight click for labels"));

    QToolTip::showText(w.mapToGlobal(QPoint(10, 10)), QStringLiteral("Distance\r0.5"), &w);
    QApplication::processEvents();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Distance\n0.5"));
    // Shown again while it shows: the label is reused.
    QToolTip::showText(w.mapToGlobal(QPoint(12, 12)), QStringLiteral("Distance\r0.75"), &w);
    QApplication::processEvents();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Distance\n0.75"));
    QToolTip::hideText();
}

// A save dialog given a "|" filter lists the folder's .csv files and not
// its others.
TEST(ToolkitText, SaveDialogWithABarFilterListsTheMatchingFiles) {
    testsupport::TempDir dir;
    for (const char* name : {"old.csv", "notes.txt", "more.csv"})
        std::ofstream(dir.file(name)) << "x\n";
    testsupport::FakeUi fake;
    testsupport::RealFileDialog real(fake, QString(), QStringLiteral("old.csv"));
    const QString chosen =
        fake.saveFileName(QStringLiteral("Save As"), QString::fromStdString(dir.path().string()),
                          QStringLiteral("Comma-delimited (*.csv)|*.csv"), nullptr);
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_TRUE(real.shown);
    EXPECT_EQ(real.listed, (QStringList{"more.csv", "old.csv"}));
    EXPECT_EQ(real.nameFilters, QStringList{"Comma-delimited (*.csv)"});
}

} // namespace

namespace {

// Types `typed` into the open dialog showing and clicks Open, once the
// dialog lists `waitFor`; notes whether Open could be clicked.
struct TypeAndOpen {
    QString typed, waitFor;
    bool openEnabled = false;
    bool done = false;
    QTimer timer;
    TypeAndOpen(QString t, QString w) : typed(std::move(t)), waitFor(std::move(w)) {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start();
    }
    void tick() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || done)
            return;
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        bool listed = false;
        for (int r = 0; view && view->model() && r < view->model()->rowCount(view->rootIndex()); ++r)
            listed = listed || view->model()->index(r, 0, view->rootIndex()).data().toString() == waitFor;
        if (!listed)
            return;
        done = true;
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        QPushButton* open =
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
        openEnabled = open->isEnabled();
        if (openEnabled)
            open->click();
        if (dialog->isVisible())
            dialog->reject();
    }
};

} // namespace

// An open dialog takes a typed name as it stands when it names a file, and
// otherwise the name with the filter's extension (under all files, the
// result file's): Open can be clicked for both.
TEST(ToolkitText, OpenDialogCompletesANameThatNamesNoFile) {
    testsupport::TempDir dir;
    for (const char* name : {"report.txt", "notes", "notes.txt"})
        std::ofstream(dir.file(name)) << "x\n";
    const QString folder = QString::fromStdString(dir.path().string());
    const QString results = QStringLiteral("Result file (*.txt)");
    const QString all = QStringLiteral("All files (*)");
    const struct {
        const QString& filter;
        const char* typed;
        const char* opened;
    } cases[] = {
        {results, "report", "report.txt"}, {all, "report", "report.txt"},   {all, "notes", "notes"},
        {results, "notes", "notes.txt"},   {all, "notes.txt", "notes.txt"},
    };
    for (const auto& c : cases) {
        platform::QtUi ui;
        TypeAndOpen user(QString::fromLatin1(c.typed), QStringLiteral("report.txt"));
        QString filter = c.filter;
        const QString chosen =
            ui.openFileName(QStringLiteral("Open Result File"), folder,
                            QStringLiteral("Result file (*.txt)|*.txt|All files (*.*)|*.*"), &filter);
        EXPECT_TRUE(user.openEnabled) << c.typed;
        EXPECT_EQ(QFileInfo(chosen).fileName(), QString::fromLatin1(c.opened)) << c.typed;
    }
}
