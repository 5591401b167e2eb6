// Editing, saving, going to a cell, the name checks and recoding, each
// reached through the main window's menus as a user reaches them.
#include "MainFormFixture.h"
#include "base/DialogControls.h"

#include "base/core/FileUtils.h"
#include "main/batch/BatchCommands.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TDupNamesForm.h"
#include "matrix/TGoToCellForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/TMatrixParamsForm.h"
#include "matrix/TRecodeCVarsForm.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/QelFormat.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace qel = tavrel::qel;
namespace app = tavrel::app;

namespace {

// The result is null both when the slot has no window and when its window is of another type, so
// the tests also use it to tell whether a matrix is open in the slot. Callers that go on to use
// the window rely on open() having checked it for null.
app::TMatrixForm* matrixWindow(int slot) {
    return dynamic_cast<app::TMatrixForm*>(tavrel::app::Session::current().slotTable().record(slot).window);
}

// A matrix of `rowNames` x 2 columns (one quantitative, one categorical).
std::string plots(const std::vector<std::string>& rowNames, const std::vector<std::string>& habitats = {}) {
    // The append calls take the column first and the row second, both counted from zero. Rows 0 to
    // 3 are the header: the two counts with their entity names, then the column types, then the
    // column names. Column 0 of the later rows holds the row names.
    std::string b;
    qel::appendBof(b);
    // The declared row count comes from the list itself, so the header agrees with the data rows
    // written below, whatever names a test passes, repeated ones included.
    qel::appendNumber(b, 0, 0, static_cast<double>(rowNames.size()));
    qel::appendLabel(b, 1, 0, "plot");
    qel::appendNumber(b, 0, 1, 2);
    qel::appendLabel(b, 1, 1, "var");
    qel::appendLabel(b, 1, 2, "Q");
    qel::appendLabel(b, 2, 2, "C");
    qel::appendLabel(b, 1, 3, "depth");
    qel::appendLabel(b, 2, 3, "habitat");
    std::vector<std::string> categories;
    for (std::size_t r = 0; r < rowNames.size(); ++r) {
        // Data rows follow the four header rows, so the first name goes to row 4, which the
        // program's messages and cell addresses count as row 5.
        const auto row = static_cast<std::uint32_t>(r + 4);
        qel::appendLabel(b, 0, row, rowNames[r]);
        qel::appendNumber(b, 1, row, static_cast<double>(r) + 0.5);
        // A list of habitats shorter than the row names is filled up with "wet". Tests that care
        // only about names can leave it out and still get a valid categorical column.
        const std::string h = r < habitats.size() ? habitats[r] : "wet";
        // The code of a habitat is its place in the order of first appearance, found by an exact
        // comparison. For oak, pine, oak the stored numbers are 1, 2, 1, and the list ends as oak,
        // pine.
        std::size_t code = 0;
        while (code < categories.size() && categories[code] != h)
            ++code;
        if (code == categories.size())
            categories.push_back(h);
        qel::appendNumber(b, 2, row, static_cast<double>(code + 1));
    }
    // Category records are written after all the cells, once the list is complete. The k + 1 here
    // must match the code + 1 stored in the cells, or the numbers would point at the wrong names.
    for (std::size_t k = 0; k < categories.size(); ++k)
        qel::appendCategory(b, 2, static_cast<std::uint32_t>(k + 1), categories[k]);
    qel::appendEof(b);
    return b;
}

} // namespace

// The tests share one pattern: write the files, call start(), open them through the menu, trigger
// commands and end with stop(). Answers to file dialogs and modal windows are put in place before
// the action is triggered, because the dialogs are answered while the trigger is still running.
class MatrixEditingMainForm : public MainFormFixture {
  protected:
    void SetUp() override {
        // The base class has to run first, since the copy below goes into the folder tree under
        // root.
        MainFormFixture::SetUp();
        // Saving shows its progress in the gauge of the program folder.
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void open(TMainForm& f, int slot, const fs::path& file) {
        // The slot number is used directly as the index into these action names, so it must be 0,
        // 1 or 2 and the order here must follow the slot numbering.
        static const char* const names[3] = {"OpenMain", "OpenSecond", "OpenTraits"};
        fakeUi.fileAnswers.push_back(qs(file));
        f.action(QString::fromLatin1(names[slot]))->trigger();
        settle();
        ASSERT_NE(matrixWindow(slot), nullptr) << file;
    }
    // A fresh copy of the example Community.qel under `name` in the user's
    // files; returns its path.
    fs::path copyOfCommunity(const char* name) {
        const fs::path file = userFiles() / name;
        // The copy on the next line refuses to replace an existing file, so an earlier copy of the
        // same name is removed first. Tests that loop over cases ask for the same name again;
        // removing a file that is not there is harmless.
        fs::remove(file);
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", file);
        return file;
    }
    // Opens `file` in the main slot, starts editing it from the menu and
    // types a new value into one cell; `window` is its matrix window.
    void editOneCell(TMainForm& f, const fs::path& file, app::TMatrixForm*& window) {
        // The edit stays unsaved when this returns, so a later Exit or stop() meets the question
        // about unsaved edits. Model indexes take the row first: (5, 1) is the second data row in
        // the first data column.
        open(f, app::MainSlot, file);
        trigger(f, "EditMatrixMain");
        window = matrixWindow(app::MainSlot);
        QAbstractItemModel* grid = window->StringGrid1()->model();
        ASSERT_TRUE(grid->setData(grid->index(5, 1), QStringLiteral("42.5")));
    }
    // Answers the unsaved-edits question with Cancel, keeping in `asked`
    // what `shows` reads off it; every other window is cancelled.
    void cancelTheEditedQuestion(QStringList& asked, std::function<QString(QDialog&)> shows) {
        // The handler keeps a reference to the caller's list but its own copy of `shows`. It must
        // therefore be replaced before that list goes out of scope, which callers do by installing
        // discardTheEdits() before they stop the program.
        modalAnswer = [&asked, shows](QDialog& dialog) {
            if (qobject_cast<TModifiedForm*>(&dialog)) {
                asked << shows(dialog);
                dialog.done(2);
                return dialog.result();
            }
            dialog.reject();
            return dialog.result();
        };
    }
    // Answers the unsaved-edits question with Discard; every other window
    // is cancelled.
    void discardTheEdits() {
        modalAnswer = [](QDialog& dialog) {
            // Result 7 is the "Don't save" answer of the unsaved-edits window. Other dialogs get
            // the ordinary rejected result, so none of them stays open waiting for a user.
            dialog.done(qobject_cast<TModifiedForm*>(&dialog) ? 7 : int(QDialog::Rejected));
            return dialog.result();
        };
    }
    void trigger(TMainForm& f, const char* name) {
        QAction* a = f.action(QString::fromLatin1(name));
        // A misspelled action name ends the helper here with the name in the message, before the
        // null pointer is used.
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        settle();
    }
};

TEST_F(MatrixEditingMainForm, AnEditedCellIsSavedAndEveryOtherByteStays) {
    const fs::path file = copyOfCommunity("Community.qel");
    const std::string original = testsupport::readFileBytes(file);
    TMainForm& f = start();
    open(f, app::MainSlot, file);

    trigger(f, "EditMatrixMain");
    ASSERT_TRUE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing);
    // Editing switches the Options menu off and takes the F2 shortcut away from SaveAsGraphRow. F2
    // is also the usual key for opening a cell editor in Qt's item views, so an active shortcut
    // would compete with it. Both are checked again after editing ends.
    EXPECT_FALSE(f.menu(QStringLiteral("OptionsMenu"))->menuAction()->isEnabled());
    EXPECT_TRUE(f.action(QStringLiteral("SaveAsGraphRow"))->shortcut().isEmpty());
    app::TMatrixForm* window = matrixWindow(app::MainSlot);
    QAbstractItemModel* grid = window->StringGrid1()->model();
    // What the cell editor hands the grid when the user types 42.5.
    ASSERT_TRUE(grid->setData(grid->index(5, 1), QStringLiteral("42.5")));
    EXPECT_TRUE(window->Modified());

    EXPECT_TRUE(f.action(QStringLiteral("SaveMain"))->isEnabled());
    trigger(f, "SaveMain");
    // Saving clears the edited mark but does not end editing; that takes the separate command
    // below. With nothing left unsaved, ending it needs no answer prepared for a question.
    EXPECT_FALSE(window->Modified()) << fakeUi.lastMessage().toStdString();
    trigger(f, "EndEditingMain");
    EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing);
    EXPECT_TRUE(f.menu(QStringLiteral("OptionsMenu"))->menuAction()->isEnabled());
    EXPECT_EQ(f.action(QStringLiteral("SaveAsGraphRow"))->shortcut(), QKeySequence(QStringLiteral("F2")));

    // The matrix is closed and opened again so that the value checked next comes from the saved
    // file and not from edits held by the old window.
    trigger(f, "CloseMain");
    ASSERT_EQ(matrixWindow(app::MainSlot), nullptr);
    open(f, app::MainSlot, file);
    window = matrixWindow(app::MainSlot);
    // GetCell takes the column first, the reverse of a model index, so (1, 5) is the cell edited
    // above as index(5, 1). The text it read is then taken from CellBuffer.
    ASSERT_TRUE(window->GetCell(1, 5));
    EXPECT_EQ(QString::fromStdString(window->CellBuffer()).toDouble(), 42.5);

    const std::string saved = testsupport::readFileBytes(file);
    // Equal sizes are required before the loop, which uses one index for both strings. They also
    // show that the new number took the place of the old one without moving any record.
    ASSERT_EQ(saved.size(), original.size());
    // The starting values make the span check fail when nothing differs: first stays at the file
    // size and last at 0, so the unsigned last - first wraps round to a huge number.
    std::size_t differing = 0, first = saved.size(), last = 0;
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != original[i]) {
            ++differing;
            first = std::min(first, i);
            last = i;
        }
    EXPECT_GT(differing, 0u);
    // A stored number takes 8 bytes, so its first and last changed bytes lie at most 7 apart.
    // Changes at offsets 100 and 107, for example, give 7 and pass, while a change in a
    // neighbouring record would widen the span.
    EXPECT_LT(last - first, 8u); // within the one number of the cell
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, SaveAsWritesTheEditsToTheChosenFile) {
    const fs::path file = writeMatrix(userFiles() / "m.qel", 4, 3);
    const std::string original = testsupport::readFileBytes(file);
    TMainForm& f = start();
    open(f, app::MainSlot, file);
    trigger(f, "EditMatrixMain");
    QAbstractItemModel* grid = matrixWindow(app::MainSlot)->StringGrid1()->model();
    // Column 0 of a data row is its name, so this renames the first row. The change can then be
    // followed both in the new file and in the slot's own list of row names.
    ASSERT_TRUE(grid->setData(grid->index(4, 0), QStringLiteral("First")));
    const fs::path copy = userFiles() / "copy.qel";
    fakeUi.fileAnswers.push_back(qs(copy));
    trigger(f, "SaveAsMain");
    EXPECT_EQ(testsupport::readFileBytes(file), original); // the old file is left alone
    const app::QelScanResult scan = app::QelScanner::scanFile(copy);
    ASSERT_FALSE(scan.rowNames.empty());
    EXPECT_EQ(scan.rowNames.front(), "First");
    // After Save As the slot belongs to the new file: its path and row names come from the copy,
    // while the window remains in editing mode.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              fs::absolute(copy).string());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).rowNames.front(), "First");
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing); // editing goes on
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, ClosingAnEditedWindowAsksAndCancelKeepsIt) {
    const fs::path file = writeMatrix(userFiles() / "m.qel", 4, 3);
    TMainForm& f = start();
    open(f, app::MainSlot, file);
    trigger(f, "EditMatrixMain");
    QAbstractItemModel* grid = matrixWindow(app::MainSlot)->StringGrid1()->model();
    ASSERT_TRUE(grid->setData(grid->index(4, 1), QStringLiteral("7")));
    // The unsaved-changes window is answered "Cancel".
    modalAnswer = [](QDialog& d) {
        d.done(2);
        return 2;
    };
    trigger(f, "EndEditingMain");
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing);
    modalAnswer = nullptr;
    // Answered "Don't save" (7): the edit is dropped, the file unchanged.
    modalAnswer = [](QDialog& d) {
        d.done(7);
        return 7;
    };
    // The bytes are read after the cancelled attempt and just before the discarding one, so the
    // comparison shows that dropping the edits writes nothing to the file.
    const std::string before = testsupport::readFileBytes(file);
    trigger(f, "EndEditingMain");
    EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing);
    EXPECT_EQ(testsupport::readFileBytes(file), before);
    modalAnswer = nullptr;
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, GoToCellLandsOnTheFirstDataCellAndRefusesColumnA) {
    const fs::path file = writeMatrix(userFiles() / "m.qel", 4, 3);
    TMainForm& f = start();
    open(f, app::MainSlot, file);
    QStringList refusals;
    modalAnswer = [&](QDialog& d) {
        auto* go = qobject_cast<TGoToCellForm*>(&d);
        if (!go)
            return 0;
        ControlOf<QRadioButton>(*go, "ColByLetter")->setChecked(true);
        ControlOf<QRadioButton>(*go, "RowByNumber")->setChecked(true);
        ControlOf<QLineEdit>(*go, "ColEdit")->setText(QStringLiteral("A"));
        ControlOf<QLineEdit>(*go, "RowEdit")->setText(QStringLiteral("5"));
        // A refused accept() leaves the form usable, so one handler can try several entries in
        // turn. Column A is refused first, then row 9 with a valid column, and B with row 5 is
        // taken at last.
        go->accept();
        refusals << fakeUi.lastMessage();
        ControlOf<QLineEdit>(*go, "ColEdit")->setText(QStringLiteral("B"));
        ControlOf<QLineEdit>(*go, "RowEdit")->setText(QStringLiteral("9"));
        go->accept();
        refusals << fakeUi.lastMessage();
        ControlOf<QLineEdit>(*go, "RowEdit")->setText(QStringLiteral("5"));
        go->accept();
        return d.result();
    };
    trigger(f, "GoToCellMain");
    // The ranges follow from a matrix of 4 rows and 3 columns. Column A holds the row names, so
    // data runs from B to D; four header rows come first, so data rows are 5 to 8.
    EXPECT_EQ(refusals, (QStringList{QStringLiteral("Value not in the range\r\rB to D"),
                                     QStringLiteral("Value not in the range\r\r5 to 8")}));
    const QModelIndex current = matrixWindow(app::MainSlot)->StringGrid1()->currentIndex();
    // The form counts rows from 1 and the model from 0, so row 5 is index 4. Column B is index 1.
    EXPECT_EQ(current.row(), 4);
    EXPECT_EQ(current.column(), 1);

    // By name from the window's popup item.
    modalAnswer = [&](QDialog& d) {
        auto* go = qobject_cast<TGoToCellForm*>(&d);
        if (!go)
            return 0;
        // The name lists hold data columns and rows only, so the header has to be added to reach
        // the grid position: item 2 becomes column 2 + 1 = 3, and item 3 becomes row 3 + 4 = 7.
        ControlOf<QListView>(*go, "ColNameListBox")
            ->setCurrentIndex(ControlOf<QListView>(*go, "ColNameListBox")->model()->index(2, 0));
        ControlOf<QListView>(*go, "RowNameListBox")
            ->setCurrentIndex(ControlOf<QListView>(*go, "RowNameListBox")->model()->index(3, 0));
        go->accept();
        return d.result();
    };
    // The popup handler is called directly below and not through a click in the window, so the
    // test itself makes the main matrix the current slot first.
    tavrel::app::Session::current().currentSlot() =
        &tavrel::app::Session::current().slotTable().record(app::MainSlot);
    matrixWindow(app::MainSlot)->FormatPopupMenuClick(7);
    const QModelIndex byName = matrixWindow(app::MainSlot)->StringGrid1()->currentIndex();
    EXPECT_EQ(byName.row(), 7);
    EXPECT_EQ(byName.column(), 3);
    modalAnswer = nullptr;
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, DuplicateAndUnmatchedNamesFromTheToolsMenu) {
    const fs::path main = userFiles() / "main.qel";
    const fs::path second = userFiles() / "second.qel";
    // The two Plot1 entries are the one duplicate; plot1 differs in case and does not count. The
    // second matrix repeats these names and adds a fifth, which gives the unmatched check a single
    // difference.
    testsupport::writeFileBytes(main, plots({"Plot1", "plot1", "Plot2", "Plot1"}));
    testsupport::writeFileBytes(second, plots({"Plot1", "plot1", "Plot2", "Plot1", "Plot5"}));
    TMainForm& f = start();
    open(f, app::MainSlot, main);
    open(f, app::SecondSlot, second);

    QStringList labels;
    std::vector<app::NameCheckGrid> grids;
    modalAnswer = [&](QDialog& d) {
        if (auto* names = qobject_cast<TDupNamesForm*>(&d)) {
            labels << ControlOf<QLabel>(*names, "DupLabel")->text() + QStringLiteral(" | ") +
                          ControlOf<QPushButton>(*names, "NextButton")->text();
            // The grid is stored by value, because the form may be gone by the time the test looks
            // at it.
            grids.push_back(names->Grid());
        }
        d.accept();
        return d.result();
    };
    trigger(f, "DuplicatesMainRows");
    ASSERT_EQ(labels, QStringList{QStringLiteral("1 duplicates found | OK")});
    // The addresses are the row name cells: position 0 of the list is A5 and position 3 is A8,
    // after four header rows and counting from 1.
    EXPECT_EQ(grids[0].rows[2], (std::array<std::string, 5>{"A5", "Plot1", "", "A8", "Plot1"}));

    // Both matrices, rows and columns: the columns have no duplicates, and
    // each "No duplicates found" before the last asks whether to go on.
    labels.clear();
    // The lists are emptied before each command so that index 0 and the expected counts refer to
    // that command alone.
    grids.clear();
    fakeUi.messages.clear();
    trigger(f, "DuplicatesBothRowsAndColumns");
    // The four checks run as main rows, main columns, second rows, second columns. Only the row
    // checks find something and open a window, and its button reads "Next" both times because a
    // column check still follows.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("1 duplicates found | Next"),
                                   QStringLiteral("1 duplicates found | Next")}));
    ASSERT_EQ(fakeUi.messages.size(), 2);
    EXPECT_EQ(fakeUi.messages[0].text,
              QStringLiteral("No duplicates found in Main Matrix var\r\rDo you wish to continue searching?"));
    EXPECT_EQ(fakeUi.messages[1].text, QStringLiteral("No duplicates found in Second Matrix var"));

    // The second matrix is one row longer: that position lists its name alone.
    labels.clear();
    grids.clear();
    trigger(f, "UnmatchedMainSecond");
    ASSERT_EQ(labels, QStringList{QStringLiteral("1 unmatched found | OK")});
    // The names are compared position by position. The first four agree; the fifth is missing in
    // the main matrix, so its name is empty while the address A9 is given on both sides.
    EXPECT_EQ(grids[0].rows[2], (std::array<std::string, 5>{"A9", "", "", "A9", "Plot5"}));
    modalAnswer = nullptr;
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, ThePrerequisiteCheckOpensTheUnmatchedListOnYes) {
    const fs::path main = userFiles() / "main.qel";
    const fs::path second = userFiles() / "second.qel";
    testsupport::writeFileBytes(main, plots({"p1", "p2", "p3"}));
    testsupport::writeFileBytes(second, plots({"p1", "pX", "p3"}));
    TMainForm& f = start();
    open(f, app::MainSlot, main);
    open(f, app::SecondSlot, second);
    QStringList shown;
    modalAnswer = [&](QDialog& d) {
        // Column 4, row 2 is the second matrix's name in the first listed pair, the same place as
        // rows[2][4] of the grid in the test above. Here it is pX, standing opposite p2.
        if (auto* names = qobject_cast<TDupNamesForm*>(&d))
            shown << names->windowTitle() + QStringLiteral(" | ") + names->CellText(4, 2);
        d.reject();
        return d.result();
    };
    // This Yes answers the offer to list the unmatched names and has to be queued before the
    // command runs, since the question comes up inside the trigger.
    fakeUi.buttonAnswers.push_back(platform::Yes);
    trigger(f, "MRBP");
    EXPECT_EQ(shown, QStringList{QStringLiteral("Main plot and Second plot Unmatched Names | pX")});
    modalAnswer = nullptr;
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, RecodingOakToQuercusRebuildsTheCategories) {
    const fs::path main = userFiles() / "main.qel";
    testsupport::writeFileBytes(main, plots({"101", "102", "103"}, {"oak", "pine", "oak"}));
    TMainForm& f = start();
    open(f, app::MainSlot, main);
    QStringList values;
    modalAnswer = [&](QDialog& d) {
        if (auto* recode = qobject_cast<TRecodeCVarsForm*>(&d)) {
            // Variable 0 is the first categorical column, here habitat. Its old values list oak
            // once although two rows hold it.
            values = recode->OldValues(0);
            recode->accept(); // nothing entered: refused
            values << fakeUi.lastMessage();
            // Only oak gets a new text. The blank left for pine means that it keeps its name, as
            // the category list checked below shows.
            recode->SetNewValue(0, 0, QStringLiteral("Quercus"));
            recode->accept();
            return d.result();
        }
        // The offer of the recoded matrix as the new main matrix: yes.
        d.accept();
        return static_cast<int>(QDialog::Accepted);
    };
    trigger(f, "RecodeCategoricalMain");
    EXPECT_EQ(values, (QStringList{QStringLiteral("oak"), QStringLiteral("pine"),
                                   QStringLiteral("No new text values entered.")}));
    const app::TChildParams& slot = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_NE(matrixWindow(app::MainSlot), nullptr);
    const fs::path now = slot.path;
    // The recoded matrix is opened from a file of its own, so the slot's path no longer names the
    // file the test wrote.
    EXPECT_NE(now, main);
    const app::QelScanResult scan = app::QelScanner::scanFile(now);
    ASSERT_NE(scan.categoriesOf(2), nullptr);
    std::vector<std::string> categories;
    for (const app::QelCategory& c : *scan.categoriesOf(2))
        categories.push_back(c.name);
    EXPECT_EQ(categories, (std::vector<std::string>{"Quercus", "pine"}));
    EXPECT_EQ(scan.rowNames, (std::vector<std::string>{"101", "102", "103"}));
    const std::string result = testsupport::readFileBytes(work() / "RESULT.TXT");
    // The report line is set in fixed columns: the variable name is padded to 13 characters and
    // the old value to 21. A change of these widths breaks this search.
    EXPECT_NE(result.find("habitat      oak                  Quercus"), std::string::npos);
    EXPECT_FALSE(fs::exists(work() / "Recoded.qel"));
    // The recoded matrix is not saved yet: closing asks, "Don't save" goes.
    EXPECT_TRUE(slot.modified);
    modalAnswer = [](QDialog& d) {
        d.done(7);
        return 7;
    };
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, ChangedParametersStartEditingAndAreSaved) {
    const fs::path file = writeMatrix(userFiles() / "m.qel", 4, 3);
    TMainForm& f = start();
    open(f, app::MainSlot, file);
    QStringList refusals;
    modalAnswer = [&](QDialog& d) {
        auto* params = qobject_cast<TMatrixParamsForm*>(&d);
        if (!params)
            return 0;
        // Zero lies below the smallest allowed count, so the first accept() is refused and the
        // form can be corrected. The second attempt asks for five rows, one more than the file
        // has, and renames the column entity.
        ControlOf<QLineEdit>(*params, "StandsRowsEdit")->setText(QStringLiteral("0"));
        params->accept();
        refusals << fakeUi.lastMessage();
        ControlOf<QLineEdit>(*params, "StandsRowsEdit")->setText(QStringLiteral("5"));
        ControlOf<QLineEdit>(*params, "SpeciesNameEdit")->setText(QStringLiteral("Taxon"));
        params->accept();
        return d.result();
    };
    trigger(f, "MatrixParametersMain");
    EXPECT_EQ(refusals, QStringList{QStringLiteral("Value not in the range\r\r1 to 2000000")});
    app::TMatrixForm* window = matrixWindow(app::MainSlot);
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing);
    EXPECT_TRUE(window->Modified());
    // Nine rows are the four header rows and the five rows now declared; the grid grows before
    // anything is saved.
    EXPECT_EQ(window->StringGrid1()->model()->rowCount(), 9);
    QAbstractItemModel* grid = window->StringGrid1()->model();
    // The added row starts at index 8. Its name and three cells are filled in so that the saved
    // file really holds the five rows its header declares and scans without errors.
    ASSERT_TRUE(grid->setData(grid->index(8, 0), QStringLiteral("R5")));
    for (int c = 1; c <= 3; ++c)
        ASSERT_TRUE(grid->setData(grid->index(8, c), QString::number(c)));
    modalAnswer = nullptr;
    trigger(f, "SaveMain");
    const app::QelScanResult scan = app::QelScanner::scanFile(file);
    EXPECT_EQ(scan.declaredRows, 5);
    EXPECT_EQ(scan.columnEntity, "Taxon");
    EXPECT_EQ(scan.rowNames.size(), 5u);
    EXPECT_TRUE(scan.errors.empty());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows, 5);
    EXPECT_TRUE(stop());
}

TEST_F(MatrixEditingMainForm, DroppedParametersLeaveTheSlotAsTheFileSays) {
    const fs::path file = writeMatrix(userFiles() / "m.qel", 4, 3);
    TMainForm& f = start();
    open(f, app::MainSlot, file);
    modalAnswer = [&](QDialog& d) {
        if (auto* params = qobject_cast<TMatrixParamsForm*>(&d)) {
            ControlOf<QLineEdit>(*params, "SpeciesColumnsEdit")->setText(QStringLiteral("9"));
            params->accept();
            return d.result();
        }
        d.done(7); // the unsaved edits: "Don't save"
        return 7;
    };
    trigger(f, "MatrixParametersMain");
    // Accepted parameters reach the slot at once, before any save. That is why dropping the edits
    // has to restore the count of 3 from the file and not just clear the typed cells.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataColumns, 9);
    trigger(f, "EndEditingMain");
    EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataColumns, 3);
    // The grid has one column more than the matrix, for the row names: 3 + 1 = 4.
    EXPECT_EQ(matrixWindow(app::MainSlot)->StringGrid1()->model()->columnCount(), 4);
    modalAnswer = nullptr;
    EXPECT_TRUE(stop());
}

// An edited cell whose save fails: File > Save > Main Matrix onto a file
// marked read-only, and File > Save As > Main Matrix into a place where no
// file can be written. The window keeps its edits and stays marked edited,
// so File > Exit still asks about them; Cancel there keeps the program
// open, and the file is as it was, byte for byte.
TEST_F(MatrixEditingMainForm, AFailedSaveKeepsTheEditsAndTheirQuestion) {
    // Each case names a save command and the way it is made to fail: either the opened file loses
    // its write permission, or the chosen target lies below something that is not a folder.
    struct Case {
        const char* name;
        const char* command;
        bool readOnlyFile;
        const char* message; // how the failure is reported
    };
    const Case cases[] = {
        {"save onto a read-only file", "SaveMain", true, "is marked as read-only"},
        {"save as into a place that takes no file", "SaveAsMain", false, "Could not save "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = copyOfCommunity("C.qel");
        const std::string original = testsupport::readFileBytes(file);
        TMainForm& f = start();
        app::TMatrixForm* window = nullptr;
        // A failed assertion inside a helper returns only from that helper. This wrapper ends the
        // test as well, before a window pointer that may still be null is used.
        ASSERT_NO_FATAL_FAILURE(editOneCell(f, file, window));
        ASSERT_TRUE(window->Modified());

        // A regular file stands for the folder: as root, permission bits
        // would not stop the copy into a read-only folder.
        const fs::path notAFolder = userFiles() / "rofolder";
        testsupport::writeFileBytes(notAFolder, "a file, not a folder");
        const fs::path target = notAFolder / "x.qel";
        if (c.readOnlyFile)
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        else
            fakeUi.fileAnswers.push_back(qs(target));
        // Earlier messages are cleared so that the last one can only come from the save under
        // test.
        fakeUi.messages.clear();
        trigger(f, c.command);
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        EXPECT_TRUE(fakeUi.lastMessage().contains(QString::fromLatin1(c.message)))
            << fakeUi.lastMessage().toStdString();
        EXPECT_TRUE(window->Modified()) << "the failed save forgot the edits";
        EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(app::MainSlot).editing);
        // A failed Save As must not move the slot to the new name; it still points at the file
        // that was opened, and no temporary matrix is left in the work folder.
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path, file.string());
        EXPECT_FALSE(fs::exists(work() / "TEMP.QEL"));

        // File > Exit asks about the edits; Cancel keeps everything.
        QStringList asked;
        cancelTheEditedQuestion(
            asked, [](QDialog& dialog) { return ControlOf<QLabel>(dialog, "NotSavedLabel")->text(); });
        trigger(f, "Exit");
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.front(), QStringLiteral("C.qel edited.  Changes will be lost."));
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(window->Modified());
        // The contents are compared inside EXPECT_TRUE, so a failure prints the short note and not
        // two whole binary files.
        EXPECT_TRUE(testsupport::readFileBytes(file) == original) << "the matrix file was written";

        // Discard lets the program close; the file stays as it was.
        discardTheEdits();
        EXPECT_TRUE(stop());
        EXPECT_TRUE(testsupport::readFileBytes(file) == original) << "the matrix file was written";
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove(notAFolder);
        modalAnswer = nullptr;
    }
}

// A file name outside ASCII reaches the unsaved-edits question as the
// window's title shows it, not passed through the data files' codec.
TEST_F(MatrixEditingMainForm, TheEditedQuestionNamesTheFileAsTheTitleDoes) {
    const fs::path file = copyOfCommunity("plot sité café.qel");
    TMainForm& f = start();
    app::TMatrixForm* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(editOneCell(f, file, window));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("plot sité café.qel")))
        << window->windowTitle().toStdString();

    QStringList asked;
    cancelTheEditedQuestion(asked, [](QDialog& dialog) {
        return dialog.windowTitle() + QStringLiteral(": ") +
               ControlOf<QLabel>(dialog, "NotSavedLabel")->text();
    });
    trigger(f, "Exit");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(
        asked.front(),
        QStringLiteral("Main Matrix File Not Saved: plot sité café.qel edited.  Changes will be lost."));
    // The cancelled Exit left the edit in place, so stop() will raise the question again and needs
    // an answer that lets the program close.
    discardTheEdits();
    EXPECT_TRUE(stop());
    modalAnswer = nullptr;
}

// Community.qel edited, then File > Open Batch Set or File > Record Batch
// Command: the question about the edits is answered with Save. The save
// dialog offers the edited file under its own name (not an empty name in
// the default folder), so that taking it saves the edits in place.
TEST_F(MatrixEditingMainForm, SaveAtTheEditedQuestionOffersTheEditedFile) {
    for (const char* command : {"OpenBatchSet", "RecordBatchCommand"}) {
        SCOPED_TRACE(command);
        const fs::path file = copyOfCommunity("C.qel");
        const std::string original = testsupport::readFileBytes(file);
        TMainForm& f = start();
        app::TMatrixForm* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(editOneCell(f, file, window));
        QStringList asked;
        modalAnswer = [&asked](QDialog& dialog) {
            if (qobject_cast<TModifiedForm*>(&dialog)) {
                asked << dialog.windowTitle();
                // Clicking the button runs the form's own Save handling, which closing the dialog
                // with a result code would bypass.
                ControlOf<QPushButton>(dialog, "SaveButton")->click();
                return dialog.result();
            }
            dialog.reject();
            return dialog.result();
        };
        // Captions and proposals are read as parallel lists further down, so both are emptied
        // together to keep their positions in step.
        fakeUi.fileProposals.clear();
        fakeUi.fileCaptions.clear();
        // OpenBatchSet asks for a set file as well, so it needs one more answer than
        // RecordBatchCommand, queued ahead of the name for the save.
        if (std::string(command) == "OpenBatchSet")
            fakeUi.fileAnswers.push_back(qs(userFiles() / "Set.7set"));
        // The user takes the name the save dialog offers.
        fakeUi.fileAnswers.push_back(qs(file));
        trigger(f, command);
        ASSERT_EQ(asked, QStringList{QStringLiteral("Main Matrix File Not Saved")});
        // The position of the save dialog's caption picks out its proposal, since other file
        // dialogs may have been shown too. A missing caption gives -1, which the next check stops
        // before it is used.
        const qsizetype at = fakeUi.fileCaptions.indexOf(QStringLiteral("Save C.qel As"));
        ASSERT_GE(at, 0) << fakeUi.fileCaptions.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(fakeUi.fileProposals.value(at), QFileInfo(qs(file)).absoluteFilePath());
        EXPECT_FALSE(window->Modified()) << fakeUi.lastMessage().toStdString();
        EXPECT_FALSE(testsupport::readFileBytes(file) == original) << "the edits were not saved";
        // Only a command that really started a recording leaves this flag set. The recording is
        // ended here so that it is not still running when the program is closed.
        if (f.runner().state().BatchRecording)
            f.batchCommands().AbortRecording();
        settle();
        modalAnswer = nullptr;
        discardTheEdits();
        EXPECT_TRUE(stop());
        modalAnswer = nullptr;
    }
}
