#include "main/window/TMatchingNamesMsgForm.h"

#include "main/commands/MessageMemo.h"
#include "help/core/HelpTopics.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>

TMatchingNamesMsgForm::TMatchingNamesMsgForm(const QStringList& lines, bool& suppress, QWidget* parent)
    : TDontShowMsgForm(QStringLiteral("Matching Row Names Message"), suppress, parent) {
    // A window of fixed size, as a single border has it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Memo = NewMessageMemo(this, lines.join(QLatin1Char('\n')), std::clamp<int>(lines.size() + 1, 3, 12));
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setMinimumWidth(Memo->fontMetrics().averageCharWidth() * 60);
    ShowDetailsButton =
        addBody(Memo, {QStringLiteral("Show Details")}, help::MatchingNamesHint, true).front();
    // Hiding ends the window's modal loop; the caller shows the details
    // and then this window again.
    connect(ShowDetailsButton, &QPushButton::clicked, this, [this] {
        DetailsRequested = true;
        hide();
    });
}
