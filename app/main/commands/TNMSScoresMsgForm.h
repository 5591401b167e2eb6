// "NMS Scores Message": what NMS Scores does, shown before its set-up
// unless switched off. OK goes on to the set-up; Cancel stops the command.
#pragma once

#include "main/commands/TDontShowMsgForm.h"

class TNMSScoresMsgForm : public TDontShowMsgForm {
    Q_OBJECT
  public:
    explicit TNMSScoresMsgForm(bool& suppressNMSScoresMsg, QWidget* parent = nullptr);
};
