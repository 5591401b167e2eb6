// The warning that the chosen linkage method does not suit the chosen
// distance measure. OK goes on with the analysis, Cancel stops it.
#pragma once

#include "options/SetupDialog.h"

class TClustrWarningForm : public SetupDialog {
    Q_OBJECT
  public:
    // `method` is the held linkage method; it names the method in the label
    // "MethodLabel".
    explicit TClustrWarningForm(int method, QWidget* parent = nullptr);
};
