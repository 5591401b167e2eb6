#include "graphs/ordination/TContourOverlayForm.h"

#include "base/DialogButtons.h"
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

float readReal(const QString& text) {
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
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return s;
}

} // namespace

TContourOverlayForm::TContourOverlayForm(GraphState& state, ContourCommands& contours, QWidget* parent)
    : QDialog(parent), state_(state), c_(contours) {
    setWindowTitle(QStringLiteral("Contour Overlay Q Variable"));
    const TGraphOptions& o = state_.graphOptions;
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Select ONE"), this));
    left->addWidget(new QLabel(QStringLiteral("overlay variable"), this));
    QVarsListBox = new QListWidget(this);
    QVarsListBox->setObjectName(QStringLiteral("QVarsListBox"));
    left->addWidget(QVarsListBox);
    top->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Title"), this));
    TitleContourEdit = new QLineEdit(this);
    titleRow->addWidget(TitleContourEdit);
    right->addLayout(titleRow);
    VariableMinLabel = new QLabel(this);
    VariableMaxLabel = new QLabel(this);
    ContourMinLabel = new QLabel(this);
    ContourMaxLabel = new QLabel(this);
    R2Label = new QLabel(this);
    xR2Label = new QLabel(this);
    for (QLabel* l :
         {VariableMinLabel, VariableMaxLabel, ContourMinLabel, ContourMaxLabel, R2Label, xR2Label})
        right->addWidget(l);
    right->addWidget(new QLabel(QStringLiteral("Fit xR² In Relation To Flexibility "), this));
    TableMemo = new QPlainTextEdit(this);
    TableMemo->setReadOnly(true);
    TableMemo->setFont(QFont(QStringLiteral("Courier New"), 9));
    right->addWidget(TableMemo);
    auto* tableButtons = new QHBoxLayout;
    AppendButton = new QPushButton(QStringLiteral("Add To Results"), this);
    CalcAllxR2Btn = new QPushButton(QStringLiteral("Calculate All xR²"), this);
    tableButtons->addWidget(AppendButton);
    tableButtons->addWidget(CalcAllxR2Btn);
    right->addLayout(tableButtons);
    CalcR2CheckBox = new QCheckBox(QStringLiteral("Calculate R² and cross-validated R² (xR²)"), this);
    IncludeR2CheckBox = new QCheckBox(QStringLiteral("Include R² in title"), this);
    IncludeXR2CheckBox = new QCheckBox(QStringLiteral("Include xR² in title"), this);
    right->addWidget(CalcR2CheckBox);
    right->addWidget(IncludeR2CheckBox);
    right->addWidget(IncludeXR2CheckBox);

    fit_ = MakeOverlayFitControls(this, 3, true);
    const OverlayFitControls& fit = fit_;
    ContourFlexibilityTypeRadioGroup = fit.flexibilityType;
    ContourFlexibilityEdit = fit.flexibilityEdit;
    FlexLabel = new QLabel(fit.flexibility);
    fit.flexibilityLayout->addWidget(FlexLabel, 1, 1, 1, 2);
    FlexUpdateButton = new QPushButton(QStringLiteral("Update"), fit.flexibility);
    fit.flexibilityLayout->addWidget(FlexUpdateButton, 2, 2);
    right->addWidget(fit.flexibility);
    ContourSparseDataTypeRadioGroup = fit.sparseDataType;
    ContourMinToPlotEdit = fit.minToPlotEdit;
    MinToPlotUpdateButton = fit.minToPlotUpdate;
    MinToPlotLabel = fit.minToPlotLabel;
    ContourStdDevEdit = fit.stdDevEdit;
    StdDevUpdateButton = fit.stdDevUpdate;
    right->addWidget(fit.fitting);
    top->addLayout(right);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    const OverlayButtonRow bottom = MakeOverlayButtonRow(*this, helpTopic_);
    DefaultsButton = bottom.defaults;
    PreferencesButton = bottom.preferences;
    all->addLayout(bottom.layout);

    mainCount_ = FillOverlayVariables(c_.Parts().table, *QVarsListBox);
    const int remembered = c_.Work.listIndex;
    QVarsListBox->setCurrentRow(remembered >= 0 && remembered < QVarsListBox->count() ? remembered : 0);

    ContourFlexibilityEdit->setText(QString::fromStdString(o.ContourFlexibility));
    ContourFlexibilityTypeRadioGroup->setIndex(o.ContourFlexibilityType);
    ContourStdDevEdit->setText(QString::fromStdString(o.ContourStdDev));
    ContourSparseDataTypeRadioGroup->setIndex(o.ContourSparseDataType);
    ContourMinToPlotEdit->setText(QString::fromStdString(o.ContourMinToPlot));
    CalcR2CheckBox->setChecked(o.CalcContourR2);
    IncludeR2CheckBox->setChecked(o.ContourIncludeR2);
    IncludeXR2CheckBox->setChecked(o.ContourIncludeXR2);
    MinToPlotLabel->setText(QStringLiteral("Minimum N to plot =  ") +
                            QString::number(0.5 * std::sqrt(pointCount()), 'f', 2));

    connect(QVarsListBox, &QListWidget::itemClicked, this, [this] { ContourChange(); });
    connect(ContourFlexibilityTypeRadioGroup, &RadioGroup::indexChanged, this, [this] { ContourChange(); });
    connect(ContourSparseDataTypeRadioGroup, &RadioGroup::indexChanged, this, [this] { ContourChange(); });
    for (QPushButton* b : {FlexUpdateButton, MinToPlotUpdateButton, StdDevUpdateButton})
        connect(b, &QPushButton::clicked, this, [this] { ContourChange(); });
    auto edited = [this](QPushButton* update) {
        return [this, update] {
            if (!isVisible())
                return;
            update->setEnabled(true);
            c_.InvalidateGrid();
            fitted_ = false;
        };
    };
    connect(ContourFlexibilityEdit, &QLineEdit::textEdited, this, edited(FlexUpdateButton));
    connect(ContourMinToPlotEdit, &QLineEdit::textEdited, this, edited(MinToPlotUpdateButton));
    connect(ContourStdDevEdit, &QLineEdit::textEdited, this, edited(StdDevUpdateButton));
    connect(CalcR2CheckBox, &QCheckBox::clicked, this, [this] {
        if (VariableMinLabel->isVisible() && CalcR2CheckBox->isChecked()) {
            GetContourValues();
        } else {
            TableMemo->clear();
            R2Label->hide();
            xR2Label->hide();
        }
        ControlClick();
    });
    connect(AppendButton, &QPushButton::clicked, this, [this] { AppendButtonClick(); });
    connect(CalcAllxR2Btn, &QPushButton::clicked, this, [this] { GetAllxR2Values(); });
    connect(DefaultsButton, &QPushButton::clicked, this, [this] { DefaultsButtonClick(); });
    connect(PreferencesButton, &QPushButton::clicked, this, [this] { PreferencesButtonClick(); });
    connect(IncludeR2CheckBox, &QCheckBox::clicked, this, [this] { ControlClick(); });
    connect(IncludeXR2CheckBox, &QCheckBox::clicked, this, [this] { ControlClick(); });
    ControlClick();
}

float TContourOverlayForm::pointCount() const {
    return static_cast<float>(c_.PointCount());
}

bool TContourOverlayForm::chosenEntry(int& slot, int& column) const {
    const QListWidgetItem* item = QVarsListBox->currentItem();
    return item && OverlayVariableOf(*item, slot, column);
}

void TContourOverlayForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        ContourChange();
    }
}

void TContourOverlayForm::ContourChange() {
    TableMemo->clear();
    CalcAllxR2Btn->setEnabled(ContourFlexibilityTypeRadioGroup->index() == 0);
    const float n = pointCount();
    if (!CheckRealEntry(ContourStdDevEdit, 0, 3))
        return;
    c_.Work.stdDevFactor = readReal(ContourStdDevEdit->text());
    if (ContourSparseDataTypeRadioGroup->index() == 1) {
        if (!CheckRealEntry(ContourMinToPlotEdit, 0, n / 2))
            return;
        c_.Work.minimumN = readReal(ContourMinToPlotEdit->text());
    } else {
        c_.Work.minimumN = 0.5f * std::sqrt(n);
    }
    if (!CheckFlexibilityEntry(*ContourFlexibilityTypeRadioGroup, ContourFlexibilityEdit))
        return;
    for (QLabel* l :
         {VariableMinLabel, VariableMaxLabel, ContourMinLabel, ContourMaxLabel, R2Label, xR2Label})
        l->hide();
    c_.InvalidateGrid();
    fitted_ = false;
    GetContourValues();
    ControlClick();
    updated_ = true;
}

void TContourOverlayForm::appendTable(const QString& name) {
    const ContourFit& f = c_.Fit;
    auto padL = [](const QString& s, int w) { return s.rightJustified(w); };
    QStringList lines;
    lines << name << QString();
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
    TableMemo->appendPlainText(lines.join(QLatin1Char('\n')));
}

void TContourOverlayForm::GetContourValues() {
    TableMemo->clear();
    const bool optimize = ContourFlexibilityTypeRadioGroup->index() == 0;
    const QString flexText = ContourFlexibilityEdit->text().trimmed();
    int slot = 0, column = 0;
    if ((!optimize && flexText.isEmpty()) || !chosenEntry(slot, column))
        return;
    const QString name = QVarsListBox->currentItem()->text().trimmed();
    c_.Work.title = name;
    c_.Work.slot = slot;
    c_.Work.column = column;
    c_.Work.listIndex = QVarsListBox->currentRow();
    c_.Work.flexibility = 0;
    c_.Work.message.clear();
    QStringList messages;
    if (CalcR2CheckBox->isChecked() || optimize) {
        c_.FitSurface(optimize, readReal(flexText), true);
        if (!c_.Work.message.empty())
            messages << platform::fromFileText(c_.Work.message);
    }
    if (!optimize)
        c_.Work.flexibility = readReal(flexText);
    FlexLabel->setText(
        QStringLiteral("Flexibility =  ") +
        (optimize ? QString::fromStdString(formatOneDecimal(c_.Work.flexibility)) : QString()));
    FlexLabel->setEnabled(optimize);
    if (CalcR2CheckBox->isChecked()) {
        xr2Text_ = threeDecimals(c_.Fit.xr2);
        r2Text_ = threeDecimals(c_.Fit.r2);
        xR2Label->setText(QStringLiteral("xR² = ") + xr2Text_);
        R2Label->setText(QStringLiteral("R² =   ") + r2Text_);
        xR2Label->show();
        R2Label->show();
        fitted_ = true;
        if (optimize && !c_.Fit.table.empty())
            appendTable(name);
    }
    if (!(c_.Work.flexibility > 0)) {
        messages << QStringLiteral("Flexibility is zero.");
    } else if (c_.CalcGrid()) {
        const ContourGrid& g = c_.Grid();
        const int digits = state_.graphOptions.ContourDigits;
        VariableMinLabel->setText(name + QStringLiteral(" Minimum  = ") +
                                  QString::number(g.variableMinimum, 'g', 7));
        VariableMaxLabel->setText(name + QStringLiteral(" Maximum = ") +
                                  QString::number(g.variableMaximum, 'g', 7));
        ContourMinLabel->setText(QStringLiteral("Contour Minimum  = ") +
                                 QString::number(g.minimum, 'f', digits));
        ContourMaxLabel->setText(QStringLiteral("Contour Maximum = ") +
                                 QString::number(g.maximum, 'f', digits));
        for (QLabel* l : {VariableMinLabel, VariableMaxLabel, ContourMinLabel, ContourMaxLabel})
            l->show();
    } else {
        messages << platform::fromFileText(c_.Work.message)
                 << QStringLiteral("Can not graph contour overlay");
    }
    messages.removeAll(QString());
    if (!messages.isEmpty())
        platform::ui().messageBox(platform::MsgKind::Error, messages.join(QStringLiteral("\r\r")));
}

void TContourOverlayForm::ControlClick() {
    const bool calc = CalcR2CheckBox->isChecked();
    IncludeR2CheckBox->setEnabled(calc);
    IncludeXR2CheckBox->setEnabled(calc);
    ContourFlexibilityEdit->setEnabled(ContourFlexibilityTypeRadioGroup->index() == 1);
    ContourMinToPlotEdit->setEnabled(ContourSparseDataTypeRadioGroup->index() == 1);
    MinToPlotLabel->setEnabled(ContourSparseDataTypeRadioGroup->index() == 0);
    int slot = 0, column = 0;
    if (!chosenEntry(slot, column)) {
        TitleContourEdit->clear();
    } else {
        QString title = QStringLiteral("Contours: ") + QVarsListBox->currentItem()->text().trimmed();
        if (calc && fitted_) {
            if (IncludeXR2CheckBox->isChecked())
                title += QStringLiteral(", xR² = ") + xr2Text_;
            if (IncludeR2CheckBox->isChecked())
                title += QStringLiteral(", R² = ") + r2Text_;
        }
        TitleContourEdit->setText(title);
    }
    AppendButton->setEnabled(!TableMemo->toPlainText().isEmpty());
    FlexUpdateButton->setEnabled(false);
    MinToPlotUpdateButton->setEnabled(false);
    StdDevUpdateButton->setEnabled(false);
}

void TContourOverlayForm::PreferencesButtonClick() {
    constexpr int kContourPage = 3;
    c_.OpenPreferences(kContourPage);
    ContourChange();
}

void TContourOverlayForm::DefaultsButtonClick() {
    const TGraphOptions factory;
    ContourFlexibilityEdit->setText(QString::fromStdString(factory.ContourFlexibility));
    ContourStdDevEdit->setText(QString::fromStdString(factory.ContourStdDev));
    ContourMinToPlotEdit->setText(QString::fromStdString(factory.ContourMinToPlot));
    CalcR2CheckBox->setChecked(factory.CalcContourR2);
    IncludeR2CheckBox->setChecked(factory.ContourIncludeR2);
    IncludeXR2CheckBox->setChecked(factory.ContourIncludeXR2);
    {
        const QSignalBlocker a(ContourFlexibilityTypeRadioGroup), b(ContourSparseDataTypeRadioGroup);
        ContourFlexibilityTypeRadioGroup->setIndex(factory.ContourFlexibilityType);
        ContourSparseDataTypeRadioGroup->setIndex(factory.ContourSparseDataType);
    }
    ContourChange();
}

void TContourOverlayForm::GetAllxR2Values() {
    TableMemo->clear();
    AppendButton->setEnabled(false);
    if (ContourFlexibilityTypeRadioGroup->index() != 0)
        return;
    for (QLabel* l :
         {VariableMinLabel, VariableMaxLabel, ContourMinLabel, ContourMaxLabel, R2Label, xR2Label})
        l->hide();
    c_.InvalidateGrid();
    fitted_ = false;
    const GraphResultHost& host = c_.ResultHost();
    const int entries = QVarsListBox->count();
    const bool gauge = entries > 1 && host.LoadGauge && host.LoadGauge();
    if (gauge && host.GaugeText)
        host.GaugeText(QStringLiteral("Calculating all variables xR²"));
    bool first = true;
    QString failure;
    for (int k = 0; k < entries && failure.isEmpty(); ++k) {
        const QListWidgetItem* item = QVarsListBox->item(k);
        int slot = 0, column = 0;
        if (!OverlayVariableOf(*item, slot, column))
            continue;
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
        if (!c_.Work.message.empty()) {
            failure = platform::fromFileText(c_.Work.message);
            break;
        }
        xr2Text_ = threeDecimals(c_.Fit.xr2);
        r2Text_ = threeDecimals(c_.Fit.r2);
        fitted_ = true;
        if (!first)
            TableMemo->appendPlainText(QStringLiteral("\n") + QString(39, QLatin1Char('-')));
        first = false;
        appendTable(c_.Work.title);
    }
    if (gauge && host.UnloadGauge)
        host.UnloadGauge();
    if (!failure.isEmpty())
        platform::ui().messageBox(platform::MsgKind::Error, failure);
    updated_ = false;
    AppendButton->setEnabled(!TableMemo->toPlainText().isEmpty());
}

void TContourOverlayForm::AppendButtonClick() {
    const GraphResultHost& host = c_.ResultHost();
    if (TableMemo->toPlainText().isEmpty() || !host.ResultFilePath)
        return;
    if (host.ResultModifiedOK && !host.ResultModifiedOK())
        return;
    const auto stamp = [] {
        return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("d MMM yyyy, h:mm:ss"));
    };
    QStringList lines;
    lines << QString() << QString()
          << platform::fromFileText(
                 TitleBanner(updated_ ? "Fit xR\xB2 In Relation To Flexibility " : "Calculate all xR\xB2"))
          << QStringLiteral("Tavrel, ") + QString::fromLatin1(tavrel::ProgramVersion) << stamp() << QString();
    lines << TableMemo->toPlainText().split(QLatin1Char('\n'));
    lines << platform::fromFileText(TitleBanner("Save completed")) << stamp();
    std::string text;
    for (const QString& l : lines)
        text += platform::toFileText(l) + "\r\n";
    QSaveFile file(host.ResultFilePath());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Could not write ") + file.fileName());
        return;
    }
    if (host.OpenResultFile)
        host.OpenResultFile();
    AppendButton->setEnabled(false);
}

void TContourOverlayForm::done(int result) {
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    const QListWidgetItem* item = QVarsListBox->currentItem();
    int slot = 0, column = 0;
    if (item) {
        if (!chosenEntry(slot, column)) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Please select a Q variable."));
            QVarsListBox->setFocus();
            return;
        }
        if (!CheckOverlayFitEntries(fit_, pointCount()))
            return;
        // The variable's matrix must pair a row with every point.
        const auto& record = c_.Parts().table.record(slot == 0 ? app::MainSlot : app::SecondSlot);
        if (!CheckGraphRowCount(state_.points, slot == 0 ? QStringLiteral("Main") : QStringLiteral("Second"),
                                record.dataRows)) {
            QVarsListBox->setFocus();
            return;
        }
        if (c_.Work.slot != slot || c_.Work.column != column)
            c_.InvalidateGrid();
        c_.Work.listIndex = QVarsListBox->currentRow();
    }
    TGraphOptions& o = state_.graphOptions;
    o.ContourStdDev = ContourStdDevEdit->text().trimmed().toStdString();
    o.ContourSparseDataType = static_cast<std::int16_t>(ContourSparseDataTypeRadioGroup->index());
    o.ContourMinToPlot = ContourMinToPlotEdit->text().trimmed().toStdString();
    o.ContourFlexibilityType = static_cast<std::int16_t>(ContourFlexibilityTypeRadioGroup->index());
    o.ContourFlexibility = ContourFlexibilityEdit->text().trimmed().toStdString();
    o.CalcContourR2 = CalcR2CheckBox->isChecked();
    o.ContourIncludeR2 = IncludeR2CheckBox->isChecked();
    o.ContourIncludeXR2 = IncludeXR2CheckBox->isChecked();
    if (o.ContourFlexibilityType == 1 && QueryFlexibility(o.ContourFlexibility, this)) {
        ContourFlexibilityEdit->setText(QString::fromStdString(o.ContourFlexibility));
        c_.InvalidateGrid();
    }
    if (item && !c_.GridValid())
        ContourChange();
    c_.Work.title = TitleContourEdit->text();
    QDialog::done(result);
}

} // namespace graphs
