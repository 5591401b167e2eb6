/*
 * Builds the button row of an error-list window and carries out its copy command. A click on the
 * results button asks for the current lines, hides the dialog for the result check, shows it
 * again, then writes the block to the result file and lets the main window show it. The button is
 * disabled only once that path has succeeded.
 */
#include "matrix/ErrorListCopy.h"

#include "base/FileChecks.h"
#include "base/DialogControls.h"
#include "help/HelpService.h"
#include "base/core/FileUtils.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/core/RepairReport.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <chrono>

namespace app = tavrel::app;

bool CopyErrorListToResults(QDialog& dialog, const std::vector<std::string>& lines,
                            const ErrorListCopyServices& services) {
    // QDialog's own hide() would end a modal exec() and so close the window
    // as cancelled; hiding it as a plain widget keeps it running.
    dialog.QWidget::setVisible(false);
    const bool passed = !services.resultCheck || services.resultCheck();
    // Shown again before the outcome is looked at, so that a refused check also leaves the user
    // with the window.
    dialog.show();
    if (!passed)
        return false;
    const std::string caption = platform::toFileText(dialog.windowTitle());
    const std::string path =
        app::IncludeTrailingSeparator(services.workFolder) + tavrel::workfiles::ResultFile;
    const std::string text = app::RepairReport::ErrorList(caption, lines, std::chrono::system_clock::now());
    std::string reason;
    if (!app::WriteResultBlock(path, text, false, &reason)) {
        platform::ui().messageBox(
            platform::MsgKind::Error,
            app::WithReason(QStringLiteral("File access error ") + QString::fromStdString(path), reason));
        return false;
    }
    if (services.showResult)
        services.showResult();
    return true;
}

ErrorListButtons NewErrorListButtons(QDialog& dialog, const char* okName, const QString& okText,
                                     std::function<std::vector<std::string>()> lines,
                                     ErrorListCopyServices services, help::Topic helpTopic) {
    // The layout has no parent yet: the caller has to add it to the dialog's own layout.
    ErrorListButtons row{};
    row.layout = new QHBoxLayout;
    row.results = NewControl<QPushButton>(&dialog, "ResultsButton", QStringLiteral("Copy to Results"));
    // Buttons in a QDialog are auto-default unless told otherwise; with that off, Enter on this
    // button still goes to the default OK button.
    row.results->setAutoDefault(false);
    row.ok = NewControl<QPushButton>(&dialog, okName, okText);
    row.ok->setDefault(true);
    row.cancel = NewControl<QPushButton>(&dialog, "CancelButton", QStringLiteral("Cancel"));
    row.cancel->setAutoDefault(false);
    auto* helpButton = NewControl<QPushButton>(&dialog, "HelpButton", QStringLiteral("Help"));
    helpButton->setAutoDefault(false);
    row.layout->addWidget(row.results);
    row.layout->addStretch(1);
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    row.layout->addWidget(helpButton);
    QPushButton* results = row.results;
    // `lines` is called at each click, so the list is the one of that moment. With the dialog as
    // context object, the connection ends when the dialog does.
    QObject::connect(results, &QPushButton::clicked, &dialog,
                     [&dialog, results, lines = std::move(lines), services = std::move(services)] {
                         if (CopyErrorListToResults(dialog, lines(), services))
                             results->setEnabled(false);
                     });
    help::connectHelp(dialog, helpButton, helpTopic);
    return row;
}
