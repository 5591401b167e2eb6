/*
 * Decodes the analysis description from the file's text encoding into a QString for display.
 */
#include "options/core/OptionValues.h"

#include "graphs/common/AnalysisDescription.h"

#include "platform/TextCodec.h"

namespace graphs {

QString AnalysisDescription(const tavrel::app::OptionValues& options) {
    return platform::fromFileText(options.Description);
}

} // namespace graphs
