// Matrix to graph dialog.
// The options header uses the name "slots", a Qt macro: it comes first.
#include "options/core/OptionValues.h"

#include "options/TMatrixToGraphForm.h"

#include "main/Utils.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace tavrel::app;

namespace {

// The slot's file with the graph file's extension.
QString graphTwin(const std::string& matrixPath) {
    const QFileInfo info(QString::fromStdString(matrixPath));
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".gph"));
}

} // namespace

TMatrixToGraphForm::TMatrixToGraphForm(int slot, QWidget* parent)
    : SetupDialog(QString::fromStdString(SlotRecord(slot).name) + QStringLiteral(" Matrix To Graph"), 11501,
                  DefaultsKind::None, parent),
      slot_(slot) {
    const TChildParams& record = SlotRecord(slot);
    NewGraphOpenOptionRadioGroup = new RadioGroup(
        QStringLiteral("New Graph File"),
        {QStringLiteral("Don't open"), QStringLiteral("Open as Row"), QStringLiteral("Open as Column")},
        this);
    NewGraphOpenOptionRadioGroup->setIndex(0);
    SaveGraphFileAsGroupBox =
        new QGroupBox(QStringLiteral("Save ") + platform::fromFileText(record.fileName) +
                          QStringLiteral(" to Graph File as"),
                      this);
    MatrixGraphFileEdit = new QLineEdit(SaveGraphFileAsGroupBox);
    MatrixGraphFileEdit->setReadOnly(true);
    GraphFileButton = new QPushButton(tr("Browse..."), SaveGraphFileAsGroupBox);
    GraphFileButton->setAutoDefault(false);
    auto* row = new QHBoxLayout(SaveGraphFileAsGroupBox);
    row->addWidget(MatrixGraphFileEdit, 1);
    row->addWidget(GraphFileButton);
    body()->addWidget(NewGraphOpenOptionRadioGroup);
    body()->addWidget(SaveGraphFileAsGroupBox);

    // An existing graph file is not proposed: the user must choose to
    // replace it.
    const QString proposed = graphTwin(record.path);
    if (!QFileInfo::exists(proposed)) {
        MatrixGraphFileEdit->setText(QFileInfo(proposed).fileName());
        MatrixGraphFileEdit->setToolTip(proposed);
        optionValues().Matrix = proposed.toStdString();
    }
    connect(GraphFileButton, &QPushButton::clicked, this, &TMatrixToGraphForm::GraphFileButtonClick);
}

void TMatrixToGraphForm::GraphFileButtonClick() {
    for (;;) {
        const QString start =
            MatrixGraphFileEdit->text().isEmpty()
                ? graphTwin(SlotRecord(slot_).path)
                : QFileInfo(MatrixGraphFileEdit->toolTip()).dir().filePath(MatrixGraphFileEdit->text());
        const QString picked = platform::ui().saveFileName(QStringLiteral("Save As"), start,
                                                           QStringLiteral("Graph file (*.gph)"));
        if (picked.isEmpty())
            return;
        int answer = CheckReservedFileName(picked);
        if (answer == 1)
            answer = IsFileInUse(picked);
        if (answer == 6)
            continue;
        if (answer == 2)
            return;
        ChooseGraphFile(picked);
        return;
    }
}

void TMatrixToGraphForm::ChooseGraphFile(const QString& path) {
    MatrixGraphFileEdit->setText(QFileInfo(path).fileName());
    MatrixGraphFileEdit->setToolTip(path);
    optionValues().Matrix = path.toStdString();
}

bool TMatrixToGraphForm::ChecksPass() {
    if (!MatrixGraphFileEdit->text().isEmpty())
        return true;
    platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Please select a graph file name."));
    return Refuse(MatrixGraphFileEdit);
}
