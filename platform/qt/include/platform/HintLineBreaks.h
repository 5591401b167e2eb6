// Tool tips with "\n" line breaks whatever their setter wrote. Installed
// once on the application, it converts a widget's tool tip as it is set and
// the text of the tip label that QToolTip::showText shows, before either is
// painted (see plainTextLines).
#pragma once

#include <QObject>

namespace platform {

class HintLineBreaks : public QObject {
  public:
    // Installs the one filter on the application (again: no effect).
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
