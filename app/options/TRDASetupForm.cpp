/*
 * Runs a two-page set-up dialog for RDA, which SetDistanceBased turns into the dbRDA one after
 * construction. Each page has its own set of bindings, parameters_ and output_, both over the same
 * options record. Loading and storing go through both sets, while LoadDefaults uses only the set
 * of the page in front. The number of that page outlives the dialog in a static variable, which
 * done() writes and the next constructor reads.
 */
#include "options/core/OptionValues.h"

#include "options/TRDASetupForm.h"

#include "base/DialogControls.h"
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
    // One value for the whole program, so the RDA and dbRDA forms share it. It starts at the
    // parameter page, and the returned reference lets done() assign to it.
    static int page = 0;
    return page;
}
} // namespace

TRDASetupForm::TRDASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             QWidget* parent)
    : TableOptionsDialog(QStringLiteral("RDA Setup"), RdaHelpContext, DefaultsKind::Paged, options, table,
                         parent) {
    const QString secondColumns = platform::fromFileText(table_.record(SecondSlot).columnEntity);
    pages_ = NewControl<QTabWidget>(this, "RDAPageControl");
    body()->addWidget(pages_);
    auto* parameters = new QWidget(pages_);
    auto* p = new QVBoxLayout(parameters);
    auto* siteScores = NewControl<RadioGroup>(
        parameters, "SiteScoresRadioGroup", QStringLiteral("Site Scores for Graphing"),
        QStringList{QStringLiteral("Linear combinations of ") + secondColumns +
                        QStringLiteral(" (fitted site scores)"),
                    QStringLiteral("Scores in response variable space (site scores) ")});
    auto* scaling =
        NewControl<RadioGroup>(parameters, "ScalingRadioGroup", QStringLiteral("Scaling"),
                               QStringList{QStringLiteral("Scaling 1 -- for distance biplot"),
                                           QStringLiteral("Scaling 2 -- for correlation biplot")});
    standardization_ = NewControl<RadioGroup>(parameters, "StandardizationRadioGroup",
                                              QStringLiteral("Standardization of Responses (Main Matrix)"),
                                              QStringList{QStringLiteral("Center but do not standardize"),
                                                          QStringLiteral("Center and standardize")});
    distance_ = NewControl<RadioGroup>(parameters, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    // Hidden for plain RDA but bound below like the others, so the stored measure passes through
    // an RDA set-up unchanged.
    distance_->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{siteScores, scaling, standardization_, distance_})
        p->addWidget(w);
    p->addStretch();
    pages_->addTab(parameters, QStringLiteral("Parameter Setup"));
    parameters_.choice(siteScores, &TRdaOptions::RdaSiteScores);
    parameters_.choice(scaling, &TRdaOptions::RdaScaling);
    parameters_.choice(standardization_, &TRdaOptions::RdaStandardization);
    parameters_.choice(distance_, &TRdaOptions::dbRDA);

    auto* output = new QWidget(pages_);
    auto* o = new QVBoxLayout(output);
    // Adds a check box to the output page and binds it in output_, so the order of the calls below
    // is the order on the page. Nothing is returned, as no later code needs these boxes one by
    // one.
    auto box = [&](const char* name, const char* text, std::uint16_t TRdaOptions::*field) {
        auto* c = NewControl<QCheckBox>(output, name, QString::fromLatin1(text));
        o->addWidget(c);
        output_.flag(c, field);
    };
    box("CenteredResponseCheckBox", "List centered response (main) matrix",
        &TRdaOptions::RdaCenteredResponse);
    box("CenteredPredictorCheckBox", "List centered predictor (second) matrix",
        &TRdaOptions::RdaCenteredPredictor);
    box("CovarianceCorrelationCheckBox", "List covariance/correlation matrix among fitted responses",
        &TRdaOptions::RdaCovarianceCorrelation);
    box("UnstandardizedRegressionCheckBox", "Unstandardized regression coefficients",
        &TRdaOptions::RdaUnstandardizedRegression);
    box("StandardizedRegressionCheckBox", "Standardized regression coefficients",
        &TRdaOptions::RdaStandardizedRegression);
    box("RawRSquaredCheckBox", "Raw and adjusted R-squared for individual responses",
        &TRdaOptions::RdaRawRSquared);
    box("FittedValuesCheckBox", "Matrix of fitted values", &TRdaOptions::RdaFittedValues);
    box("ResidualsCheckBox", "Matrix of residuals", &TRdaOptions::RdaResiduals);
    box("CorrelationCheckBox", "List correlation coefficients for second matrix",
        &TRdaOptions::RdaCorrelation);
    box("RandomizationTestCheckBox", "Randomization test", &TRdaOptions::RdaRandomizationTest);
    o->addStretch();
    pages_->addTab(output, QStringLiteral("Output Options"));

    // Loading comes after all the bindings are made, since a control bound later would not receive
    // its value.
    parameters_.load(options_.RdaOptions);
    output_.load(options_.RdaOptions);
    // Both tabs have to exist by now, because QTabWidget ignores an index it has no page for.
    pages_->setCurrentIndex(rdaPage());
}

// Call it on a constructed dialog, as it only rearranges existing controls. The standardization
// group is hidden but stays bound, so its loaded value is stored again.
void TRDASetupForm::SetDistanceBased() {
    setWindowTitle(QStringLiteral("dbRDA Setup"));
    standardization_->hide();
    // The distance measure heads the page; site scores and scaling move
    // down a place each.
    if (auto* page = qobject_cast<QBoxLayout*>(distance_->parentWidget()->layout())) {
        // Takes the group out of the layout only; its parent and its binding remain. It moves from
        // place 3 to place 0, and the hidden standardization group ends up last.
        page->removeWidget(distance_);
        page->insertWidget(0, distance_);
    }
    distance_->show();
}

// Both pages are stored, whichever is in front.
void TRDASetupForm::Store() {
    parameters_.store(options_.RdaOptions);
    output_.store(options_.RdaOptions);
}

void TRDASetupForm::LoadDefaults() {
    const TRdaOptions& d = options_.DefaultRdaOptions;
    // Page 0 is the parameter page because its tab was added first. Only the controls change here;
    // the options keep their values until Store runs.
    if (pages_->currentIndex() == 0)
        parameters_.load(d);
    else
        output_.load(d);
}

void TRDASetupForm::LoadAllDefaults() {
    parameters_.load(options_.DefaultRdaOptions);
    output_.load(options_.DefaultRdaOptions);
}

// QDialog's accept() and reject() both end in done(), so the page is remembered after Cancel as
// well as after OK.
void TRDASetupForm::done(int result) {
    rdaPage() = pages_->currentIndex();
    SetupDialog::done(result);
}
