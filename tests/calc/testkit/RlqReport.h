#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// The RLQ eigenvalues of a fourth-corner report: the lines under
// "% of co-inertia", each the axis, the value and its share.
inline std::vector<double> rlqEigenvalues(const std::string& report) {
    std::vector<double> out;
    const std::size_t at = report.find("% of co-inertia");
    if (at == std::string::npos)
        return out;
    std::istringstream lines(report.substr(report.find('\n', at) + 1));
    for (std::string l; std::getline(lines, l);) {
        std::istringstream fields(l);
        int axis = 0;
        double value = 0, share = 0;
        if (!(fields >> axis >> value >> share) || axis != static_cast<int>(out.size()) + 1)
            break;
        out.push_back(value);
    }
    return out;
}
