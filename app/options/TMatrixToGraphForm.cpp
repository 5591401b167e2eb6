/*
 * Chooses the graph file to be written from one matrix slot and how it is opened afterwards. The
 * constructor proposes a file name and Browse can replace it; both go through takeFile, which
 * keeps the edit, its tool tip and options_.Matrix in step. The path thus reaches the options as
 * soon as it is chosen, not when the dialog is accepted. ChecksPass only makes sure that a name is
 * there, and Opening is read from the radio group.
 */
#include "options/core/OptionValues.h"

#include "options/TMatrixToGraphForm.h"

#include "matrix/SlotGuards.h"
#include "base/DialogControls.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace app = tavrel::app;

namespace {

constexpr help::Topic kHelpContext = help::MatrixToGraph;

// The slot's file with the extension ".gph" in place of its own.
std::string graphTwin(const std::string& path) {
    // For example, "plots/site.qel" becomes "plots/site.gph".
    return app::RemoveFileExt(path) + ".gph";
}

} // namespace

TMatrixToGraphForm::TMatrixToGraphForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                       int slot, QWidget* parent)
    : TableOptionsDialog(QStringLiteral(" Matrix To Graph"), kHelpContext, DefaultsKind::None, options, table,
                         parent),
      slot_(slot) {
    const app::TChildParams& record = table_.record(slot_);
    opening_ = NewControl<RadioGroup>(this, "NewGraphOpenOptionRadioGroup", QStringLiteral("New Graph File"),
                                      QStringList{QStringLiteral("Don't open"), QStringLiteral("Open as Row"),
                                                  QStringLiteral("Open as Column")});
    // The captions above stand in the order of OpenChoice, and Opening() casts the index straight
    // to that enum. Both have to be changed together.
    opening_->setIndex(DontOpen);
    body()->addWidget(opening_);

    auto* saveAs = NewControl<QGroupBox>(this, "SaveGraphFileAsGroupBox",
                                         QStringLiteral("Save ") +
                                             platform::fromFileText(app::ExtractFileName(record.path)) +
                                             QStringLiteral(" to Graph File as"));
    auto* row = new QHBoxLayout(saveAs);
    file_ = NewControl<QLineEdit>(saveAs, "MatrixGraphFileEdit");
    file_->setReadOnly(true);
    auto* browse = NewControl<QPushButton>(saveAs, "GraphFileButton", QStringLiteral("Browse"));
    browse->setAutoDefault(false);
    row->addWidget(file_, 1);
    row->addWidget(browse);
    body()->addWidget(saveAs);
    connect(browse, &QPushButton::clicked, this, [this] { GraphFileButtonClick(); });

    // The matrix's own ".gph" twin is proposed unless it exists: an
    // existing graph file is never overwritten without a choice.
    const std::string proposed = graphTwin(record.path);
    // If the twin exists the edit stays empty, and ChecksPass refuses until the user has picked a
    // file with Browse.
    if (!QFileInfo::exists(platform::fromFileText(proposed)))
        takeFile(proposed);
}

TMatrixToGraphForm::OpenChoice TMatrixToGraphForm::Opening() const {
    return static_cast<OpenChoice>(opening_->index());
}

// The edit shows only the file name, so the tool tip is the control that holds the full path.
// GraphFileButtonClick reads the folder back from it.
void TMatrixToGraphForm::takeFile(const std::string& path) {
    file_->setText(platform::fromFileText(app::ExtractFileName(path)));
    file_->setToolTip(platform::fromFileText(path));
    options_.Matrix = path;
}

void TMatrixToGraphForm::GraphFileButtonClick() {
    const app::TChildParams& record = table_.record(slot_);
    QString start;
    if (!file_->text().isEmpty())
        start = platform::fromFileText(app::ExtractFilePath(platform::toFileText(file_->toolTip()))) +
                file_->text();
    else
        start = platform::fromFileText(graphTwin(record.path));
    // Repeats until a name is accepted or the user gives up. Leaving by either return before
    // takeFile keeps the earlier file.
    for (;;) {
        const QString chosen = platform::ui().saveFileName(QStringLiteral("Save As"), start,
                                                           QStringLiteral("Graph file (*.gph)|*.gph"));
        if (chosen.isEmpty())
            return;
        QString path = chosen;
        // Only a name without any extension gets one: "site" becomes "site.gph", but "site.v2"
        // already has the suffix "v2" and is left as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".gph");
        // The second check runs only if the first answers 1, and its answer then replaces the
        // first one.
        int answer = app::CheckReservedFileName(path);
        if (answer == 1)
            answer = app::IsFileInUse(table_, path);
        // Answer 6 opens the dialog again, starting from the name just tried, and 2 ends without a
        // change. Other answers accept the path.
        if (answer == 6) {
            start = path;
            continue;
        }
        if (answer == 2)
            return;
        takeFile(platform::toFileText(path));
        return;
    }
}

bool TMatrixToGraphForm::ChecksPass() {
    if (file_->text().isEmpty()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Please select a graph file name."));
        return Refuse(file_);
    }
    return true;
}
