// The one-time hints after a run ("Ordination Graph Message", "Dendrogram
// Graph Message", "Species-Area Curves Graph Message", "NMS Stress Graph
// Message"): a read-only text, the check box "Don't show this message any
// more", OK and Help.
#pragma once

#include "main/commands/TDontShowMsgForm.h"
#include "help/core/HelpTopics.h"

#include <QString>
#include <QStringList>

class TGraphMsgForm : public TDontShowMsgForm {
    Q_OBJECT
  public:
    TGraphMsgForm(const QString& caption, const QStringList& lines, help::Topic helpTopic, bool& suppress,
                  QWidget* parent = nullptr);
};
