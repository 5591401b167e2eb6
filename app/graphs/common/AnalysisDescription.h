// The descriptive title the user gave the analysis, as pictures record it.
#pragma once

#include <QString>

namespace tavrel::app {
class OptionValues;
}

namespace graphs {

QString AnalysisDescription(const tavrel::app::OptionValues& options);

} // namespace graphs
