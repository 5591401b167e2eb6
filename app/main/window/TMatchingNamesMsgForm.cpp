#include "main/window/TMatchingNamesMsgForm.h"

#include "main/commands/MessageMemo.h"
#include "help/core/HelpTopics.h"
#include "platform/TitleFit.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

TMatchingNamesMsgForm::TMatchingNamesMsgForm(const QStringList& lines, bool& suppress, QWidget* parent)
    : TDontShowMsgForm(QStringLiteral("Matching Row Names Message"), suppress, parent) {
    // A window of fixed size, as a single border has it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Lines wrap at about sixty characters, or at the width its title bar
    // needs, so that no window manager cuts the title of the fixed window;
    // the memo grows to hold every wrapped line.
    const QMargins margins = layout()->contentsMargins();
    const int wrapWidth = std::max(fontMetrics().averageCharWidth() * 60,
                                   platform::titleWidth(windowTitle()) - margins.left() - margins.right());
    QPlainTextEdit* memo = NewMessageMemo(this, lines.join(QLatin1Char('\n')),
                                          std::clamp<int>(lines.size() + 1, 3, 12), wrapWidth);
    memo->setObjectName(QStringLiteral("Memo"));
    QPushButton* details =
        addBody(memo, {QStringLiteral("Show Details")}, help::MatchingNamesHint, true).front();
    details->setObjectName(QStringLiteral("ShowDetailsButton"));
    // Hiding ends the window's modal loop; the caller shows the details
    // and then this window again.
    connect(details, &QPushButton::clicked, this, [this] {
        detailsRequested_ = true;
        hide();
    });
}

bool TMatchingNamesMsgForm::TakeDetailsRequest() {
    return std::exchange(detailsRequested_, false);
}
