/*
 * Builds the memory estimate dialog and keeps its table in step with the sizes typed. The
 * constructor reads the module sizes and the available memory once, creates the controls under
 * fixed object names, fills the edits from the two matrix slots and connects them to Evaluate.
 * Evaluate finds the controls again by those names, checks the four sizes, puts them into inputs_
 * with the run counts from the options, and writes the rows that EstimateMemory returns into the
 * labels. A control renamed on one side only would no longer be found.
 */
#include "options/core/OptionValues.h"

#include "main/commands/TMemoryRequirementsForm.h"

#include "base/DialogControls.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/Desktop.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include "base/DecimalEntry.h"
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <charconv>
#include <cmath>

namespace app = tavrel::app;

namespace {

// Formats with the user's own separators. The thousands separator is handed on as a single char,
// so it is taken from the locale only when it is one ASCII character; a locale that groups with a
// no-break space (code 160), or with nothing, gets ',' instead.
QString megabytes(double mb) {
    const QLocale locale;
    const char thousands =
        locale.groupSeparator().size() == 1 && locale.groupSeparator().at(0).unicode() < 128
            ? static_cast<char>(locale.groupSeparator().at(0).unicode())
            : ',';
    return QString::fromStdString(app::MegabytesText(mb, thousands, app::LocaleDecimalSeparator()));
}

// Gives a run count only when the randomization test is set to 2 and the text is not empty;
// otherwise the estimate gets no count at all, which differs from a count of 0. Leading spaces are
// skipped because from_chars does not accept them. Parsing stops at the first non-digit, so "
// 250" gives 250 and "12x" gives 12, while text without a leading number leaves the initial 0.
std::optional<double> runsIf(std::uint16_t test, const std::string& runs) {
    if (test != 2 || runs.empty())
        return std::nullopt;
    long long value = 0;
    const char* b = runs.data();
    while (b != runs.data() + runs.size() && *b == ' ')
        ++b;
    std::from_chars(b, runs.data() + runs.size(), value);
    return static_cast<double>(value);
}

// Replaces the whole style sheet of the label, so a later call undoes the colour of an earlier
// one.
void colour(QLabel* label, const char* name) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(name)));
}

} // namespace

// Keeps a reference to `options`, which must therefore outlive the dialog; `slotTable` is read
// only while the constructor runs.
TMemoryRequirementsForm::TMemoryRequirementsForm(const QString& programFolder, app::SlotTable& slotTable,
                                                 const app::OptionValues& options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setWindowTitle(QStringLiteral("Memory Requirements"));
    // The sizes are in bytes. A module that is absent from the folder counts as 0 rather than
    // stopping the dialog.
    for (std::size_t k = 0; k < app::MemoryModules.size(); ++k) {
        const QFileInfo file(programFolder + QLatin1String(app::MemoryModules[k]) + QStringLiteral(".so"));
        inputs_.moduleSizes[k] = file.isFile() ? static_cast<double>(file.size()) : 0.0;
    }
    // Dividing by 1048576 (1024 x 1024) and rounding down gives whole megabytes: 3000000000
    // becomes 2861. The figure is taken once, so the verdicts do not follow memory that is freed
    // or used while the dialog is open.
    inputs_.availableMb = std::floor(static_cast<double>(app::GetAvailPhysMemory()) / 1048576.0);

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    const auto edit = [&](QWidget* owner, const char* name) {
        auto* e = NewControl<QLineEdit>(owner, name);
        tavrel::app::SetWholeNumberEntry(e);
        return e;
    };
    auto* sizes = new QHBoxLayout;
    auto* mainBox = new QGroupBox(QStringLiteral("Main Matrix"), body);
    auto* mainGrid = new QGridLayout(mainBox);
    auto* mainRows = edit(mainBox, "MainRowsEdit");
    auto* mainCols = edit(mainBox, "MainColsEdit");
    auto* mainElements = NewControl<QLabel>(mainBox, "MainMaxElementsLabel", QStringLiteral("Elements: "));
    mainGrid->addWidget(new QLabel(QStringLiteral("Rows"), mainBox), 0, 0);
    mainGrid->addWidget(mainRows, 0, 1);
    mainGrid->addWidget(new QLabel(QStringLiteral("Columns"), mainBox), 1, 0);
    mainGrid->addWidget(mainCols, 1, 1);
    mainGrid->addWidget(mainElements, 2, 0, 1, 2);
    auto* secondBox = new QGroupBox(QStringLiteral("Second Matrix"), body);
    auto* secondGrid = new QGridLayout(secondBox);
    auto* secondRows = edit(secondBox, "SecondRowsEdit");
    auto* secondCols = edit(secondBox, "SecondColsEdit");
    auto* secondElements =
        NewControl<QLabel>(secondBox, "SecondMaxElementsLabel", QStringLiteral("Elements: "));
    secondGrid->addWidget(new QLabel(QStringLiteral("used by routines marked *"), secondBox), 0, 0, 1, 2);
    secondGrid->addWidget(new QLabel(QStringLiteral("Rows"), secondBox), 1, 0);
    secondGrid->addWidget(secondRows, 1, 1);
    secondGrid->addWidget(new QLabel(QStringLiteral("Columns"), secondBox), 2, 0);
    secondGrid->addWidget(secondCols, 2, 1);
    secondGrid->addWidget(secondElements, 3, 0, 1, 2);
    sizes->addWidget(mainBox);
    sizes->addWidget(secondBox);
    layout->addLayout(sizes);
    auto* sameRows =
        NewControl<QCheckBox>(body, "MatricesRowsSameCheckBox", QStringLiteral("Both same number of rows"));
    layout->addWidget(sameRows);

    auto* memoryBox = new QGroupBox(QStringLiteral("Available Memory"), body);
    auto* memoryLayout = new QGridLayout(memoryBox);
    memoryLayout->addWidget(
        NewControl<QLabel>(memoryBox, "AvailableMemoryLabel", megabytes(inputs_.availableMb)), 0, 0, 1, 2);
    memoryLayout->addWidget(NewControl<QLabel>(memoryBox, "MRPPLabel1", QStringLiteral("MRPP and MRBP")), 1,
                            0);
    memoryLayout->addWidget(NewControl<QLabel>(memoryBox, "MRPPLabel2",
                                               QStringLiteral("maximum rows: ") + QStringLiteral("16383")),
                            1, 1);
    memoryLayout->addWidget(
        NewControl<QLabel>(memoryBox, "MaxElementsLabel1", QStringLiteral("Maximum elements")), 2, 0);
    memoryLayout->addWidget(
        NewControl<QLabel>(memoryBox, "MaxElementsLabel2",
                           QStringLiteral("rows x columns: ") + QLocale().toString(536848900)),
        2, 1);
    layout->addWidget(memoryBox);

    auto* table = new QGridLayout;
    table->addWidget(new QLabel(QStringLiteral("<b>Operation</b>"), body), 0, 0);
    table->addWidget(new QLabel(QStringLiteral("<b>Memory Required</b>"), body), 0, 1);
    table->addWidget(new QLabel(QStringLiteral("<b>Will It Run</b>"), body), 0, 2);
    // Called here only for the operation names and the number of rows; the sizes are not yet
    // filled in and the figures are ignored. Evaluate overwrites the empty memory and run labels
    // later.
    const std::vector<app::MemoryRow> names = app::EstimateMemory(inputs_);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The labels of one column share one object name. Evaluate collects them with findChildren
        // and matches them to the estimate by position, so they must be created in the order of
        // the rows.
        auto* op = NewControl<QLabel>(body, "OperationLabels", QString::fromStdString(names[i].operation));
        auto* mem = NewControl<QLabel>(body, "MemoryLabels");
        auto* run = NewControl<QLabel>(body, "RunLabels");
        table->addWidget(op, static_cast<int>(i) + 1, 0);
        table->addWidget(mem, static_cast<int>(i) + 1, 1);
        table->addWidget(run, static_cast<int>(i) + 1, 2);
    }
    layout->addLayout(table);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setDefault(true);
    help->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    help::connectHelp(*this, help, help::MemoryRequirements);

    // A slot without an open window counts as "0", whatever sizes its record still holds.
    const auto declared = [&slotTable](int slot, bool rows) {
        const app::TChildParams& r = slotTable.record(slot);
        return r.window ? QString::number(rows ? r.dataRows : r.dataColumns) : QStringLiteral("0");
    };
    mainRows->setText(declared(app::MainSlot, true));
    mainCols->setText(declared(app::MainSlot, false));
    secondRows->setText(declared(app::SecondSlot, true));
    secondCols->setText(declared(app::SecondSlot, false));
    // Compares the texts, so two closed matrices ("0" and "0") also tick the box. This runs before
    // the toggled signal is connected and so starts no evaluation.
    sameRows->setChecked(mainRows->text() == secondRows->text());

    // With the same number of rows, editing either count edits both.
    const auto rowsEdited = [this, sameRows](QLineEdit* from, QLineEdit* other) {
        if (sameRows->isChecked())
            other->setText(from->text());
        Evaluate();
    };
    // textEdited reports typing only, not setText. That is why copying one row count into the
    // other edit does not call rowsEdited again from the other side.
    connect(mainRows, &QLineEdit::textEdited, this, [=] { rowsEdited(mainRows, secondRows); });
    connect(secondRows, &QLineEdit::textEdited, this, [=] { rowsEdited(secondRows, mainRows); });
    connect(mainCols, &QLineEdit::textEdited, this, [this] { Evaluate(); });
    connect(secondCols, &QLineEdit::textEdited, this, [this] { Evaluate(); });
    connect(sameRows, &QCheckBox::toggled, this, [this, mainRows, secondRows](bool on) {
        // Ticking the box makes the main matrix's row count win; clearing it leaves both counts as
        // they are.
        if (on)
            secondRows->setText(mainRows->text());
        Evaluate();
    });
    // The first pass fills the memory and run labels and sets the colours. It has to come after
    // all controls exist, because Evaluate looks each of them up by name.
    Evaluate();
}

bool TMemoryRequirementsForm::Evaluate() {
    // A call that arrives while a pass is running returns at once. The flag has to be cleared on
    // both ways out below; left set, it would turn every later call into a no-op.
    if (updating_)
        return true;
    updating_ = true;
    QLineEdit* edits[4] = {
        ControlOf<QLineEdit>(*this, "MainRowsEdit"), ControlOf<QLineEdit>(*this, "MainColsEdit"),
        ControlOf<QLineEdit>(*this, "SecondRowsEdit"), ControlOf<QLineEdit>(*this, "SecondColsEdit")};
    // The numbers are collected here first and copied to inputs_ only after all four have passed,
    // so a bad edit leaves the previous inputs and the previous table in place.
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // An edit that was cleared is turned into "0" before the check, so emptying a field counts
        // as size 0 and not as an error.
        if (edits[i]->text().isEmpty())
            edits[i]->setText(QStringLiteral("0"));
        if (!app::CheckIntegerEdit(edits[i]->text(), 0, 2000000, false)) {
            edits[i]->setFocus();
            updating_ = false;
            return false;
        }
        values[i] = edits[i]->text().toDouble();
    }
    // The order follows edits[]: n and p are the rows and columns of the main matrix, m and q
    // those of the second.
    inputs_.n = values[0];
    inputs_.p = values[1];
    inputs_.m = values[2];
    inputs_.q = values[3];
    const app::OptionValues& ov = options_;
    // Each count comes from its own pair of option fields and is read anew on every pass through
    // the options_ reference.
    inputs_.nmsRuns = runsIf(ov.NmsOptions.NmsRandomizationTest, ov.NmsOptions.NmsRandomizationRuns);
    inputs_.pcaRuns = runsIf(ov.PcaOptions.PCARandomizationTest, ov.PcaOptions.PcaRandomizationRuns);
    inputs_.pcoaRuns = runsIf(ov.PCoAOptions.PCoARandomizationTest, ov.PCoAOptions.PCoARandomizationRuns);
    inputs_.rdaRuns = runsIf(ov.RdaOptions.RdaRandomizationTest, ov.RdaOptions.RdaRandomizationRuns);
    inputs_.ccaRuns = runsIf(ov.CcaOptions.CcaRandomizationTest, ov.CcaOptions.CcaRandomizationRuns);
    inputs_.permanovaRuns = runsIf(ov.PerMANOVAOptions.PerMANOVARandomizationTest,
                                   ov.PerMANOVAOptions.PerMANOVARandomizationRuns);
    // The curve steps have no test switch. Passing 2 satisfies the condition in runsIf so that
    // only its parsing is used, and an empty text becomes 0.
    inputs_.curveSteps = runsIf(2, ov.DistributionsOptions.CurveSteps).value_or(0.0);

    // The products are computed in double: the largest sizes allowed give 2000000 x 2000000 =
    // 4000000000000, which would overflow a 32-bit integer but is exact here.
    const double mainElements = inputs_.n * inputs_.p;
    const double secondElements = inputs_.m * inputs_.q;
    const auto label = [this](const char* name) { return ControlOf<QLabel>(*this, name); };
    const auto elements = [&](const char* name, double count) {
        // Format 'f' with no decimals prints large counts in full instead of with an exponent. A
        // count equal to the limit stays black; red starts above it.
        label(name)->setText(QStringLiteral("Elements: ") + QString::number(count, 'f', 0));
        colour(label(name), count > app::MaxMatrixElements ? "red" : "black");
    };
    elements("MainMaxElementsLabel", mainElements);
    elements("SecondMaxElementsLabel", secondElements);
    // Either matrix alone is enough to turn the limit's two labels red.
    const bool tooMany = mainElements > app::MaxMatrixElements || secondElements > app::MaxMatrixElements;
    colour(label("MaxElementsLabel1"), tooMany ? "red" : "black");
    colour(label("MaxElementsLabel2"), tooMany ? "red" : "black");
    // Only the rows of the main matrix count against this limit.
    const bool mrppTooMany = inputs_.n > app::MaxMrppRows;
    colour(label("MRPPLabel1"), mrppTooMany ? "red" : "black");
    colour(label("MRPPLabel2"), mrppTooMany ? "red" : "black");

    // One memory label and one run label per operation, in table order.
    const QList<QLabel*> memory = findChildren<QLabel*>(QStringLiteral("MemoryLabels"));
    const QList<QLabel*> run = findChildren<QLabel*>(QStringLiteral("RunLabels"));
    const std::vector<app::MemoryRow> rows = app::EstimateMemory(inputs_);
    // Bounded by the labels as well as the rows, because the labels were made from an earlier
    // estimate and an index past them would be invalid.
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(memory.size()); ++i) {
        const auto k = static_cast<qsizetype>(i);
        memory[k]->setText(megabytes(rows[i].megabytes));
        switch (rows[i].verdict) {
        case app::RunVerdict::No:
            run[k]->setText(QStringLiteral("No"));
            colour(run[k], "red");
            break;
        case app::RunVerdict::Yes:
            run[k]->setText(QStringLiteral("Yes"));
            colour(run[k], "green");
            break;
        case app::RunVerdict::Maybe:
            run[k]->setText(QStringLiteral("Maybe"));
            colour(run[k], "blue");
            break;
        }
    }
    updating_ = false;
    return true;
}
