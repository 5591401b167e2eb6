// One line of the principal components report, built field by field. A
// number too wide for its field shows as asterisks and fails the line:
// nothing after that field is appended, as a classic formatted write stops
// at the first field it cannot convert.
#pragma once

#include <string>
#include <string_view>

namespace princaxes {

class ReportLine {
  public:
    // Text that cannot fail (names, labels, blanks).
    ReportLine& text(std::string_view t);
    // A formatted number: the field is appended, and when it is all
    // asterisks the line counts as failed from here on.
    ReportLine& number(const std::string& field);

    bool failed() const { return failed_; }
    const std::string& str() const { return line_; }

  private:
    std::string line_;
    bool failed_ = false;
};

} // namespace princaxes
