/*
 * Joins the hint's lines into one memo, sized for at least three lines, and hands it to the
 * suppressible base dialog as its body.
 */
#include "main/window/TGraphMsgForm.h"

#include "main/commands/MessageMemo.h"

#include <QPlainTextEdit>

TGraphMsgForm::TGraphMsgForm(const QString& caption, const QStringList& lines, help::Topic helpTopic,
                             bool& suppress, QWidget* parent)
    : TDontShowMsgForm(caption, suppress, parent) {
    QPlainTextEdit* memo =
        NewMessageMemo(this, lines.join(QLatin1Char('\n')), std::max<int>(lines.size(), 3));
    memo->setObjectName(QStringLiteral("Memo"));
    addBody(memo, {}, helpTopic, true);
}
