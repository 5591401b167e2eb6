#include "options/core/OptionValues.h"

#include "graphs/common/AnalysisDescription.h"

#include "platform/TextCodec.h"

namespace graphs {

QString AnalysisDescription() {
    return platform::fromFileText(tavrel::app::optionValues().Description);
}

} // namespace graphs
