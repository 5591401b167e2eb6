// Result-title dialog.
#include "options/core/OptionValues.h"

#include "options/TDescribeForm.h"

#include "base/DialogControls.h"
#include "base/RecentMenus.h"
#include "base/core/EntryChecks.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {
constexpr help::Topic DescribeHelpContext = help::Describe;
constexpr std::size_t TitleBytes = 80;

// The titles are no paths: they keep the recent-file length limit but are
// neither canonicalised nor remembered as a folder.
std::size_t historyMaximum() {
    return static_cast<std::size_t>(std::max(ReopenOptions().maxFiles, 0));
}
} // namespace

TDescribeForm::TDescribeForm(tavrel::app::OptionValues& options, const QString& caption, RecentList& history,
                             QWidget* parent)
    : QDialog(parent), history_(history), options_(options) {
    setWindowTitle(caption);
    const std::string& current = options_.Description;
    if (!current.empty())
        AddToHistoryList(history_, current, historyMaximum());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Descriptive title for results:"), this));
    titles_ = NewControl<QComboBox>(this, "DescriptionComboBox");
    titles_->setEditable(true);
    titles_->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the history as the user types: a title that begins
    // like an older one ("pca cov 1" before "pca cov 1e-9") would be
    // completed to it, and Enter would take the older title. The history
    // stays in the list.
    titles_->setCompleter(nullptr);
    titles_->setMinimumContentsLength(50);
    for (const std::string& t : history_)
        titles_->addItem(platform::fromFileText(t));
    titles_->setCurrentIndex(history_.empty() ? -1 : 0);
    if (history_.empty())
        titles_->setEditText(QString());
    // The last title is offered selected: typing replaces it, and End or a
    // click keeps it for editing.
    titles_->lineEdit()->selectAll();
    layout->addWidget(titles_);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TDescribeForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TDescribeForm::reject);
    help::connectHelp(*this, help, DescribeHelpContext);
}

void TDescribeForm::accept() {
    // Cut in bytes of the file encoding, after trimming, so the modules'
    // 80-character title field never overflows.
    std::string title = Trim(platform::toFileText(titles_->currentText()));
    if (title.size() > TitleBytes)
        title.resize(TitleBytes);
    options_.Description = title;
    if (!title.empty())
        AddToHistoryList(history_, title, historyMaximum());
    QDialog::accept();
}
