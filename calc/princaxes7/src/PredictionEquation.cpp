/*
 * Builds the equations' text one term at a time: predictionTerm formats a variable's numbers into
 * fixed fields, with the standard deviation for correlations alone, and appendTerm squeezes the
 * padding out as it joins the term to the line.
 */
#include "princaxes7/PredictionEquation.h"

#include "calc/FieldFormat.h"

#include "princaxes7/PcaStatistics.h"

namespace princaxes {

namespace {
bool overflowed(const std::string& field) {
    return field.find('*') != std::string::npos;
}
} // namespace

bool predictionTerm(int form, bool first, double coefficient, const std::string& name, float mean, float sd,
                    std::string& term) {
    namespace fmt = calc::fmt;
    const std::string c = fmt::F(coefficient, 16, 8);
    const std::string mu = fmt::F(mean, 16, 6);
    if (overflowed(c) || overflowed(mu))
        return false;
    term = first ? "  ((" : "+ ((";
    term += c;
    term += ") * (";
    term += fmt::A(name, 12);
    term += " - (";
    term += mu;
    if (form == FormCorrelation) {
        const std::string s = fmt::F(sd, 16, 6);
        if (overflowed(s))
            return false;
        term += ")) / ";
        term += s;
        term += ")";
    } else {
        term += ")))";
    }
    // The opening, two numbers and name take 4 + 16 + 5 + 12 + 4 + 16 = 57 characters; the
    // correlation tail adds 5 + 16 + 1, so 79 fit in the 80.
    term = fmt::A(term, 80);
    return true;
}

void appendTerm(std::string& line, const std::string& term, bool first) {
    const std::string_view body = calc::fmt::trimRight(term);
    if (!first)
        line += ' ';
    // The start of a term counts as following a blank, so its leading
    // blanks are dropped.
    char previous = ' ';
    for (char ch : body) {
        if (ch == ' ' && (previous == ' ' || previous == '('))
            continue;
        line += ch;
        previous = ch;
    }
}

} // namespace princaxes
