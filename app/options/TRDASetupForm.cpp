#include "options/core/OptionValues.h"

#include "options/TRDASetupForm.h"

#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QTabWidget>

using namespace tavrel::app;

namespace {
constexpr help::Topic RdaHelpContext = help::Rda;
// The page in front when the dialog last closed, while the program runs.
int& rdaPage() {
    static int page = 0;
    return page;
}
} // namespace

TRDASetupForm::TRDASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             QWidget* parent)
    : TableOptionsDialog(QStringLiteral("RDA Setup"), RdaHelpContext, DefaultsKind::Paged, options, table,
                         parent) {
    const QString secondColumns = platform::fromFileText(table_.record(SecondSlot).columnEntity);
    RDAPageControl = new QTabWidget(this);
    body()->addWidget(RDAPageControl);
    auto* parameters = new QWidget(RDAPageControl);
    auto* p = new QVBoxLayout(parameters);
    SiteScoresRadioGroup = new RadioGroup(
        QStringLiteral("Site Scores for Graphing"),
        {QStringLiteral("Linear combinations of ") + secondColumns + QStringLiteral(" (fitted site scores)"),
         QStringLiteral("Scores in response variable space (site scores) ")},
        parameters);
    ScalingRadioGroup = new RadioGroup(QStringLiteral("Scaling"),
                                       {QStringLiteral("Scaling 1 -- for distance biplot"),
                                        QStringLiteral("Scaling 2 -- for correlation biplot")},
                                       parameters);
    StandardizationRadioGroup = new RadioGroup(
        QStringLiteral("Standardization of Responses (Main Matrix)"),
        {QStringLiteral("Center but do not standardize"), QStringLiteral("Center and standardize")},
        parameters);
    DistanceRadioGroup =
        new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), parameters);
    DistanceRadioGroup->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{SiteScoresRadioGroup, ScalingRadioGroup,
                                                      StandardizationRadioGroup, DistanceRadioGroup})
        p->addWidget(w);
    p->addStretch();
    RDAPageControl->addTab(parameters, QStringLiteral("Parameter Setup"));

    auto* output = new QWidget(RDAPageControl);
    auto* o = new QVBoxLayout(output);
    auto box = [&](const char* text) {
        auto* c = new QCheckBox(QString::fromLatin1(text), output);
        o->addWidget(c);
        return c;
    };
    CenteredResponseCheckBox = box("List centered response (main) matrix");
    CenteredPredictorCheckBox = box("List centered predictor (second) matrix");
    CovarianceCorrelationCheckBox = box("List covariance/correlation matrix among fitted responses");
    UnstandardizedRegressionCheckBox = box("Unstandardized regression coefficients");
    StandardizedRegressionCheckBox = box("Standardized regression coefficients");
    RawRSquaredCheckBox = box("Raw and adjusted R-squared for individual responses");
    FittedValuesCheckBox = box("Matrix of fitted values");
    ResidualsCheckBox = box("Matrix of residuals");
    CorrelationCheckBox = box("List correlation coefficients for second matrix");
    RandomizationTestCheckBox = box("Randomization test");
    o->addStretch();
    RDAPageControl->addTab(output, QStringLiteral("Output Options"));

    const TRdaOptions& v = options_.RdaOptions;
    LoadParameters(v);
    LoadOutput(v);
    RDAPageControl->setCurrentIndex(rdaPage());
}

void TRDASetupForm::SetDistanceBased() {
    setWindowTitle(QStringLiteral("dbRDA Setup"));
    StandardizationRadioGroup->hide();
    // The distance measure heads the page; site scores and scaling move
    // down a place each.
    if (auto* page = qobject_cast<QBoxLayout*>(DistanceRadioGroup->parentWidget()->layout())) {
        page->removeWidget(DistanceRadioGroup);
        page->insertWidget(0, DistanceRadioGroup);
    }
    DistanceRadioGroup->show();
}

void TRDASetupForm::LoadParameters(const TRdaOptions& v) {
    SiteScoresRadioGroup->setIndex(v.RdaSiteScores);
    ScalingRadioGroup->setIndex(v.RdaScaling);
    StandardizationRadioGroup->setIndex(v.RdaStandardization);
    DistanceRadioGroup->setIndex(v.dbRDA);
}

void TRDASetupForm::LoadOutput(const TRdaOptions& v) {
    CenteredResponseCheckBox->setChecked(v.RdaCenteredResponse == 1);
    CenteredPredictorCheckBox->setChecked(v.RdaCenteredPredictor == 1);
    CovarianceCorrelationCheckBox->setChecked(v.RdaCovarianceCorrelation == 1);
    UnstandardizedRegressionCheckBox->setChecked(v.RdaUnstandardizedRegression == 1);
    StandardizedRegressionCheckBox->setChecked(v.RdaStandardizedRegression == 1);
    RawRSquaredCheckBox->setChecked(v.RdaRawRSquared == 1);
    FittedValuesCheckBox->setChecked(v.RdaFittedValues == 1);
    ResidualsCheckBox->setChecked(v.RdaResiduals == 1);
    CorrelationCheckBox->setChecked(v.RdaCorrelation == 1);
    RandomizationTestCheckBox->setChecked(v.RdaRandomizationTest == 1);
}

void TRDASetupForm::Store() {
    TRdaOptions& v = options_.RdaOptions;
    auto index = [](const RadioGroup* g) { return static_cast<std::uint16_t>(std::max(g->index(), 0)); };
    auto flag = [](const QCheckBox* c) -> std::uint16_t { return c->isChecked() ? 1 : 0; };
    v.RdaSiteScores = index(SiteScoresRadioGroup);
    v.RdaScaling = index(ScalingRadioGroup);
    v.RdaStandardization = index(StandardizationRadioGroup);
    v.dbRDA = index(DistanceRadioGroup);
    v.RdaCenteredResponse = flag(CenteredResponseCheckBox);
    v.RdaCenteredPredictor = flag(CenteredPredictorCheckBox);
    v.RdaCovarianceCorrelation = flag(CovarianceCorrelationCheckBox);
    v.RdaUnstandardizedRegression = flag(UnstandardizedRegressionCheckBox);
    v.RdaStandardizedRegression = flag(StandardizedRegressionCheckBox);
    v.RdaRawRSquared = flag(RawRSquaredCheckBox);
    v.RdaFittedValues = flag(FittedValuesCheckBox);
    v.RdaResiduals = flag(ResidualsCheckBox);
    v.RdaCorrelation = flag(CorrelationCheckBox);
    v.RdaRandomizationTest = flag(RandomizationTestCheckBox);
}

void TRDASetupForm::LoadDefaults() {
    const TRdaOptions& d = options_.DefaultRdaOptions;
    if (RDAPageControl->currentIndex() == 0)
        LoadParameters(d);
    else
        LoadOutput(d);
}

void TRDASetupForm::LoadAllDefaults() {
    const TRdaOptions& d = options_.DefaultRdaOptions;
    LoadParameters(d);
    LoadOutput(d);
}

void TRDASetupForm::done(int result) {
    rdaPage() = RDAPageControl->currentIndex();
    SetupDialog::done(result);
}
