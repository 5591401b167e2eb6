// The prediction equations of principal components: for each axis, the
// score of a new sample unit as a linear function of its raw values,
//   form 1 (correlation):  sum_j ((v_j) * (x_j - (mean_j)) / sd_j)
//   form 2 (covariance):   sum_j ((v_j) * (x_j - (mean_j)))
// written as text that a spreadsheet formula or a reader can follow.
#pragma once

#include <string>

namespace princaxes {

// The 80-character fixed-field text of one term (coefficient F16.8, mean
// and standard deviation F16.6, name 12 characters). The first term starts
// with two blanks, every later one with "+ ". False when a number does not
// fit its field.
bool predictionTerm(int form, bool first, double coefficient, const std::string& name, float mean, float sd,
                    std::string& term);

// Appends a term to the equation line without its padding: trailing blanks
// go, and so does every blank that follows a blank or an opening
// parenthesis already copied; a later term is preceded by one blank.
void appendTerm(std::string& line, const std::string& term, bool first);

} // namespace princaxes
