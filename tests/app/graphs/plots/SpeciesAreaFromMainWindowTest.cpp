// The species-area curves as a user reaches them: the example community
// opened, Summary > Species-Area Curves run through the real library, the
// window shown from the Graph menu with a rising curve; a file opened from
// the File menu, a bad file refused with its line, the range dialog, and
// Save Data For Graph As.
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"
#include "../common/DrawnTickTexts.h"
#include "../common/GraphWindowWalk.h"

#include "graphs/common/GraphSizePanel.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/plots/TSpeciesCurvesGraphForm.h"
#include "graphs/plots/TSpeciesCurvesOptionsForm.h"
#include "graphs/plots/TZoomSpeciesAreaForm.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/OrderPickerGrid.h"
#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/WeightPickerList.h"
#include "main/commands/SpeciesAreaCommands.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"

#include "ScoreFileCheck.h"
#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Right-aligns a text in one 16-character field. The min keeps the unsigned subtraction from
// wrapping: a text longer than 16 characters comes back whole and unpadded, which would shift the
// fields after it.
std::string f16(const std::string& v) {
    return std::string(16 - std::min<std::size_t>(16, v.size()), ' ') + v;
}

// Builds the event on the stack and delivers it with sendEvent, which returns after the widget has
// handled it, so a caller can check the result on its next line. button is the one that changed
// and buttons are those held during the event; the two differ for moves and releases.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left-button drag as the user makes it: press, two moves, release.
void drag(QWidget* w, QPoint from, QPoint to) {
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move changes no button but still reports the left one as held, which is how Qt tells a
    // drag from plain hovering. The halfway point gives the widget a step in between, as a real
    // drag would.
    mouse(w, QEvent::MouseMove, from + (to - from) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Pixels of the image inside a rectangle that differ from the background.
int inkIn(const QImage& image, QRect r, QRgb background) {
    // The rectangle is clipped first because pixel() must not be asked for points outside the
    // image. One that lies wholly outside becomes empty and counts 0, so a check for no ink means
    // something only where the rectangle is on the picture.
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != background;
    return n;
}

// Runs the main form with menu commands while the test's modalAnswer lambda plays the user. The
// lambda receives the dialogs that a command opens, tells them apart by dynamic_cast, makes its
// checks while the window is up and returns the dialog's result. Commands triggered inside it can
// open further dialogs, which come back to the same lambda.
class SpeciesAreaFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        // The base set-up goes first because the copies below need its folders: copy_file does not
        // create a missing target folder, it throws.
        MainFormFixture::SetUp();
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", examples() / "Community.qel",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "accumcurves7.so",
                      root.path() / "prog" / "accumcurves7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
        saved = tavrel::app::Session::current().speciesCurvesOptions();
    }
    // The session outlives a test, so the curve options go back to what SetUp saved. Fonts are not
    // covered here: a test that changes them has to restore them itself, as the picker test does.
    void TearDown() override {
        tavrel::app::Session::current().speciesCurvesOptions() = saved;
        MainFormFixture::TearDown();
    }
    void trigger(const char* name) { triggerMenu(*form, name); }
    // Binary mode keeps "\n" and "\r\n" exactly as the test spells them. The stream is a temporary
    // that closes at the end of its statement, so the bytes are on disk before the path is
    // returned.
    fs::path writeFile(const std::string& name, const std::string& bytes) {
        const fs::path p = userFiles() / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The graph as the window draws it, and how many pixels have a colour.
    static int pixelsOf(const graphs::TSpeciesCurvesGraphForm& w, QColor colour) {
        // Draws into an image of its own, so the count does not depend on the window's size on
        // screen. The match is exact: edge pixels blended with the background do not count, and
        // callers should expect fewer pixels than the line covers.
        QImage img(640, 480, QImage::Format_RGB32);
        QPainter p(&img);
        w.PaintAndDraw(p, img.size(), false);
        p.end();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == colour;
        return n;
    }
    graphs::TSpeciesCurvesOptions saved;
};

TEST_F(SpeciesAreaFromMainWindow, SummaryRunThenGraphMenuShowsARisingCurve) {
    tavrel::app::Session::current().options() = app::OptionValues::factory();
    // This choice makes the spread check below hold: drawing all N subplots without replacement
    // gives the same full set in every replicate, so the s.d. at k = N is 0.
    tavrel::app::Session::current().options().SpeciesAreaOptions.ResamplingMethod = 0; // without replacement
    tavrel::app::Session::current().options().SpeciesAreaOptions.Replicates = "200";
    TMainForm& f = start();
    // File answers are queued, so this one has to be in place before the command that asks for a
    // file is triggered.
    fakeUi.fileAnswers.push_back(
        QString::fromStdString((docs() / "Example Data" / "Community.qel").string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName.empty());

    // The checks inside the lambda would pass silently if no dialog ever came, so these flags
    // record that both were reached and are tested at the end.
    bool windowShown = false, rangeShown = false;
    // Handles three kinds of dialog. The range dialog arrives while the graph window's branch is
    // still running, because that branch triggers DefineGraphRange, so this lambda is entered a
    // second time from within itself.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* zoom = dynamic_cast<graphs::TZoomSpeciesAreaForm*>(&dialog)) {
            rangeShown = true;
            // Three rows (the run has distance curves); a user range typed
            // for the subplots: 1 to 10 by 4, which extends to 13.
            EXPECT_EQ(ControlOf<QTableWidget>(*zoom, "RangeStringGrid")->rowCount(), 3);
            EXPECT_EQ(ControlOf<QTableWidget>(*zoom, "RangeStringGrid")->item(1, 0)->text(),
                      QStringLiteral("Species"));
            // Columns 4, 5 and 6 hold minimum, maximum and interval. The minimum stays as the
            // dialog filled it in, and row 0 is the subplots axis.
            ControlOf<QTableWidget>(*zoom, "RangeStringGrid")->item(0, 5)->setText(QStringLiteral("10"));
            ControlOf<QTableWidget>(*zoom, "RangeStringGrid")->item(0, 6)->setText(QStringLiteral("4"));
            EXPECT_TRUE(zoom->UserRange()); // typing chose the user's range
            dialog.accept();
            return dialog.result();
        }
        auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog);
        if (!w) {
            dialog.accept(); // the set-up and title dialogs go ahead
            return dialog.result();
        }
        windowShown = true;
        w->resize(700, 500);
        w->show();
        settle();
        EXPECT_TRUE(w->Loaded());
        const auto& rows = w->Data().Rows;
        // These are EXPECT and not ASSERT because an ASSERT returns without a value, which a
        // lambda returning int cannot do. The test therefore goes on after a failure, and the size
        // check below keeps front() and back() off an empty list.
        EXPECT_GT(rows.size(), 5u);
        if (rows.size() > 1) {
            // Neighbouring means may be equal, since a further subplot need not bring a new
            // species. The comparison of the last row with the first then demands a real rise over
            // the whole curve.
            for (std::size_t i = 1; i < rows.size(); ++i)
                EXPECT_GE(rows[i].SpeciesMean, rows[i - 1].SpeciesMean) << i;
            EXPECT_GT(rows.back().SpeciesMean, rows.front().SpeciesMean);
            EXPECT_NEAR(rows.back().SpeciesUpper, rows.back().SpeciesMean, 1e-5); // no spread at k = N
        }
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Species-Area Curves - SPPAREA.SPA")));
        // The species curve in its factory dark blue is drawn.
        EXPECT_GT(pixelsOf(*w, QColor(0, 0, 102)), 50);
        w->Command(QStringLiteral("DefineGraphRange"))->trigger();
        EXPECT_TRUE(w->Range().UserRange);
        EXPECT_FLOAT_EQ(w->Range().PlotMaximum[graphs::SubplotsAxis], 10);
        EXPECT_FLOAT_EQ(w->Range().UserTickInterval[graphs::SubplotsAxis], 4);
        // The range keeps the 10 as typed, and the scale is what rounds it: ticks from 1 by 4 fall
        // on 1, 5, 9 and 13, and 13 is the first that reaches 10.
        const graphs::SpeciesCurvesScales s = graphs::computeScales(
            w->Data(), tavrel::app::Session::current().speciesCurvesOptions(), w->Range());
        EXPECT_FLOAT_EQ(s.axis[graphs::SubplotsAxis].maximum, 13);
        w->hide();
        return int(QDialog::Rejected);
    };
    // The set-up dialogs take the accepting branch of the lambda, so the run goes through with the
    // options set at the top. It must leave the curves file and no error file.
    trigger("SpeciesAreaSummary");
    EXPECT_TRUE(fs::exists(work() / "SPPAREA.SPA"));
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR"));
    trigger("SpeciesAreaCurves");
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(rangeShown);
    // Shown again, the window starts from its data range.
    windowShown = false;
    // A new lambda without a range branch: the 10 by 4 typed during the first showing must not
    // carry over into this one.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog)) {
            windowShown = true;
            w->show();
            settle();
            EXPECT_FALSE(w->Range().UserRange);
            w->hide();
        }
        return int(QDialog::Rejected);
    };
    trigger("SpeciesAreaCurves");
    // The flag was cleared after the first showing, so a true value here can only come from the
    // second.
    EXPECT_TRUE(windowShown);
}

// Euclidean distances of the example community come from its singles:
// the curves file gives each distance a single's seven digits at most and
// three at least, one form down each column, and the window reads them.
TEST_F(SpeciesAreaFromMainWindow, DistanceCurveShowsTheDigitsASingleHolds) {
    tavrel::app::Session::current().options() = app::OptionValues::factory();
    tavrel::app::Session::current().options().SpeciesAreaOptions.ResamplingMethod = 0;
    tavrel::app::Session::current().options().SpeciesAreaOptions.SpeciesAreaDistance = 3; // Euclidean
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(
        QString::fromStdString((docs() / "Example Data" / "Community.qel").string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();
    float firstDistance = 0;
    // The window's first distance is copied out while it is open and compared after the file has
    // been read. Other dialogs are accepted, so that the summary run goes ahead.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog)) {
            w->show();
            settle();
            if (!w->Data().Rows.empty())
                firstDistance = w->Data().Rows.front().DistanceMean;
            w->hide();
            return int(QDialog::Rejected);
        }
        dialog.accept();
        return dialog.result();
    };
    trigger("SpeciesAreaSummary");
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR"));
    // The report has to name the measure, which shows that the option reached the run. On failure
    // its whole text is printed to help find the cause.
    std::ifstream report(work() / "RESULT.TXT");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Distance measure: Euclidean"), std::string::npos) << text;
    std::ifstream in(work() / "SPPAREA.SPA");
    std::string line;
    std::vector<std::string> rows;
    // Carriage returns are cut so that a row's length is that of its fields. For a line with
    // nothing else, find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an empty
    // row.
    while (std::getline(in, line))
        rows.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    ASSERT_GT(rows.size(), 5u);
    // Columns 2 and 3, counted from 0, are the distance mean and its deviation, at characters 32
    // to 47 and 48 to 63. The flags start afresh for each column, so the two may differ in form
    // from one another but not within themselves.
    for (std::size_t column = 2; column < 4; ++column) {
        bool exponent = false, fixed = false;
        // Rows 0 to 2 are the header, the title and the count, so the data begins at row 3.
        for (std::size_t i = 3; i < rows.size(); ++i) {
            if (rows[i].size() < 16 * (column + 1))
                continue; // the last row's deviation may be left out
            const std::string field = rows[i].substr(16 * column, 16);
            // A zero has no significant digits to count and would fail the lower limit, so it is
            // passed over.
            if (std::stod(field) == 0.0)
                continue;
            const int digits = testsupport::significantDigits(field);
            EXPECT_LE(digits, 7) << field;
            EXPECT_GE(digits, 3) << field;
            (field.find('E') != std::string::npos ? exponent : fixed) = true;
        }
        EXPECT_FALSE(exponent && fixed) << "column " << column + 1;
    }
    trigger("SpeciesAreaCurves");
    // rows[3] is the first data line and characters 32 to 47 are its distance mean. It is narrowed
    // to float before the comparison because the window keeps its distances as singles.
    EXPECT_FLOAT_EQ(firstDistance, static_cast<float>(std::stod(rows[3].substr(32, 16))));
}

TEST_F(SpeciesAreaFromMainWindow, OpenedFilesAreReadOrRefusedWithTheirLine) {
    TMainForm& f = start();
    // The first two rows have two fields and the last has one, so the file is species-only and its
    // last band is on row 3 - 2 = 1. Its CRLF line ends must not count towards the fields.
    const std::string good = "Spparea\r\nMy curve\r\n           3\r\n" + f16("2") + f16("0.5") + "\r\n" +
                             f16("3") + f16("0.5") + "\r\n" + f16("3.5") + "\r\n";
    const fs::path goodFile = writeFile("good.spa", good);
    const fs::path badFile =
        writeFile("bad.spa", "Spparea\r\nx\r\n2\r\n" + f16("2") + f16("0.5") + "\r\n" + f16("3,5") + "\r\n");
    // The pointer is used after the command has returned, which relies on the window object living
    // on when its showing ends. The bad file below is loaded into the same object.
    graphs::TSpeciesCurvesGraphForm* shown = nullptr;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog)) {
            shown = w;
            w->show();
            settle();
            w->hide();
        }
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(QString::fromStdString(goodFile.string()));
    trigger("OpenSpeciesArea");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Loaded());
    EXPECT_EQ(shown->Data().Rows.size(), 3u);
    EXPECT_TRUE(shown->Data().NoDistanceCurve);
    EXPECT_EQ(shown->Data().LastBandRow, 1);
    EXPECT_EQ(f.sharedSettings().histories["Species Curves History"].front(), goodFile.string());
    EXPECT_EQ(fakeUi.fileCaptions.back(), QStringLiteral("Open Species-Area Curves File"));

    // Preferences of a species-only file: the distance curves cannot be
    // the only ones; Apply shows the change, Cancel takes it back.
    bool prefsShown = false;
    // Works through the preferences in order: Apply starts disabled, a change enables it, a choice
    // with nothing to plot is refused, and a valid one is applied and then cancelled.
    modalAnswer = [&](QDialog& dialog) {
        auto* prefs = dynamic_cast<graphs::TSpeciesCurvesOptionsForm*>(&dialog);
        if (!prefs)
            return int(QDialog::Rejected);
        prefsShown = true;
        EXPECT_FALSE(ControlOf<QCheckBox>(*prefs, "Distance Plot")->isEnabled());
        EXPECT_FALSE(ControlOf<QPushButton>(*prefs, "ApplyButton")->isEnabled());
        // The file has no distance curves, so with both species boxes off nothing is left to draw.
        ControlOf<QCheckBox>(*prefs, "Species Plot")->setChecked(false);
        ControlOf<QCheckBox>(*prefs, "Species Confidence Plot")->setChecked(false);
        EXPECT_TRUE(ControlOf<QPushButton>(*prefs, "ApplyButton")->isEnabled());
        // Cleared first, so that the message read below must come from this call of SetOptions().
        fakeUi.messages.clear();
        EXPECT_FALSE(prefs->SetOptions());
        EXPECT_EQ(fakeUi.lastMessage(),
                  QStringLiteral("Nothing to plot. Please check one of the Curves To Plot."));
        ControlOf<QCheckBox>(*prefs, "Species Plot")->setChecked(true);
        ControlOf<QCheckBox>(*prefs, "Show Legend")->setChecked(false);
        ControlOf<QPushButton>(*prefs, "ApplyButton")->click();
        // Apply writes to the session at once, with the dialog still open. The confidence plot
        // stays off because only the species curve was ticked again after the refusal.
        EXPECT_FALSE(tavrel::app::Session::current().speciesCurvesOptions().ShowLegend);
        EXPECT_FALSE(tavrel::app::Session::current().speciesCurvesOptions().SpeciesConfidencePlot);
        prefs->reject();
        return prefs->result();
    };
    // A copy taken before the dialog opens. The comparison of the whole record afterwards shows
    // that Cancel also undoes what Apply had already stored, not just the last edits.
    const graphs::TSpeciesCurvesOptions before = tavrel::app::Session::current().speciesCurvesOptions();
    shown->Command(QStringLiteral("Preferences"))->trigger();
    EXPECT_TRUE(prefsShown);
    EXPECT_EQ(tavrel::app::Session::current().speciesCurvesOptions(), before);
    // The lambda above answers the preferences dialog alone, so one that shows the graph window
    // has to be put back before the next file is opened.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog)) {
            w->show();
            settle();
            w->hide();
        }
        return int(QDialog::Rejected);
    };

    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(QString::fromStdString(badFile.string()));
    trigger("OpenSpeciesArea");
    // A refused file leaves the window without data: the curve read earlier from the good file no
    // longer counts as loaded.
    EXPECT_FALSE(shown->Loaded());
    EXPECT_EQ(fakeUi.lastMessage(), QString::fromStdString(badFile.string()) +
                                        QStringLiteral(" invalid species-area curves file. Error in line 5"));
}

TEST_F(SpeciesAreaFromMainWindow, SaveDataAsCopiesTheFileAndPicturesComeFromTheDrawing) {
    TMainForm& f = start();
    // One row of 16 characters is the smallest useful file: a single species mean, no s.d. and no
    // distances.
    const fs::path source = writeFile("curve.spa", "Spparea\nT\n1\n" + f16("2") + "\n");
    // A reference, so it shows later changes to the settings' list, while before in the lambda is
    // a copy and keeps the old state to compare with.
    auto& history = f.sharedSettings().histories["Species Curves History"];
    const fs::path target = userFiles() / "kept.spa";
    // The folder is not created, so a copy to this path has to fail.
    const fs::path unreachable = userFiles() / "no such folder" / "lost.spa";
    modalAnswer = [&](QDialog& dialog) {
        if (auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog)) {
            w->show();
            settle();
            // A copy into a missing folder fails: file and list stay.
            const auto before = history;
            fakeUi.fileAnswers.push_back(QString::fromStdString(unreachable.string()));
            w->Command(QStringLiteral("SaveFileAs"))->trigger();
            EXPECT_EQ(history, before);
            EXPECT_EQ(w->FileName(), QString::fromStdString(source.string()));
            // A copy that works makes the new file current and first in the list.
            fakeUi.fileAnswers.push_back(QString::fromStdString(target.string()));
            // The same command with a reachable path. The file on disk, the current name and the
            // window title are all checked, since they have to change together.
            w->Command(QStringLiteral("SaveFileAs"))->trigger();
            EXPECT_TRUE(fs::exists(target));
            EXPECT_EQ(w->FileName(), QString::fromStdString(target.string()));
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Species-Area Curves - kept.spa"));
            // "Save Graph" right after the window opens asks for a file, as
            // "Save Graph As" does; the picture is the graph's drawing.
            const fs::path picture = userFiles() / "curve.png";
            w->SetPictureSaveType(7); // PNG, as last chosen
            fakeUi.fileAnswers.push_back(QString::fromStdString(picture.string()));
            // The number of captions before the command is compared with the number after it, so
            // exactly one file prompt is allowed.
            const int asked = static_cast<int>(fakeUi.fileCaptions.size());
            w->Command(QStringLiteral("SaveGraph"))->trigger();
            EXPECT_EQ(static_cast<int>(fakeUi.fileCaptions.size()), asked + 1);
            const QImage saved(QString::fromStdString(picture.string()));
            EXPECT_FALSE(saved.isNull());
            // A picture can be wider than the graph because a margin is added on both sides, hence
            // the lower limit in place of an exact width.
            EXPECT_GE(saved.width(), w->GraphSize().width());
            w->Command(QStringLiteral("CopyAsBitmap"))->trigger();
            EXPECT_FALSE(fakeUi.clipboardImage.isNull());
            // Without a printer the print commands are not offered.
            EXPECT_FALSE(w->Command(QStringLiteral("Print"))->isEnabled());
            // The printer gets the same drawing (a PDF printer here).
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            const fs::path printed = userFiles() / "printed.pdf";
            pdf.setOutputFileName(QString::fromStdString(printed.string()));
            // The Print command is disabled here, so the PDF printer is handed straight to the
            // output object. The file size is read right after, so PrintOn has to have finished
            // the document when it returns.
            EXPECT_TRUE(w->Output().PrintOn(pdf));
            EXPECT_GT(fs::file_size(printed), 1000u);
            // Every command is built; dragging the border shows the graph's
            // size until the drag ends.
            graphtest::expectEveryCommandBuilt(*w, "species-area");
            // The long settle time keeps the size display from closing by itself between the
            // resize and the check. Finish() then ends the drag by hand, so the result does not
            // depend on how fast the machine is.
            w->SizePanel()->SetSettleTime(100000);
            w->resize(w->size() + QSize(24, 16));
            EXPECT_TRUE(w->SizePanel()->Dragging());
            w->SizePanel()->Finish();
            EXPECT_FALSE(w->SizePanel()->Dragging());
            w->hide();
        }
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(QString::fromStdString(source.string()));
    trigger("OpenSpeciesArea");
    ASSERT_FALSE(history.empty());
    // The settings have to remember the copy and not the opened source, both at the head of the
    // list and as this window's current file.
    EXPECT_EQ(history.front(), target.string());
    EXPECT_EQ(f.sharedSettings().graphWindowFiles[2], target.string());
}

// Edit > Add Text Label, then the title and the legend dragged: pictures
// show them where the user left them; the legend goes back to its place at
// the next showing.
TEST_F(SpeciesAreaFromMainWindow, TextLabelsAndDraggedTitleAndLegendReachThePicture) {
    TMainForm& f = start();
    (void)f;
    std::string text = "Spparea\nRising plots\n           4\n";
    // Species mean and s.d., then distance mean and s.d. With all four fields present the file has
    // both kinds of curves, and so a legend with entries for them.
    const char* const rows[4][4] = {{"3", "1", "0.8", "0.1"},
                                    {"5", "0.8", "0.6", "0.1"},
                                    {"6", "0.5", "0.4", "0.05"},
                                    {"6.5", "0.2", "0.3", "0.02"}};
    for (const auto& r : rows)
        text += f16(r[0]) + f16(r[1]) + f16(r[2]) + f16(r[3]) + "\n";
    const fs::path source = writeFile("rising.spa", text);
    // Returns nothing, so ASSERT may be used inside. A failed one leaves these steps alone, and
    // the caller still hides the window and returns its result.
    const auto steps = [&](graphs::TSpeciesCurvesGraphForm* w) {
        QWidget* box = w->PaintBox();
        // Labels and legend are placed in window coordinates. The picture is shifted by this
        // margin, so each rectangle is translated by (margin, margin) before its pixels are read.
        const int margin = w->Output().Source().margin; // pictures add it on each side
        const QRgb white = qRgb(255, 255, 255);
        // Renders anew at each call, so a picture shows the positions at that moment and has to be
        // taken again after a drag.
        const auto picture = [&] { return w->Output().RenderImage(100, false); };

        // The new label opens for typing at once.
        w->Command(QStringLiteral("AddTextLabel"))->trigger();
        ASSERT_EQ(w->TextLabels().Labels().size(), 1u);
        // Refers into the window's label set, so it must not be used after the label is deleted at
        // the end of these steps.
        graphs::TMyLabel& label = *w->TextLabels().Labels().front();
        EXPECT_EQ(QPoint(label.Left, label.Top), QPoint(3, 3));
        QLineEdit* edit = graphs::LabelDragController::instance().editBox(box);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        edit->setText(QStringLiteral("Plot 12"));
        // Return ends the typing and hands the text to the label; until then it is just in the
        // edit box.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        EXPECT_EQ(label.text(), QStringLiteral("Plot 12"));
        drag(box, label.bounds().center(), QPoint(200, 300));
        EXPECT_EQ(label.bounds().center(), QPoint(200, 300));

        // The title, dragged 50 pixels down and 80 left.
        graphs::TMyLabel& title = w->TitleLabel();
        ASSERT_TRUE(title.Visible);
        EXPECT_EQ(title.text(), QStringLiteral("Rising plots"));
        // A strip 30 pixels wide at the title's left end, kept as a copy of the old place. The
        // title moves 80 pixels left, so the strip at its new place does not overlap this one
        // sideways.
        const QRect start(title.Left, title.Top, 30, title.Height);
        // Checked before the drag, so that finding the same strip blank later means the title has
        // left it and not that it was looked for in the wrong place.
        EXPECT_GT(inkIn(picture(), start.translated(margin, margin), white), 0);
        drag(box, title.bounds().center(), title.bounds().center() + QPoint(-80, 50));
        EXPECT_EQ(QPoint(title.Left, title.Top), start.topLeft() + QPoint(-80, 50));
        w->SpeciesCurvesPaintBoxResize(); // a new layout keeps it there
        EXPECT_EQ(QPoint(title.Left, title.Top), start.topLeft() + QPoint(-80, 50));

        // The legend, dragged 200 pixels left within the plot.
        graphs::TLegendPlot& legend = w->Legend();
        ASSERT_TRUE(legend.Visible);
        const QRect legendStart = legend.bounds();
        drag(box, legendStart.center(), legendStart.center() + QPoint(-200, 0));
        EXPECT_EQ(legend.bounds(), legendStart.translated(-200, 0));
        // A layout would normally place the legend itself. Calling it directly shows that a legend
        // the user has moved is left alone.
        w->SpeciesCurvesPaintBoxResize();
        EXPECT_EQ(legend.bounds(), legendStart.translated(-200, 0));

        // Taken once, after the three drags, so the checks below read the same drawing.
        const QImage moved = picture();
        EXPECT_EQ(inkIn(moved, start.translated(margin, margin), white), 0);
        EXPECT_GT(
            inkIn(moved, QRect(title.Left, title.Top, 30, title.Height).translated(margin, margin), white),
            0);
        // The legend's frame at its new place, none at the old one.
        const QPoint frame = legend.bounds().topLeft() + QPoint(margin, margin + legend.Height / 2);
        // This point lies on the legend's left edge, halfway down, where the black frame line runs
        // clear of the corners.
        EXPECT_EQ(moved.pixel(frame), qRgb(0, 0, 0));
        // Three columns at the old right edge are enough. After a move of 200 pixels left the new
        // legend ends well short of them, even if it is wide enough to cover part of its old
        // place.
        EXPECT_EQ(inkIn(moved,
                        QRect(legendStart.right() - 2, legendStart.top(), 3, legendStart.height())
                            .translated(margin, margin),
                        white),
                  0);
        const QRect labelPlace = label.bounds().translated(margin, margin);
        // Curves or axes may run under the label, so ink alone proves nothing. The count is
        // compared with that of the same place after the label has been deleted, and the
        // difference is the label's own.
        const int labelInk = inkIn(moved, labelPlace, white);
        w->TextLabels().Delete(&label);
        EXPECT_GT(labelInk - inkIn(picture(), labelPlace, white), 20);
    };
    int showings = 0;
    // The first showing, from opening the file, runs the steps; the second, from the Graph menu,
    // looks only at the legend. The size is set before the window is shown so that the drag
    // targets lie within the graph.
    modalAnswer = [&](QDialog& dialog) {
        auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog);
        if (!w)
            return int(QDialog::Rejected);
        ++showings;
        w->resize(700, 500);
        w->show();
        settle();
        EXPECT_TRUE(w->Loaded());
        if (showings == 2) {
            // Shown again: the legend is back in its place.
            EXPECT_FALSE(w->Legend().Moved);
            w->hide();
            return int(QDialog::Rejected);
        }
        steps(w);
        w->hide();
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(QString::fromStdString(source.string()));
    trigger("OpenSpeciesArea");
    trigger("SpeciesAreaCurves");
    // Exactly two, because with one showing the check that the legend has returned would not have
    // run.
    EXPECT_EQ(showings, 2);
}

// Options > Preferences: the weights and colours come from their pop-up
// pickers (Escape leaves a value as it was), "All Fonts" sets the ticked
// parts of one font in all five, and OK stores what was picked.
TEST_F(SpeciesAreaFromMainWindow, PreferencePickersAndAllFontsStoreTheirValues) {
    start();
    // The fixture restores the options but not the fonts, so they are kept here and put back on
    // the last line.
    const graphs::FontsOf<graphs::TSpeciesCurvesOptions> fontsBefore =
        tavrel::app::Session::current().speciesCurvesFonts();
    // The starting values checked below, such as weight 2 and colour 24, are the record's
    // defaults, so what other tests left in the session must not show through.
    tavrel::app::Session::current().speciesCurvesOptions() =
        graphs::recordDefaults<graphs::TSpeciesCurvesOptions>();
    tavrel::app::Session::current().speciesCurvesFonts() =
        graphs::fontDefaults<graphs::TSpeciesCurvesOptions>();
    std::string text = "Spparea\nPickers\n           3\n";
    for (const char* m : {"3", "5", "6"})
        text += f16(m) + f16("0.5") + f16("0.5") + f16("0.1") + "\n";
    const fs::path source = writeFile("pickers.spa", text);
    // Sends a press and a release straight to the widget. A press may already close a pop-up, so
    // the widget must outlive its closing to take the release.
    const auto key = [](QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    };
    bool prefsShown = false;
    // Returns nothing so that ASSERT works in it; the caller returns the dialog's result
    // separately. The dialog is shown here without a modal loop of its own, and settle() lets
    // pending events run.
    const auto script = [&](graphs::TSpeciesCurvesOptionsForm& prefs) {
        prefsShown = true;
        prefs.show();
        settle();
        ControlOf<QTabWidget>(prefs, "PreferencesPageControl")->setCurrentIndex(1);
        // "Species" weight: the list opens on the current weight (2); a
        // click on "6" takes it.
        ControlOf<QPushButton>(prefs, "WeightButtons[2]")->click();
        graphs::WeightPickerList* list = ControlOf<graphs::WeightPickerList>(prefs, "WeightsListBox");
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->count(), 9);
        // Weights start at 1 and rows at 0, so weight 2 is row 1 and item(5) is "6".
        EXPECT_EQ(list->currentRow(), 1);
        const QPoint six = list->visualItemRect(list->item(5)).center();
        // An item view takes its mouse events through its viewport, so they are sent there and not
        // to the list itself.
        mouse(list->viewport(), QEvent::MouseButtonPress, six, Qt::LeftButton, Qt::LeftButton);
        mouse(list->viewport(), QEvent::MouseButtonRelease, six, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(prefs.Weight(2), 6);
        EXPECT_TRUE(ControlOf<QPushButton>(prefs, "ApplyButton")->isEnabled());
        // "Frame": Escape closes the list and keeps the weight; the dialog stays.
        ControlOf<QPushButton>(prefs, "WeightButtons[0]")->click();
        // Down first moves the selection from weight 2 to 3, so that Escape has a change to throw
        // away. The list is the one opened before: the weight buttons share it, which is why the
        // pointer still serves.
        key(list, Qt::Key_Down);
        key(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(prefs.Weight(0), 2);
        EXPECT_TRUE(prefs.isVisible());

        // "Species" colour: the grid opens on dark blue (24); a click on
        // cell 5 takes it and the sample shows its colour.
        ControlOf<QPushButton>(prefs, "ColorButtons[0]")->click();
        graphs::OrderPickerGrid* grid = ControlOf<graphs::OrderPickerGrid>(prefs, "ColorsDrawGrid");
        ASSERT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->currentCell(), 24);
        const int c = graphs::OrderPickerGrid::kCell;
        // Cells count from 0 along the top row. Cell 5 begins at x = 5 * c, and half a cell more
        // in both directions hits its centre, away from the borders.
        mouse(grid, QEvent::MouseButtonPress, QPoint(5 * c + c / 2, c / 2), Qt::LeftButton, Qt::LeftButton);
        mouse(grid, QEvent::MouseButtonRelease, QPoint(5 * c + c / 2, c / 2), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(grid->isVisible());
        EXPECT_EQ(prefs.ColorIndex(0), 5);
        const QImage sample = ControlOf<QLabel>(prefs, "ColorSamples[0]")->pixmap().toImage();
        // The pixel at (2, 2) is inside the sample, past a border line at its edge.
        EXPECT_EQ(sample.pixelColor(2, 2), graphs::toQColor(prefs.GetColorCode(5)));
        // "Distance Confidence" colour: Escape keeps cyan (2).
        ControlOf<QPushButton>(prefs, "ColorButtons[3]")->click();
        key(grid, Qt::Key_Right);
        key(grid, Qt::Key_Escape);
        EXPECT_EQ(prefs.ColorIndex(3), 2);

        // All Fonts: font and style ticked, size not; Courier bold 30.
        bool partsShown = false;
        // The click on "All Fonts" below does not return until the font parts dialog is closed, so
        // the answer is scheduled beforehand. The timer fires in that dialog's event loop, finds
        // the form among the top-level windows and accepts it.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* parts = qobject_cast<graphs::TAllFontsForm*>(top); parts && parts->isVisible()) {
                    partsShown = true;
                    EXPECT_TRUE(ControlOf<QCheckBox>(*parts, "FontCheckBox")->isChecked());
                    EXPECT_FALSE(ControlOf<QCheckBox>(*parts, "SizeCheckBox")->isChecked());
                    EXPECT_TRUE(ControlOf<QCheckBox>(*parts, "StyleCheckBox")->isChecked());
                    parts->accept();
                }
        });
        // Size 30 differs from the default sizes on purpose: with the size part unticked it must
        // not reach a font.
        QFont courier(QStringLiteral("Courier"), 30);
        courier.setBold(true);
        fakeUi.fontAnswers.push_back(courier);
        ControlOf<QTabWidget>(prefs, "PreferencesPageControl")->setCurrentIndex(2);
        ControlOf<QPushButton>(prefs, "AllFontsButton")->click();
        EXPECT_TRUE(partsShown);
        // "Ticks": one step down and Enter take 3 and close the dialog with OK.
        ControlOf<QTabWidget>(prefs, "PreferencesPageControl")->setCurrentIndex(1);
        ControlOf<QPushButton>(prefs, "WeightButtons[1]")->click();
        key(list, Qt::Key_Down);
        key(list, Qt::Key_Return);
        EXPECT_EQ(prefs.Weight(1), 3);
        // Lets pending events run before the dialog's visibility and result are read.
        settle();
        EXPECT_FALSE(prefs.isVisible());
        EXPECT_EQ(prefs.result(), QDialog::Accepted);
    };
    // The graph window's branch opens the preferences, which come back to this lambda and run the
    // script. The result returned there decides whether the window takes the new values.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* prefs = dynamic_cast<graphs::TSpeciesCurvesOptionsForm*>(&dialog)) {
            script(*prefs);
            return dialog.result();
        }
        if (auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog)) {
            w->show();
            settle();
            w->Command(QStringLiteral("Preferences"))->trigger();
            w->hide();
        }
        return int(QDialog::Rejected);
    };
    fakeUi.fileAnswers.push_back(QString::fromStdString(source.string()));
    trigger("OpenSpeciesArea");
    ASSERT_TRUE(prefsShown);
    const graphs::TSpeciesCurvesOptions& o = tavrel::app::Session::current().speciesCurvesOptions();
    // 6, 3 and 5 were picked, while the frame's 2 and the distance confidence's 2 are the values
    // that Escape had to keep.
    EXPECT_EQ(o.WeightSpeciesLine, 6);
    EXPECT_EQ(o.WeightFrame, 2);
    EXPECT_EQ(o.WeightTicks, 3);
    EXPECT_EQ(o.SpeciesColor, 5);
    EXPECT_EQ(o.DistanceConfidenceColor, 2);
    // The default sizes of the five fonts, in the order of the record. A 30 here would mean that
    // the unticked size part had been applied.
    const std::array<int, 5> sizes = {18, 14, 12, 10, 16};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const graphs::TGraphFont& font = tavrel::app::Session::current().speciesCurvesFonts()[i];
        EXPECT_EQ(font.name, "Courier") << i;
        EXPECT_EQ(font.size, sizes[i]) << i; // sizes untouched
        EXPECT_EQ(font.style, 1) << i;       // bold
    }
    tavrel::app::Session::current().speciesCurvesFonts() = fontsBefore;
}

// The texts of one axis of the species-area graph, read against ticks set
// out from its own end texts: the minimum's text stands at tick 0 and the
// largest at its tick, the ticks between evenly spaced, each worth the
// axis's minimum plus so many intervals.
graphtest::AxisLabels readSpeciesAxis(const std::vector<graphtest::DrawnText>& drawn,
                                      const std::function<bool(const QRectF&)>& mine, bool across,
                                      const graphs::AxisScale& a) {
    double first = 0, last = 0, lastValue = a.minimum;
    bool any = false;
    // Takes the numbers that mine accepts and finds where the axis minimum and the largest value
    // stand. The minimum is matched within a hundredth of an interval because the drawn text may
    // be rounded.
    for (const auto& [t, v] : graphtest::numberTexts(drawn)) {
        if (!mine(t.box))
            continue;
        const double at = across ? t.box.center().x() : t.box.center().y();
        if (std::fabs(v - a.minimum) < 0.01 * a.interval)
            first = at;
        if (!any || v > lastValue) {
            lastValue = v;
            last = at;
        }
        any = true;
    }
    std::vector<graphtest::Tick> ticks;
    // The number of intervals between the two end texts, rounded for the same reason. With minimum
    // 0 at y = 400, interval 1 and a largest text of 40 at y = 80, there are 40 steps of -8
    // pixels, so tick 5 is at y = 360.
    const double steps = std::round((lastValue - a.minimum) / a.interval);
    // With no texts, or with the minimum's alone, the spacing is unknown and the division would be
    // by zero, so ticks stays empty. Otherwise ticks past the largest text are set out at the same
    // spacing, up to the axis's count.
    if (any && steps > 0)
        for (int j = 0; j <= a.count; ++j)
            ticks.push_back(
                {first + j * (last - first) / steps, a.minimum + j * static_cast<double>(a.interval)});
    return graphtest::readAxis(drawn, mine, across, ticks);
}

// A species-area file of forty subplots with distances far from 1 in size,
// opened from the File menu, then Axes > Define Graph Range with one
// subplot, one species and a fortieth of the distances between ticks and
// "Label every other tick" off: the texts of the three axes, read from the
// drawing, keep 4 pixels apart and each reads the value of its tick. Every
// tick was written, one text running into the next on all three axes.
TEST_F(SpeciesAreaFromMainWindow, TickLabelsOfAnySizeKeepApartAndReadTheirTicks) {
    start();
    for (const double scale : {1e-9, 1e-6}) {
        SCOPED_TRACE(scale);
        const int n = 40;
        std::string bytes = "Spparea\r\nScaled distances\r\n" + std::to_string(n) + "\r\n";
        for (int k = 1; k <= n; ++k) {
            // Four fields of 16 characters, the line end and the closing zero take 67 bytes. The
            // means rise towards 30 species and 8 * scale and level off, so both curves stay
            // within the ranges typed below.
            char line[80];
            std::snprintf(line, sizeof line, "%16.7E%16.7E%16.7E%16.7E\r\n", 30 * (1 - std::exp(-k / 8.0)),
                          1.5, scale * 8 * (1 - std::exp(-k / 10.0)), scale * 0.2);
            bytes += line;
        }
        const fs::path file = writeFile(scale < 1e-7 ? "nano.spa" : "micro.spa", bytes);
        graphs::TSpeciesCurvesOptions& o = tavrel::app::Session::current().speciesCurvesOptions();
        o.SpeciesPlot = o.DistancePlot = true;
        o.TickMarks = o.TickLabels = true;
        // Otherwise half the labels would be left out beforehand, and the crowding that this test
        // is about would be less.
        o.LabelEveryOtherTick = false;
        bool shown = false, ranged = false;
        graphtest::AxisLabels axes[3];
        modalAnswer = [&](QDialog& dialog) {
            if (auto* zoom = dynamic_cast<graphs::TZoomSpeciesAreaForm*>(&dialog)) {
                ranged = true;
                auto* grid = ControlOf<QTableWidget>(*zoom, "RangeStringGrid");
                // Minimum, maximum and interval for subplots, species and distances. That makes
                // 39, 40 and 8 / 0.2 = 40 intervals, far more than there is room to label.
                const double cells[3][3] = {{1, 40, 1}, {0, 40, 1}, {0, 8 * scale, 0.2 * scale}};
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        grid->item(r, 4 + c)->setText(QString::number(cells[r][c], 'g', 6));
                dialog.accept();
                return dialog.result();
            }
            auto* w = dynamic_cast<graphs::TSpeciesCurvesGraphForm*>(&dialog);
            if (!w)
                return int(QDialog::Rejected);
            shown = true;
            w->resize(700, 500);
            w->show();
            settle();
            w->Command(QStringLiteral("DefineGraphRange"))->trigger();
            settle();
            EXPECT_TRUE(w->Range().UserRange);
            // Computed from the same data, options and range as the drawing, after the range
            // dialog has changed them, so its ticks are those the texts have to match.
            const graphs::SpeciesCurvesScales s = graphs::computeScales(
                w->Data(), tavrel::app::Session::current().speciesCurvesOptions(), w->Range());
            const QSize size(700, 450);
            // Records the texts with their boxes in place of pixels, so that positions and values
            // can be read without recognising characters.
            graphtest::TextRecordingDevice device(size);
            {
                // The braces end the painter, and with it the drawing, before the recorded texts
                // are read.
                QPainter p(&device);
                w->PaintAndDraw(p, size, false, false, true);
            }
            // The subplots axis has the lowest row of numbers, so the greatest top of a number's
            // box finds that row. The test below allows one pixel for rounding.
            double bottomRow = 0;
            for (const auto& t : graphtest::numberTexts(device.texts()))
                bottomRow = std::max(bottomRow, t.first.box.top());
            const auto below = [&](const QRectF& r) { return r.top() >= bottomRow - 1; };
            axes[graphs::SubplotsAxis] =
                readSpeciesAxis(device.texts(), below, true, s.axis[graphs::SubplotsAxis]);
            // What is not in the bottom row belongs to an upright axis: the species numbers are in
            // the left half of the drawing and the distance numbers in the right half.
            axes[graphs::SpeciesAxisSlot] = readSpeciesAxis(
                device.texts(),
                [&](const QRectF& r) { return !below(r) && r.center().x() < size.width() / 2; }, false,
                s.axis[graphs::SpeciesAxisSlot]);
            axes[graphs::DistanceAxisSlot] = readSpeciesAxis(
                device.texts(),
                [&](const QRectF& r) { return !below(r) && r.center().x() >= size.width() / 2; }, false,
                s.axis[graphs::DistanceAxisSlot]);
            w->hide();
            return int(QDialog::Rejected);
        };
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        trigger("OpenSpeciesArea");
        // The axes are filled while the window is shown, so without a showing the checks below
        // would be about empty lists.
        ASSERT_TRUE(shown);
        EXPECT_TRUE(ranged);
        for (int a = 0; a < 3; ++a) {
            SCOPED_TRACE(a);
            std::string texts;
            for (const std::string& t : axes[a].texts)
                texts += t + " ";
            // An axis with one or two labels would keep them apart easily, so at least three are
            // demanded before the spacing and the values count for anything.
            EXPECT_GE(axes[a].texts.size(), 3u) << texts;
            EXPECT_EQ(axes[a].touching, 0) << texts;
            EXPECT_EQ(axes[a].misread, 0) << texts;
        }
    }
}

} // namespace
