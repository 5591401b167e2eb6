/*
 * Lets the user pick one overlay variable and the fitting choices, fits a contour surface and
 * shows its statistics. The controls are bound to the graph options through fields_, while the
 * running fit lives in the shared ContourCommands object as Work, Fit and the grid. ContourChange
 * checks the entries, drops the old grid, calls GetContourValues for the fit and grid, then
 * ControlClick to rebuild the title and button states. Typing in an entry invalidates the grid and
 * leaves the refit to an update button or to done. The graph's stored options change when the
 * dialog is accepted, and the final title is handed over there.
 */
#include "graphs/ordination/TContourOverlayForm.h"
#include "base/FileChecks.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/core/PlotPrimitives.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/ContourCommands.h"
#include "graphs/ordination/GraphResultHost.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OverlayDialogParts.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "base/EntryEdits.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/ProgramVersion.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

namespace app = tavrel::app;

namespace {

// A decimal comma works like a point, so "0,5" reads as 0.5. Text that is no number gives 0, which
// is why ContourChange checks its entries before reading them.
float readOverlayReal(const QString& text) {
    return QString(text.trimmed()).replace(',', '.').toFloat();
}

QString fmt(float v, int decimals) {
    return contourMissing(v) ? QStringLiteral("n/a") : QString::number(v, 'f', decimals);
}

// "#.000": three decimals, no digit before the point for |v| < 1.
QString threeDecimals(float v) {
    if (contourMissing(v))
        return QStringLiteral("n/a");
    QString s = QString::number(v, 'f', 3);
    // The test works on the rounded text, not on the value: 0.4567 becomes "0.457" and then
    // ".457", -0.25 becomes "-.250", while 0.9996 rounds to "1.000" and keeps its digit.
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return s;
}

} // namespace

// Signals are connected after the list is filled and the options are loaded, so setting up the
// controls starts no fit. The first fit waits for showEvent.
TContourOverlayForm::TContourOverlayForm(GraphState& state, ContourCommands& contours, QWidget* parent)
    : QDialog(parent), state_(state), c_(contours) {
    setWindowTitle(QStringLiteral("Contour Overlay Q Variable"));
    auto* top = new QHBoxLayout;
    variables_ = AddOverlayVariableList(*this, *top, QStringLiteral("Select ONE"),
                                        QStringLiteral("overlay variable"), "QVarsListBox");

    auto* right = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Title"), this));
    title_ = NewControl<QLineEdit>(this, "TitleContourEdit");
    titleRow->addWidget(title_);
    right->addLayout(titleRow);
    // The names must follow the order of the readout indices, because the labels are later reached
    // through those indices.
    const char* readoutNames[ReadoutCount] = {"VariableMinLabel", "VariableMaxLabel", "ContourMinLabel",
                                              "ContourMaxLabel",  "R2Label",          "xR2Label"};
    for (int k = 0; k < ReadoutCount; ++k) {
        readouts_[k] = NewControl<QLabel>(this, readoutNames[k]);
        right->addWidget(readouts_[k]);
    }
    right->addWidget(new QLabel(QStringLiteral("Fit xR² In Relation To Flexibility "), this));
    table_ = NewControl<QPlainTextEdit>(this, "TableMemo");
    table_->setReadOnly(true);
    table_->setFont(QFont(QStringLiteral("Courier New"), 9));
    right->addWidget(table_);
    auto* tableButtons = new QHBoxLayout;
    append_ = NewControl<QPushButton>(this, "AppendButton", QStringLiteral("Add To Results"));
    calculateAll_ = NewControl<QPushButton>(this, "CalcAllxR2Btn", QStringLiteral("Calculate All xR²"));
    tableButtons->addWidget(append_);
    tableButtons->addWidget(calculateAll_);
    right->addLayout(tableButtons);
    auto* calculate = NewControl<QCheckBox>(this, "CalcR2CheckBox",
                                            QStringLiteral("Calculate R² and cross-validated R² (xR²)"));
    auto* includeR2 = NewControl<QCheckBox>(this, "IncludeR2CheckBox", QStringLiteral("Include R² in title"));
    auto* includeXR2 =
        NewControl<QCheckBox>(this, "IncludeXR2CheckBox", QStringLiteral("Include xR² in title"));
    right->addWidget(calculate);
    right->addWidget(includeR2);
    right->addWidget(includeXR2);

    fit_ = MakeOverlayFitControls(this, 3, true);
    right->addWidget(fit_.flexibility);
    right->addWidget(fit_.fitting);
    top->addLayout(right);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    const OverlayButtonRow bottom = MakeOverlayButtonRow(*this, helpTopic_);
    all->addLayout(bottom.layout);

    BindOverlayFit(fields_, fit_, &TGraphOptions::ContourFlexibility, &TGraphOptions::ContourFlexibilityType,
                   &TGraphOptions::ContourStdDev);
    fields_.flag(calculate, &TGraphOptions::CalcContourR2);
    fields_.flag(includeR2, &TGraphOptions::ContourIncludeR2);
    fields_.flag(includeXR2, &TGraphOptions::ContourIncludeXR2);

    mainCount_ = FillOverlayVariables(c_.Parts().table, *variables_);
    const int remembered = c_.Work.listIndex;
    // A remembered row that no longer exists falls back to the first. If the list is empty there
    // is no current item, a case chosenEntry and done both handle.
    variables_->setCurrentRow(remembered >= 0 && remembered < variables_->count() ? remembered : 0);
    fields_.load(state_.graphOptions);
    ShowAutomaticMinimumN(fit_, pointCount());

    connect(variables_, &QListWidget::itemClicked, this, [this] { ContourChange(); });
    connect(fit_.flexibilityType, &RadioGroup::indexChanged, this, [this] { ContourChange(); });
    connect(fit_.sparseDataType, &RadioGroup::indexChanged, this, [this] { ContourChange(); });
    for (QPushButton* b : {fit_.flexibilityUpdate, fit_.minToPlotUpdate, fit_.stdDevUpdate})
        connect(b, &QPushButton::clicked, this, [this] { ContourChange(); });
    // Makes a handler for one entry that lights its update button and marks the fit as out of
    // date. Since the grid is dropped at once, accepting the dialog without pressing the button
    // still leads to a refit in done.
    auto edited = [this](QPushButton* update) {
        return [this, update] {
            if (!isVisible())
                return;
            update->setEnabled(true);
            c_.InvalidateGrid();
            fitted_ = false;
        };
    };
    connect(fit_.flexibilityEdit, &QLineEdit::textEdited, this, edited(fit_.flexibilityUpdate));
    connect(fit_.minToPlotEdit, &QLineEdit::textEdited, this, edited(fit_.minToPlotUpdate));
    connect(fit_.stdDevEdit, &QLineEdit::textEdited, this, edited(fit_.stdDevUpdate));
    // The title may name the fit only while it is calculated.
    auto offerTitleParts = [calculate, includeR2, includeXR2] {
        includeR2->setEnabled(calculate->isChecked());
        includeXR2->setEnabled(calculate->isChecked());
    };
    connect(calculate, &QCheckBox::toggled, this, offerTitleParts);
    connect(calculate, &QCheckBox::clicked, this, [this, calculate] {
        // A visible variable minimum means the last grid was calculated, so ticking the box can
        // fit again at once. Otherwise, and when the box is cleared, the table and both R²
        // readouts are removed.
        if (readouts_[VariableMinimum]->isVisible() && calculate->isChecked()) {
            GetContourValues();
        } else {
            table_->clear();
            readouts_[R2]->hide();
            readouts_[XR2]->hide();
        }
        ControlClick();
    });
    connect(append_, &QPushButton::clicked, this, [this] { AppendButtonClick(); });
    connect(calculateAll_, &QPushButton::clicked, this, [this] { GetAllxR2Values(); });
    connect(bottom.defaults, &QPushButton::clicked, this, [this] {
        // The factory fitting choices, then a new fit.
        {
            // Loading the defaults can move both radio groups, and each change would run
            // ContourChange. Blocking their signals leaves the one fit that follows this block.
            const QSignalBlocker a(fit_.flexibilityType), b(fit_.sparseDataType);
            fields_.load(TGraphOptions());
        }
        ContourChange();
    });
    connect(bottom.preferences, &QPushButton::clicked, this, [this] { PreferencesButtonClick(); });
    connect(includeR2, &QCheckBox::clicked, this, [this] { ControlClick(); });
    connect(includeXR2, &QCheckBox::clicked, this, [this] { ControlClick(); });
    offerTitleParts();
    ControlClick();
}

// Works on a copy, so the current control values can be read at any time without changing the
// graph's stored options.
TGraphOptions TContourOverlayForm::optionsChosen() const {
    TGraphOptions o = state_.graphOptions;
    fields_.store(o);
    return o;
}

void TContourOverlayForm::hideReadouts() {
    for (QLabel* l : readouts_)
        l->hide();
}

float TContourOverlayForm::pointCount() const {
    return static_cast<float>(c_.PointCount());
}

// False when nothing is current or when the current row stands for no variable. Callers may use
// `slot` and `column` after true.
bool TContourOverlayForm::chosenEntry(int& slot, int& column) const {
    const QListWidgetItem* item = variables_->currentItem();
    return item && OverlayVariableOf(*item, slot, column);
}

void TContourOverlayForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The flag limits the automatic fit to the first showing; hiding and showing the dialog again
    // keeps the results it has.
    if (!activated_) {
        activated_ = true;
        ContourChange();
    }
}

// A refused entry returns before the readouts are hidden and the grid is dropped, so these
// survive, although the table has already been cleared.
void TContourOverlayForm::ContourChange() {
    table_->clear();
    calculateAll_->setEnabled(fit_.flexibilityType->index() == 0);
    const float n = pointCount();
    if (!CheckRealEntry(fit_.stdDevEdit, 0, 3))
        return;
    c_.Work.stdDevFactor = readOverlayReal(fit_.stdDevEdit->text());
    if (fit_.sparseDataType->index() == 1) {
        // Index 1 is the manual minimum, which may go up to half the number of points: with 100
        // points, from 0 to 50.
        if (!CheckRealEntry(fit_.minToPlotEdit, 0, n / 2))
            return;
        c_.Work.minimumN = readOverlayReal(fit_.minToPlotEdit->text());
    } else {
        // The automatic minimum grows with the square root of the number of points: 100 points
        // give 0.5 * 10 = 5.
        c_.Work.minimumN = 0.5f * std::sqrt(n);
    }
    if (!CheckFlexibilityEntry(*fit_.flexibilityType, fit_.flexibilityEdit))
        return;
    hideReadouts();
    // The old fit must be marked invalid before the new one starts, so that an early return in
    // GetContourValues cannot leave stale numbers for the title. ControlClick comes afterwards
    // because it reads fitted_ and the new R² texts.
    c_.InvalidateGrid();
    fitted_ = false;
    GetContourValues();
    ControlClick();
    // Tells AppendButtonClick that the table comes from a single variable's fit, which decides the
    // banner of the saved report.
    updated_ = true;
}

// Reads c_.Fit as well as xr2Text_ and r2Text_, so callers must set both texts from the same fit
// first.
void TContourOverlayForm::appendTable(const QString& name) {
    const ContourFit& f = c_.Fit;
    auto padL = [](const QString& s, int w) { return s.rightJustified(w); };
    QStringList lines;
    lines << name << QString();
    // The widths here must match those of the rows below: 11 for the flexibility, which is the
    // length of its heading, then 9, 9, 10 and 10.
    lines << QStringLiteral("Flexibility") + padL(QStringLiteral("xR²"), 9) + padL(QStringLiteral("R²"), 9) +
                 padL(QStringLiteral("%Missing"), 10) + padL(QStringLiteral("AveNsize"), 10);
    for (const FlexibilityRow& r : f.table)
        lines << padL(QString::number(r.flexibility, 'f', 1), 11) + padL(fmt(r.xr2, 2), 9) +
                     padL(fmt(r.r2, 2), 9) + padL(QString::number(r.percentMissing, 'f', 1), 10) +
                     padL(fmt(r.meanNeighbourhood, 1), 10);
    lines << QString();
    lines << QStringLiteral("Minimum N To Plot = ") + QString::number(c_.Work.minimumN, 'f', 2);
    lines << QStringLiteral("Optimum Flexibility = ") + QString::number(f.optimumFlexibility, 'f', 1);
    lines << QStringLiteral("xR² = ") + xr2Text_;
    lines << QStringLiteral("R²  = ") + r2Text_;
    lines << QStringLiteral("Average neighborhood size = ") + fmt(f.meanNeighbourhood, 2);
    lines << QStringLiteral("Average neighborhood size from cross-validation = ") +
                 fmt(f.meanCvNeighbourhood, 2);
    table_->appendPlainText(lines.join(QLatin1Char('\n')));
}

void TContourOverlayForm::GetContourValues() {
    table_->clear();
    const bool optimize = fit_.flexibilityType->index() == 0;
    const QString flexText = fit_.flexibilityEdit->text().trimmed();
    const bool calculate = optionsChosen().CalcContourR2;
    int slot = 0, column = 0;
    // A fixed flexibility needs an entry, while the automatic choice does not. This return comes
    // before Work is changed, so the previous variable stays recorded there.
    if ((!optimize && flexText.isEmpty()) || !chosenEntry(slot, column))
        return;
    const QString name = variables_->currentItem()->text().trimmed();
    c_.Work.title = name;
    c_.Work.slot = slot;
    c_.Work.column = column;
    c_.Work.listIndex = variables_->currentRow();
    // Starting from zero lets the check further down notice a fit that found no flexibility.
    c_.Work.flexibility = 0;
    c_.Work.message.clear();
    QStringList messages;
    // The automatic choice needs the fit even with the R² box cleared, since the fit supplies the
    // flexibility for the grid. A fixed flexibility goes straight to the grid unless R² is wanted.
    if (calculate || optimize) {
        c_.FitSurface(optimize, readOverlayReal(flexText), true);
        if (!c_.Work.message.empty())
            messages << platform::fromFileText(c_.Work.message);
    }
    if (!optimize)
        c_.Work.flexibility = readOverlayReal(flexText);
    fit_.flexibilityLabel->setText(
        QStringLiteral("Flexibility =  ") +
        (optimize ? QString::fromStdString(formatOneDecimal(c_.Work.flexibility)) : QString()));
    fit_.flexibilityLabel->setEnabled(optimize);
    if (calculate) {
        xr2Text_ = threeDecimals(c_.Fit.xr2);
        r2Text_ = threeDecimals(c_.Fit.r2);
        readouts_[XR2]->setText(QStringLiteral("xR² = ") + xr2Text_);
        readouts_[R2]->setText(QStringLiteral("R² =   ") + r2Text_);
        readouts_[XR2]->show();
        readouts_[R2]->show();
        fitted_ = true;
        if (optimize && !c_.Fit.table.empty())
            appendTable(name);
    }
    // Written as a negated comparison so that a value that is not a number is caught together with
    // zero and negative ones. No grid is attempted then.
    if (!(c_.Work.flexibility > 0)) {
        messages << QStringLiteral("Flexibility is zero.");
    } else if (c_.CalcGrid()) {
        const ContourGrid& g = c_.Grid();
        const int digits = state_.graphOptions.ContourDigits;
        // The texts stand in the order of the first four readout indices, which the loop uses for
        // both arrays. The variable's range has up to 7 significant digits, the contour range the
        // decimals set in the options.
        const QString texts[] = {
            name + QStringLiteral(" Minimum  = ") + QString::number(g.variableMinimum, 'g', 7),
            name + QStringLiteral(" Maximum = ") + QString::number(g.variableMaximum, 'g', 7),
            QStringLiteral("Contour Minimum  = ") + QString::number(g.minimum, 'f', digits),
            QStringLiteral("Contour Maximum = ") + QString::number(g.maximum, 'f', digits)};
        for (int k = VariableMinimum; k <= ContourMaximum; ++k) {
            readouts_[k]->setText(texts[k]);
            readouts_[k]->show();
        }
    } else {
        messages << platform::fromFileText(c_.Work.message)
                 << QStringLiteral("Can not graph contour overlay");
    }
    // Work.message can be empty when the grid fails, and without this step the box would show a
    // blank paragraph.
    messages.removeAll(QString());
    if (!messages.isEmpty())
        platform::ui().messageBox(platform::MsgKind::Error, messages.join(QStringLiteral("\r\r")));
}

// Rebuilds the title from the variable and the fit, replacing whatever the user typed there. With
// both parts ticked a title reads like "Contours: pH, xR² = .457, R² = .512"; without a current
// fit the numbers are left out.
void TContourOverlayForm::ControlClick() {
    const TGraphOptions o = optionsChosen();
    EnableOverlayFitEntries(fit_);
    int slot = 0, column = 0;
    if (!chosenEntry(slot, column)) {
        title_->clear();
    } else {
        QString title = QStringLiteral("Contours: ") + variables_->currentItem()->text().trimmed();
        if (o.CalcContourR2 && fitted_) {
            if (o.ContourIncludeXR2)
                title += QStringLiteral(", xR² = ") + xr2Text_;
            if (o.ContourIncludeR2)
                title += QStringLiteral(", R² = ") + r2Text_;
        }
        title_->setText(title);
    }
    append_->setEnabled(!table_->toPlainText().isEmpty());
    // These buttons stand for typed changes not yet used, so they go dark here and light up again
    // on the next edit.
    for (QPushButton* update : {fit_.flexibilityUpdate, fit_.minToPlotUpdate, fit_.stdDevUpdate})
        update->setEnabled(false);
}

void TContourOverlayForm::PreferencesButtonClick() {
    constexpr int kContourPage = 3;
    c_.OpenPreferences(kContourPage);
    // Options that the fit or its readouts use may have changed in the preferences, so everything
    // is calculated again without comparing old and new values.
    ContourChange();
}

// Fits the variables in turn with automatic flexibility and lists their tables one below the
// other. No grid is made, so the grid stays invalid, and accepting the dialog afterwards fits the
// selected variable again.
void TContourOverlayForm::GetAllxR2Values() {
    table_->clear();
    append_->setEnabled(false);
    if (fit_.flexibilityType->index() != 0)
        return;
    hideReadouts();
    c_.InvalidateGrid();
    fitted_ = false;
    const GraphResultHost& host = c_.ResultHost();
    const int entries = variables_->count();
    // The gauge is used for more than one entry and when the host agrees to load it. Without it
    // the fits still run, but the user has no way to abort them here.
    const bool gauge = entries > 1 && host.LoadGauge && host.LoadGauge();
    if (gauge && host.GaugeText)
        host.GaugeText(QStringLiteral("Calculating all variables xR²"));
    bool first = true;
    QString failure;
    for (int k = 0; k < entries && failure.isEmpty(); ++k) {
        const QListWidgetItem* item = variables_->item(k);
        int slot = 0, column = 0;
        if (!OverlayVariableOf(*item, slot, column))
            continue;
        // The position runs from 0 to 1000: with 5 entries, the third (k = 2) gives 2 * 1000 / 4 =
        // 500 and the last gives 1000. A false answer means the user aborted.
        if (gauge && host.GaugePosition && !host.GaugePosition(k * 1000 / std::max(1, entries - 1))) {
            failure = QStringLiteral("User aborted");
            break;
        }
        c_.Work.title = item->text().trimmed();
        c_.Work.slot = slot;
        c_.Work.column = column;
        c_.Work.listIndex = k;
        c_.Work.flexibility = 0;
        c_.Work.message.clear();
        c_.FitSurface(true, 0, false);
        // The first fit with a message ends the run. Tables of the variables before it stay in the
        // memo and can still be added to the results.
        if (!c_.Work.message.empty()) {
            failure = platform::fromFileText(c_.Work.message);
            break;
        }
        xr2Text_ = threeDecimals(c_.Fit.xr2);
        r2Text_ = threeDecimals(c_.Fit.r2);
        fitted_ = true;
        if (!first)
            table_->appendPlainText(QStringLiteral("\n") + QString(39, QLatin1Char('-')));
        first = false;
        appendTable(c_.Work.title);
    }
    // The gauge is taken down before the message box opens, on success, failure and abort alike.
    if (gauge && host.UnloadGauge)
        host.UnloadGauge();
    if (!failure.isEmpty())
        platform::ui().messageBox(platform::MsgKind::Error, failure);
    // Makes AppendButtonClick use the banner for all variables until ContourChange completes
    // again.
    updated_ = false;
    append_->setEnabled(!table_->toPlainText().isEmpty());
}

void TContourOverlayForm::AppendButtonClick() {
    const GraphResultHost& host = c_.ResultHost();
    if (table_->toPlainText().isEmpty() || !host.ResultFilePath)
        return;
    const auto stamp = [] {
        return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("d MMM yyyy, h:mm:ss"));
    };
    QStringList lines;
    // The banners are held as file text, so they are turned into QString first; all lines then
    // take the same way back to bytes below.
    lines << QString() << QString()
          << platform::fromFileText(
                 TitleBanner(updated_ ? "Fit xR\xB2 In Relation To Flexibility " : "Calculate all xR\xB2"))
          << QStringLiteral("Tavrel, ") + QString::fromLatin1(tavrel::ProgramVersion) << stamp() << QString();
    lines << table_->toPlainText().split(QLatin1Char('\n'));
    lines << platform::fromFileText(TitleBanner("Save completed")) << stamp();
    std::string text;
    for (const QString& l : lines)
        text += platform::toFileText(l) + "\r\n";
    // The write is this command's whole work: a report the user let go
    // for it goes only when RESULT.TXT was written.
    const auto write = [&] {
        // QSaveFile replaces the target at commit, so an earlier result file stays whole if
        // opening, writing or committing fails.
        QSaveFile file(host.ResultFilePath());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
            !file.commit()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      tavrel::app::CouldNotWriteText(file.fileName(), file.errorString()));
            return false;
        }
        return true;
    };
    // The host may ask its questions around the write; without that callback the write runs
    // directly. On false the button stays enabled, so the user can try again.
    if (!(host.ResultQuestions ? host.ResultQuestions(write) : write()))
        return;
    if (host.OpenResultFile)
        host.OpenResultFile();
    append_->setEnabled(false);
}

// Runs for both accepting and cancelling. Cancelling skips the checks and leaves the stored
// options alone, and a failed check returns without QDialog::done, which keeps the dialog open.
void TContourOverlayForm::done(int result) {
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    const QListWidgetItem* item = variables_->currentItem();
    int slot = 0, column = 0;
    if (item) {
        if (!chosenEntry(slot, column)) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Please select a Q variable."));
            variables_->setFocus();
            return;
        }
        if (!CheckOverlayFitEntries(fit_, pointCount()))
            return;
        // The variable's matrix must pair a row with every point.
        const auto& record = c_.Parts().table.record(slot == 0 ? app::MainSlot : app::SecondSlot);
        if (!CheckGraphRowCount(state_.points, slot == 0 ? QStringLiteral("Main") : QStringLiteral("Second"),
                                record.dataRows)) {
            variables_->setFocus();
            return;
        }
        // The list reacts to clicks, so a row reached by keyboard may differ from the one last
        // fitted. Dropping the grid here forces the fit for the row now selected.
        if (c_.Work.slot != slot || c_.Work.column != column)
            c_.InvalidateGrid();
        c_.Work.listIndex = variables_->currentRow();
    }
    TGraphOptions& o = state_.graphOptions;
    fields_.store(o);
    // The options are stored first because QueryFlexibility works directly on the stored text.
    // Setting the edit from code does not emit textEdited, so the grid has to be invalidated by
    // hand.
    if (o.ContourFlexibilityType == 1 && QueryFlexibility(o.ContourFlexibility, this)) {
        fit_.flexibilityEdit->setText(QString::fromStdString(o.ContourFlexibility));
        c_.InvalidateGrid();
    }
    if (item && !c_.GridValid())
        ContourChange();
    // The title is read last, since the refit above rebuilds it through ControlClick. If the grid
    // was still valid, a title typed by the user is kept.
    c_.Work.title = title_->text();
    QDialog::done(result);
}

} // namespace graphs
