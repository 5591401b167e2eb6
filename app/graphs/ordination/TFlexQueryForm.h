// "Flexibility": the one-time question whether a smoothing flexibility left
// at the old default of 3 should take the new default of 8.2.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;

namespace graphs {

// "SuppressFlexMsg": the question is not asked again.
bool& SuppressFlexibilityQuery();

class TFlexQueryForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFlexQueryForm(QWidget* parent = nullptr);
    // Whatever closes the dialog, the check box's state is kept.
    void done(int result) override;

  private:
    QCheckBox* dontShow_;
};

// The callers' rule: asks only when `flexibility` is "3" and the question is
// not suppressed; "Yes" turns it into "8.2". True when the value changed.
bool QueryFlexibility(std::string& flexibility, QWidget* parent = nullptr);

} // namespace graphs
