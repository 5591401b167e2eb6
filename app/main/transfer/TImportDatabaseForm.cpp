/*
 * Collects how a delimited list file is to be read, and checks the answers before they reach the
 * options. Two controls, the method and the first-line box, decide through UpdateEnabling()
 * whether row and column names are needed. That enabled state is then what accept() and
 * FieldNamesConfirmed() go by, so it must be kept current. On OK the names are checked, the
 * choices go into a copy of the options, the start of the import file is tested against that copy,
 * and only then is the copy put in place.
 */
#include "options/core/OptionValues.h"

#include "main/transfer/TImportDatabaseForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "base/core/BatchPlaying.h"
#include "main/core/ListFieldNames.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavrel::app;

TImportDatabaseForm::TImportDatabaseForm(OptionValues& options, QWidget* parent)
    : TransferSettingsDialog(options, parent) {
    setWindowTitle(QStringLiteral("List (Database) Format"));
    setObjectName(QStringLiteral("TImportDatabaseForm"));
    auto* layout = new QVBoxLayout(this);
    // method_ has no value before this call, which sets it through the reference parameter.
    layout->addWidget(TransferDialogButtons::radioBox(
        this, QStringLiteral("Method"), {"Create Species Spreadsheet", "Create List Format Spreadsheet"}, 0,
        method_));
    method_->setObjectName(QStringLiteral("MethodRadioGroup"));
    firstLine_ =
        NewControl<QCheckBox>(this, "FirstLineCheckBox", QStringLiteral("Read field names from first line"));
    layout->addWidget(firstLine_);
    contents_ = NewControl<QGroupBox>(this, "ContentsGroup", QStringLiteral("Spreadsheet Contents"));
    auto* contents = new QFormLayout(contents_);
    rows_ = NewControl<QLineEdit>(contents_, "RowsEdit");
    cols_ = NewControl<QLineEdit>(contents_, "ColsEdit");
    contents->addRow(QStringLiteral("Rows are"), rows_);
    contents->addRow(QStringLiteral("Columns are"), cols_);
    // Filled with the last import's names: typing replaces them.
    tavrel::app::SelectAllOnEntry(rows_);
    tavrel::app::SelectAllOnEntry(cols_);
    layout->addWidget(contents_);
    auto* delimiters = new QGroupBox(QStringLiteral("Delimiters"), this);
    auto* grid = new QGridLayout(delimiters);
    // Creates one delimiter or quote box, places it in the grid and binds it to its option. The
    // grid fills by column: Tab, Comma and Semicolon go down column 0, Space and the two quote
    // kinds down column 1.
    auto box = [&](const char* name, const char* text, std::uint16_t TDatabaseImportOptions::*field, int row,
                   int col) {
        auto* c = NewControl<QCheckBox>(delimiters, name, QString::fromLatin1(text));
        grid->addWidget(c, row, col);
        fields_.flag(c, field);
    };
    box("TabCheckBox", "Tab", &TDatabaseImportOptions::ImpDbsTab, 0, 0);
    box("CommaCheckBox", "Comma", &TDatabaseImportOptions::ImpDbsComma, 1, 0);
    box("SemicolonCheckBox", "Semicolon", &TDatabaseImportOptions::ImpDbsSemicolon, 2, 0);
    box("SpaceCheckBox", "Space", &TDatabaseImportOptions::ImpDbsSpace, 0, 1);
    box("DoubleQuotesCheckBox", "Double quotes", &TDatabaseImportOptions::ImpDbsDoubleQuotes, 1, 1);
    box("SingleQuotesCheckBox", "Single quotes", &TDatabaseImportOptions::ImpDbsSingleQuotes, 2, 1);
    layout->addWidget(delimiters);
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportDatabaseList));

    fields_.buttons(method_, &TDatabaseImportOptions::ImpDbsMethod);
    fields_.flag(firstLine_, &TDatabaseImportOptions::ImpDbsFirstLine);
    fields_.text(rows_, &TDatabaseImportOptions::ImpDbsRows, 12);
    fields_.text(cols_, &TDatabaseImportOptions::ImpDbsCols, 12);
    fields_.load(options_.DatabaseImportOptions);
    // idClicked comes from clicks and not from setChecked(), so loading a stored method would not
    // reach UpdateEnabling(). The direct call below sets the first state from the loaded values.
    connect(method_, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
    connect(firstLine_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    UpdateEnabling();
}

void TImportDatabaseForm::UpdateEnabling() {
    // Anything but button 1 counts as the species spreadsheet, including the -1 that checkedId()
    // gives when no button is checked.
    const bool species = method_->checkedId() != 1;
    firstLine_->setEnabled(species);
    // With method 0 and the first-line box ticked, the names come from the file and the group is
    // off. With method 1 the group is on whatever the tick says. The tick itself is left alone, so
    // going back to method 0 brings the earlier state back.
    contents_->setEnabled(!species || !firstLine_->isChecked());
}

void TImportDatabaseForm::accept() {
    QString rows = rows_->text().trimmed(), cols = cols_->text().trimmed();
    // Names that cannot be edited are not checked, otherwise a blank in a disabled edit would
    // block OK with no way to fill it.
    if (contents_->isEnabled()) {
        if (!CheckNotBlank(rows)) {
            rows_->setFocus();
            return;
        }
        if (!CheckNotBlank(cols)) {
            cols_->setFocus();
            return;
        }
    }
    // The question below has to use the delimiters just chosen, not the stored ones, yet answering
    // No must leave the options unchanged. A copy serves both, and it also carries over any field
    // that has no control here.
    TDatabaseImportOptions chosen = options_.DatabaseImportOptions;
    fields_.store(chosen);
    if (!FieldNamesConfirmed(chosen)) {
        firstLine_->setFocus();
        return;
    }
    options_.DatabaseImportOptions = chosen;
    QDialog::accept();
}

bool TImportDatabaseForm::FieldNamesConfirmed(const TDatabaseImportOptions& chosen) const {
    // The enabled test matters because the box keeps its tick under the list method, where it does
    // not apply. During batch playing the answer is yes without asking.
    if (!firstLine_->isEnabled() || !firstLine_->isChecked() || BatchPlaying())
        return true;
    QFile file(platform::fromFileText(options_.ImportName));
    if (!file.open(QIODevice::ReadOnly))
        return true; // the import itself says why it cannot read the file
    // The first line that holds more than blanks lies well within this.
    const QByteArray start = file.read(1 << 16);
    // The view borrows the bytes of start, which therefore has to stay alive through this
    // statement. Its length is what was really read, which is less than 65536 for a shorter file.
    const std::string question = ListFieldNamesQuestion(ListRecordFields(
        ListFirstLine(std::string_view(start.constData(), static_cast<std::size_t>(start.size()))), chosen));
    // An empty question means there is nothing to ask, and no box appears. Otherwise any reply but
    // Yes counts as a refusal, and accept() returns to the first-line box.
    return question.empty() ||
           platform::ui().messageBox(platform::MsgKind::Warning, QString::fromUtf8(question.c_str()),
                                     QString(), platform::Yes | platform::No, platform::No) == platform::Yes;
}
