#include "options/core/OptionValues.h"

#include "options/TMatrixToGraphForm.h"

#include "matrix/SlotGuards.h"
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

QString q(const std::string& s) {
    return platform::fromFileText(s);
}
std::string s(const QString& q) {
    return platform::toFileText(q);
}

// The slot's file with the extension ".gph" in place of its own.
std::string graphTwin(const std::string& path) {
    return app::RemoveFileExt(path) + ".gph";
}

} // namespace

TMatrixToGraphForm::TMatrixToGraphForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                       int slot, QWidget* parent)
    : TableOptionsDialog(QStringLiteral(" Matrix To Graph"), kHelpContext, DefaultsKind::None, options, table,
                         parent),
      slot_(slot) {
    const app::TChildParams& record = table_.record(slot_);
    NewGraphOpenOptionRadioGroup = new RadioGroup(
        QStringLiteral("New Graph File"),
        {QStringLiteral("Don't open"), QStringLiteral("Open as Row"), QStringLiteral("Open as Column")},
        this);
    NewGraphOpenOptionRadioGroup->setIndex(DontOpen);
    body()->addWidget(NewGraphOpenOptionRadioGroup);

    SaveGraphFileAsGroupBox = new QGroupBox(QStringLiteral("Save ") + q(app::ExtractFileName(record.path)) +
                                                QStringLiteral(" to Graph File as"),
                                            this);
    auto* row = new QHBoxLayout(SaveGraphFileAsGroupBox);
    MatrixGraphFileEdit = new QLineEdit(SaveGraphFileAsGroupBox);
    MatrixGraphFileEdit->setReadOnly(true);
    GraphFileButton = new QPushButton(QStringLiteral("Browse"), SaveGraphFileAsGroupBox);
    GraphFileButton->setAutoDefault(false);
    row->addWidget(MatrixGraphFileEdit, 1);
    row->addWidget(GraphFileButton);
    body()->addWidget(SaveGraphFileAsGroupBox);
    connect(GraphFileButton, &QPushButton::clicked, this, [this] { GraphFileButtonClick(); });

    // The matrix's own ".gph" twin is proposed unless it exists: an
    // existing graph file is never overwritten without a choice.
    const std::string proposed = graphTwin(record.path);
    if (!QFileInfo::exists(q(proposed)))
        takeFile(proposed);
}

void TMatrixToGraphForm::takeFile(const std::string& path) {
    MatrixGraphFileEdit->setText(q(app::ExtractFileName(path)));
    MatrixGraphFileEdit->setToolTip(q(path));
    options_.Matrix = path;
}

void TMatrixToGraphForm::GraphFileButtonClick() {
    const app::TChildParams& record = table_.record(slot_);
    QString start;
    if (!MatrixGraphFileEdit->text().isEmpty())
        start = q(app::ExtractFilePath(s(MatrixGraphFileEdit->toolTip()))) + MatrixGraphFileEdit->text();
    else
        start = q(graphTwin(record.path));
    for (;;) {
        const QString chosen = platform::ui().saveFileName(QStringLiteral("Save As"), start,
                                                           QStringLiteral("Graph file (*.gph)|*.gph"));
        if (chosen.isEmpty())
            return;
        QString path = chosen;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".gph");
        int answer = app::CheckReservedFileName(path);
        if (answer == 1)
            answer = app::IsFileInUse(table_, path);
        if (answer == 6) {
            start = path;
            continue;
        }
        if (answer == 2)
            return;
        takeFile(s(path));
        return;
    }
}

bool TMatrixToGraphForm::ChecksPass() {
    if (MatrixGraphFileEdit->text().isEmpty()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Please select a graph file name."));
        return Refuse(MatrixGraphFileEdit);
    }
    return true;
}
