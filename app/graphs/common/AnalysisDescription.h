// The descriptive title the user gave the analysis, as pictures record it.
#pragma once

#include <QString>

namespace graphs {

QString AnalysisDescription();

} // namespace graphs
