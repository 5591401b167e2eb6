/*
 * Supplies the text and the Cancel button for the NMS Scores message; the base class receives the
 * caller's suppress switch by reference.
 */
#include "main/commands/TNMSScoresMsgForm.h"

#include "main/commands/MessageMemo.h"
#include "help/core/HelpTopics.h"

#include <QPlainTextEdit>
#include <QPushButton>

TNMSScoresMsgForm::TNMSScoresMsgForm(bool& suppressNMSScoresMsg, QWidget* parent)
    : TDontShowMsgForm(QStringLiteral("NMS Scores Message"), suppressNMSScoresMsg, parent) {
    auto* memo =
        NewMessageMemo(this, QStringLiteral("NMS Scores calculates scores for new items based on\n"
                                            "an existing gradient model.  The model consists of a set\n"
                                            "of ordination scores (a saved graph file) and the original\n"
                                            "data upon which those scores are based.  The new\n"
                                            "items should be present in the main matrix."));
    // One extra caption is passed, so the first button returned is Cancel. It gets an object name
    // to be found by, and its click ends the dialog as rejected.
    QPushButton* cancel = addBody(memo, {QStringLiteral("Cancel")}, help::NmsScoresHint, false).front();
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
