/*
 * Replaces each out-of-range output setting in a copy with its factory default; valid fields and
 * the original record stay as they were.
 */
#include "graphs/common/core/TOutputSettings.h"

#include <algorithm>

namespace graphs {

TOutputSettings TOutputSettings::checked() const {
    // The fallbacks come from the header's member initialisers, so a changed default takes effect
    // here too.
    const TOutputSettings d;
    TOutputSettings s = *this;
    // The resolution moves in whole hundreds: anything else takes the factory value.
    if (s.GraphResolution < 100 || s.GraphResolution > 700 || s.GraphResolution % 100 != 0)
        s.GraphResolution = d.GraphResolution;
    if (s.GraphSizeUnit < 0 || s.GraphSizeUnit > 2)
        s.GraphSizeUnit = d.GraphSizeUnit;
    // Only a lower limit applies: 0 becomes 600, while 5000 stays.
    if (s.PublicationDPI < 1)
        s.PublicationDPI = d.PublicationDPI;
    if (s.PrintPagePercent < 1 || s.PrintPagePercent > 100)
        s.PrintPagePercent = d.PrintPagePercent;
    if (s.PrintTopMarginPercent < 0 || s.PrintTopMarginPercent > 100)
        s.PrintTopMarginPercent = d.PrintTopMarginPercent;
    if (s.PrintLeftMarginPercent < 0 || s.PrintLeftMarginPercent > 100)
        s.PrintLeftMarginPercent = d.PrintLeftMarginPercent;
    // Replaced, not clamped: 150 becomes 80, not 100.
    if (s.JpegQuality < 1 || s.JpegQuality > 100)
        s.JpegQuality = d.JpegQuality;
    if (s.TiffCompression < 0 || s.TiffCompression > 3)
        s.TiffCompression = d.TiffCompression;
    return s;
}

} // namespace graphs
