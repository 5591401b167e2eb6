// The showing of a failed step's report and error text, as after a failed
// analysis.
#pragma once

#include <QString>

namespace tavrel::app {

class RunErrorHost {
  public:
    virtual ~RunErrorHost() = default;
    virtual void showRunError(const QString& errorText) = 0;
};

// The main window's error display; null while there is no main window.
RunErrorHost*& RunErrors();

} // namespace tavrel::app
