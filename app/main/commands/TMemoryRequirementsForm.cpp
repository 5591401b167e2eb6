#include "options/core/OptionValues.h"

#include "main/commands/TMemoryRequirementsForm.h"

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
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <charconv>
#include <cmath>

namespace app = tavrel::app;

namespace {

QString megabytes(double mb) {
    const QLocale locale;
    const char thousands =
        locale.groupSeparator().size() == 1 && locale.groupSeparator().at(0).unicode() < 128
            ? static_cast<char>(locale.groupSeparator().at(0).unicode())
            : ',';
    return QString::fromStdString(app::MegabytesText(mb, thousands, app::LocaleDecimalSeparator()));
}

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

void colour(QLabel* label, const char* name) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(name)));
}

} // namespace

TMemoryRequirementsForm::TMemoryRequirementsForm(const QString& programFolder, app::SlotTable& slotTable,
                                                 const app::OptionValues& options, QWidget* parent)
    : QDialog(parent), options_(options) {
    setWindowTitle(QStringLiteral("Memory Requirements"));
    for (std::size_t k = 0; k < app::MemoryModules.size(); ++k) {
        const QFileInfo file(programFolder + QLatin1String(app::MemoryModules[k]) + QStringLiteral(".so"));
        inputs_.moduleSizes[k] = file.isFile() ? static_cast<double>(file.size()) : 0.0;
    }
    inputs_.availableMb = std::floor(static_cast<double>(app::GetAvailPhysMemory()) / 1048576.0);

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    const auto edit = [&](QWidget* owner) {
        auto* e = new QLineEdit(owner);
        e->setValidator(digits);
        return e;
    };
    auto* sizes = new QHBoxLayout;
    auto* mainBox = new QGroupBox(QStringLiteral("Main Matrix"), body);
    auto* mainGrid = new QGridLayout(mainBox);
    MainRowsEdit = edit(mainBox);
    MainColsEdit = edit(mainBox);
    MainMaxElementsLabel = new QLabel(QStringLiteral("Elements: "), mainBox);
    mainGrid->addWidget(new QLabel(QStringLiteral("Rows"), mainBox), 0, 0);
    mainGrid->addWidget(MainRowsEdit, 0, 1);
    mainGrid->addWidget(new QLabel(QStringLiteral("Columns"), mainBox), 1, 0);
    mainGrid->addWidget(MainColsEdit, 1, 1);
    mainGrid->addWidget(MainMaxElementsLabel, 2, 0, 1, 2);
    auto* secondBox = new QGroupBox(QStringLiteral("Second Matrix"), body);
    auto* secondGrid = new QGridLayout(secondBox);
    SecondRowsEdit = edit(secondBox);
    SecondColsEdit = edit(secondBox);
    SecondMaxElementsLabel = new QLabel(QStringLiteral("Elements: "), secondBox);
    secondGrid->addWidget(new QLabel(QStringLiteral("used by routines marked *"), secondBox), 0, 0, 1, 2);
    secondGrid->addWidget(new QLabel(QStringLiteral("Rows"), secondBox), 1, 0);
    secondGrid->addWidget(SecondRowsEdit, 1, 1);
    secondGrid->addWidget(new QLabel(QStringLiteral("Columns"), secondBox), 2, 0);
    secondGrid->addWidget(SecondColsEdit, 2, 1);
    secondGrid->addWidget(SecondMaxElementsLabel, 3, 0, 1, 2);
    sizes->addWidget(mainBox);
    sizes->addWidget(secondBox);
    layout->addLayout(sizes);
    MatricesRowsSameCheckBox = new QCheckBox(QStringLiteral("Both same number of rows"), body);
    layout->addWidget(MatricesRowsSameCheckBox);

    auto* memoryBox = new QGroupBox(QStringLiteral("Available Memory"), body);
    auto* memoryLayout = new QGridLayout(memoryBox);
    AvailableMemoryLabel = new QLabel(megabytes(inputs_.availableMb), memoryBox);
    MRPPLabel1 = new QLabel(QStringLiteral("MRPP and MRBP"), memoryBox);
    MRPPLabel2 = new QLabel(QStringLiteral("maximum rows: ") + QStringLiteral("16383"), memoryBox);
    MaxElementsLabel1 = new QLabel(QStringLiteral("Maximum elements"), memoryBox);
    MaxElementsLabel2 =
        new QLabel(QStringLiteral("rows x columns: ") + QLocale().toString(536848900), memoryBox);
    memoryLayout->addWidget(AvailableMemoryLabel, 0, 0, 1, 2);
    memoryLayout->addWidget(MRPPLabel1, 1, 0);
    memoryLayout->addWidget(MRPPLabel2, 1, 1);
    memoryLayout->addWidget(MaxElementsLabel1, 2, 0);
    memoryLayout->addWidget(MaxElementsLabel2, 2, 1);
    layout->addWidget(memoryBox);

    auto* table = new QGridLayout;
    table->addWidget(new QLabel(QStringLiteral("<b>Operation</b>"), body), 0, 0);
    table->addWidget(new QLabel(QStringLiteral("<b>Memory Required</b>"), body), 0, 1);
    table->addWidget(new QLabel(QStringLiteral("<b>Will It Run</b>"), body), 0, 2);
    const std::vector<app::MemoryRow> names = app::EstimateMemory(inputs_);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* op = new QLabel(QString::fromStdString(names[i].operation), body);
        auto* mem = new QLabel(body);
        auto* run = new QLabel(body);
        table->addWidget(op, static_cast<int>(i) + 1, 0);
        table->addWidget(mem, static_cast<int>(i) + 1, 1);
        table->addWidget(run, static_cast<int>(i) + 1, 2);
        OperationLabels.push_back(op);
        MemoryLabels.push_back(mem);
        RunLabels.push_back(run);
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

    const auto declared = [&slotTable](int slot, bool rows) {
        const app::TChildParams& r = slotTable.record(slot);
        return r.window ? QString::number(rows ? r.dataRows : r.dataColumns) : QStringLiteral("0");
    };
    MainRowsEdit->setText(declared(app::MainSlot, true));
    MainColsEdit->setText(declared(app::MainSlot, false));
    SecondRowsEdit->setText(declared(app::SecondSlot, true));
    SecondColsEdit->setText(declared(app::SecondSlot, false));
    MatricesRowsSameCheckBox->setChecked(MainRowsEdit->text() == SecondRowsEdit->text());

    connect(MainRowsEdit, &QLineEdit::textEdited, this, [this] { rowsEdited(MainRowsEdit); });
    connect(SecondRowsEdit, &QLineEdit::textEdited, this, [this] { rowsEdited(SecondRowsEdit); });
    connect(MainColsEdit, &QLineEdit::textEdited, this, [this] { Evaluate(); });
    connect(SecondColsEdit, &QLineEdit::textEdited, this, [this] { Evaluate(); });
    connect(MatricesRowsSameCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            SecondRowsEdit->setText(MainRowsEdit->text());
        Evaluate();
    });
    Evaluate();
}

void TMemoryRequirementsForm::rowsEdited(QLineEdit* from) {
    if (MatricesRowsSameCheckBox->isChecked())
        (from == MainRowsEdit ? SecondRowsEdit : MainRowsEdit)->setText(from->text());
    Evaluate();
}

bool TMemoryRequirementsForm::Evaluate() {
    if (updating_)
        return true;
    updating_ = true;
    QLineEdit* edits[4] = {MainRowsEdit, MainColsEdit, SecondRowsEdit, SecondColsEdit};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (edits[i]->text().isEmpty())
            edits[i]->setText(QStringLiteral("0"));
        if (!app::CheckIntegerEdit(edits[i]->text(), 0, 2000000, false)) {
            edits[i]->setFocus();
            updating_ = false;
            return false;
        }
        values[i] = edits[i]->text().toDouble();
    }
    inputs_.n = values[0];
    inputs_.p = values[1];
    inputs_.m = values[2];
    inputs_.q = values[3];
    const app::OptionValues& ov = options_;
    inputs_.nmsRuns = runsIf(ov.NmsOptions.NmsRandomizationTest, ov.NmsOptions.NmsRandomizationRuns);
    inputs_.pcaRuns = runsIf(ov.PcaOptions.PCARandomizationTest, ov.PcaOptions.PcaRandomizationRuns);
    inputs_.pcoaRuns = runsIf(ov.PCoAOptions.PCoARandomizationTest, ov.PCoAOptions.PCoARandomizationRuns);
    inputs_.rdaRuns = runsIf(ov.RdaOptions.RdaRandomizationTest, ov.RdaOptions.RdaRandomizationRuns);
    inputs_.ccaRuns = runsIf(ov.CcaOptions.CcaRandomizationTest, ov.CcaOptions.CcaRandomizationRuns);
    inputs_.permanovaRuns = runsIf(ov.PerMANOVAOptions.PerMANOVARandomizationTest,
                                   ov.PerMANOVAOptions.PerMANOVARandomizationRuns);
    inputs_.curveSteps = runsIf(2, ov.DistributionsOptions.CurveSteps).value_or(0.0);

    const double mainElements = inputs_.n * inputs_.p;
    const double secondElements = inputs_.m * inputs_.q;
    MainMaxElementsLabel->setText(QStringLiteral("Elements: ") + QString::number(mainElements, 'f', 0));
    SecondMaxElementsLabel->setText(QStringLiteral("Elements: ") + QString::number(secondElements, 'f', 0));
    colour(MainMaxElementsLabel, mainElements > app::MaxMatrixElements ? "red" : "black");
    colour(SecondMaxElementsLabel, secondElements > app::MaxMatrixElements ? "red" : "black");
    const bool tooMany = mainElements > app::MaxMatrixElements || secondElements > app::MaxMatrixElements;
    colour(MaxElementsLabel1, tooMany ? "red" : "black");
    colour(MaxElementsLabel2, tooMany ? "red" : "black");
    const bool mrppTooMany = inputs_.n > app::MaxMrppRows;
    colour(MRPPLabel1, mrppTooMany ? "red" : "black");
    colour(MRPPLabel2, mrppTooMany ? "red" : "black");

    const std::vector<app::MemoryRow> rows = app::EstimateMemory(inputs_);
    for (std::size_t i = 0; i < rows.size() && i < MemoryLabels.size(); ++i) {
        MemoryLabels[i]->setText(megabytes(rows[i].megabytes));
        switch (rows[i].verdict) {
        case app::RunVerdict::No:
            RunLabels[i]->setText(QStringLiteral("No"));
            colour(RunLabels[i], "red");
            break;
        case app::RunVerdict::Yes:
            RunLabels[i]->setText(QStringLiteral("Yes"));
            colour(RunLabels[i], "green");
            break;
        case app::RunVerdict::Maybe:
            RunLabels[i]->setText(QStringLiteral("Maybe"));
            colour(RunLabels[i], "blue");
            break;
        }
    }
    updating_ = false;
    return true;
}
