// TWINSPAN set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TTwinSpanForm.h"

#include "base/DialogControls.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <utility>

using namespace tavrel::app;

namespace {

// Sets up a TWINSPAN run: a set of pseudospecies cut levels and four whole-number limits. The
// constructor builds the entries, binds them to the options record and loads it. On checking, the
// user's own cut levels are examined only if that set is chosen, then the limits in the order of
// their table. Storing packs the cut levels to the front, so gaps left between entries do not
// reach the options.
constexpr help::Topic TwinspanHelpContext = help::Twinspan;

QLineEdit* twinSpanEntry(QWidget* parent, const char* name, int maxLength) {
    auto* e = NewControl<QLineEdit>(parent, name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

// The decimal separator is kept as well as passed to the entry filters, because CutLevelsPass
// needs it again to parse what was typed.
TTwinSpanForm::TTwinSpanForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent)
    : OptionsDialog(QStringLiteral("TWINSPAN Setup"), TwinspanHelpContext, DefaultsKind::Single, options,
                    parent),
      decimal_(decimalSeparator) {
    cutLevels_ = NewControl<RadioGroup>(
        this, "CutLevelsRadioGroup", QStringLiteral("Pseudospecies Cut Levels"),
        QStringList{QStringLiteral("0    2    5   10   20"), QStringLiteral("0  .02  .05  .10  .20"),
                    QStringLiteral("0 (ie. presence/absence)"), QStringLiteral("User defined below")});
    body()->addWidget(cutLevels_);
    body()->addWidget(new QLabel(QStringLiteral("User defined cutoff levels (up to nine):"), this));
    auto* cuts = new QGridLayout;
    for (std::size_t k = 0; k < cutLevelEdits_.size(); ++k) {
        // Gives Edit1 for k = 0 up to Edit9 for k = 8. The array is a named variable so that its
        // characters outlive the call that takes the pointer.
        const QByteArray name = "Edit" + QByteArray::number(static_cast<int>(k + 1));
        QLineEdit* e = twinSpanEntry(this, name.constData(), 8);
        SetRealFilter(e, decimalSeparator);
        cuts->addWidget(e, 0, static_cast<int>(k));
        cutLevelEdits_[k] = e;
    }
    body()->addLayout(cuts);

    auto* indicators = twinSpanEntry(this, "IndicatorsEdit", 2);
    auto* divisions = twinSpanEntry(this, "DivisionsEdit", 2);
    auto* groupSize = twinSpanEntry(this, "GroupSizeEdit", 3);
    auto* species = twinSpanEntry(this, "SpeciesEdit", 4);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Maximum number of indicators per division ="), indicators);
    form->addRow(QStringLiteral("Maximum level of divisions                        ="), divisions);
    form->addRow(QStringLiteral("Minimum group size for division                 ="), groupSize);
    form->addRow(QStringLiteral("Maximum number of species in final table  ="), species);
    for (QLineEdit* e : {indicators, divisions, groupSize, species})
        SetDigitFilter(e);
    body()->addLayout(form);
    // The entry widths alone do not keep these ranges: two digits allow 99 indicators where 15 is
    // the limit. ChecksPass walks this table, so its order decides which entry is refused first.
    limits_ = {{{indicators, 1, 15}, {divisions, 1, MaxDivisions}, {groupSize, 2, 100}, {species, 1, 9999}}};

    // Registered ahead of the cut-level texts, because their store step reads TwinSpanCutLevel and
    // needs the new choice to be in the record by then.
    fields_.choice(cutLevels_, &TTwinspanOptions::TwinSpanCutLevel);
    fields_.add(
        [this](const TTwinspanOptions& v) {
            for (std::size_t k = 0; k < cutLevelEdits_.size(); ++k)
                cutLevelEdits_[k]->setText(platform::fromFileText(v.NineUserCutLevels[k]));
        },
        [this](TTwinspanOptions& v) {
            // With a fixed set chosen, the user's levels in the record stay as they were, ready
            // for a later return to them.
            if (v.TwinSpanCutLevel != UserDefined)
                return;
            // The values go to the first places in entry order, the rest
            // emptied.
            std::size_t next = 0;
            // Starts empty, so places not filled below end up blank. Entries "1", blank, "5"
            // become "1", "5" and seven blanks. There are as many places as entries, so next
            // cannot run past the end.
            CutLevelTexts packed;
            for (QLineEdit* e : cutLevelEdits_) {
                const QString text = e->text().trimmed();
                if (!text.isEmpty())
                    packed[next++] = platform::toFileText(text, 8);
            }
            v.NineUserCutLevels = packed;
        });
    // The limits are kept as typed, cut to the width of their field.
    const std::pair<QLineEdit*, std::string TTwinspanOptions::*> texts[] = {
        {indicators, &TTwinspanOptions::Indicators},
        {divisions, &TTwinspanOptions::Divisions},
        {groupSize, &TTwinspanOptions::GroupSize},
        {species, &TTwinspanOptions::Species}};
    for (const auto& text : texts) {
        QLineEdit* edit = text.first;
        const auto field = text.second;
        // The width is taken from the entry itself, so the stored text and the entry share one
        // limit: 2 for the indicators, 4 for the species.
        const auto width = static_cast<std::size_t>(edit->maxLength());
        fields_.typedText(edit, field, width);
    }
    fields_.load(options_.TwinspanOptions);
}

void TTwinSpanForm::LoadDefaults() {
    // Works on a copy, so that blanking the nine levels leaves the default record itself
    // unchanged.
    TTwinspanOptions defaults = options_.DefaultTwinspanOptions;
    defaults.NineUserCutLevels = {};
    fields_.load(defaults);
}

// Goes through the entries from left to right and compares each filled one with the last filled
// one before it. Blank entries are skipped wherever they stand: 0, blank, 2, 5 passes, while 0, 5,
// 5 is refused at the second 5. At least one level must be given.
bool TTwinSpanForm::CutLevelsPass() {
    // Lies below the lowest level allowed, so a first level of 0 counts as ascending.
    double previous = -1.0;
    QString previousText = QStringLiteral("-1");
    bool any = false;
    for (std::size_t k = 0; k < cutLevelEdits_.size(); ++k) {
        QLineEdit* e = cutLevelEdits_[k];
        if (!CheckRealEdit(e->text(), true, 0.0f, 1000000.0f,
                           QStringLiteral("User defined cutoff level %1").arg(k + 1)))
            return Refuse(e);
        const QString text = e->text().trimmed();
        if (text.isEmpty())
            continue;
        double value = 0.0;
        // With a decimal comma, "2,5" has to become "2.5" before it is parsed.
        ParseWholeReal(LocalDecimalToDot(platform::toFileText(text), decimal_), value);
        // Equal neighbours are refused too, since the levels must rise strictly.
        if (value <= previous) {
            const platform::MsgButton answer = platform::ui().messageBox(
                platform::MsgKind::Error,
                QStringLiteral("User defined cutoff levels must be in ascending order. The values ") +
                    previousText + QStringLiteral(" and ") + text +
                    QStringLiteral(" are in descending order."),
                QString(), platform::Ok | platform::Cancel, platform::Ok);
            // Cancel in the message leaves the whole dialog; OK returns to the entry at fault.
            if (answer == platform::Cancel)
                reject();
            return Refuse(e);
        }
        previous = value;
        previousText = text;
        any = true;
    }
    // Reached with any still false only when all nine entries are blank.
    if (!any) {
        const platform::MsgButton answer = platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("User defined cutoff levels is selected, but cutoff is blank."), QString(),
            platform::Ok | platform::Cancel, platform::Ok);
        if (answer == platform::Cancel)
            reject();
        return Refuse(cutLevelEdits_[0]);
    }
    return true;
}

bool TTwinSpanForm::ChecksPass() {
    // The nine entries may hold unordered or faulty values as long as one of the fixed sets is
    // chosen.
    if (cutLevels_->index() == UserDefined && !CutLevelsPass())
        return false;
    for (const Limit& limit : limits_)
        if (!CheckIntegerEdit(limit.edit->text(), limit.low, limit.high, false))
            return Refuse(limit.edit);
    return true;
}

void TTwinSpanForm::Store() {
    fields_.store(options_.TwinspanOptions);
}
