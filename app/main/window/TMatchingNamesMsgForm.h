// "Matching Row Names Message": the warning that the row names of the main
// and second matrices differ, with the lines it is given. "Show Details"
// hides the window and marks the details as requested: its caller lists the
// unmatched names of both matrices and shows the window again.
#pragma once

#include "main/commands/TDontShowMsgForm.h"

#include <QStringList>

class TMatchingNamesMsgForm : public TDontShowMsgForm {
    Q_OBJECT
  public:
    TMatchingNamesMsgForm(const QStringList& lines, bool& suppress, QWidget* parent = nullptr);

    // Whether "Show Details" closed the window; asking clears the request.
    bool TakeDetailsRequest();

  private:
    bool detailsRequested_ = false;
};
