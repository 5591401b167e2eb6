// Distance measure list and check.
#include "options/DistanceMeasures.h"

#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"

QStringList DistanceMeasureNames() {
    // The position is the held value. ClusterDistanceNames removes entry 7 by index and
    // DistanceMeasureAccepted takes 9 and above as the Gower pair, so a change of order here
    // affects both.
    return {QStringLiteral("Sorensen (Bray-Curtis)"),
            QStringLiteral("Relative Sorensen"),
            QStringLiteral("Jaccard"),
            QStringLiteral("Euclidean (Pythagorean)"),
            QStringLiteral("Relative Euclidean"),
            QStringLiteral("Correlation"),
            QStringLiteral("Chi-squared"),
            QStringLiteral("Squared Euclidean"),
            QStringLiteral("Morisita-Horn"),
            QStringLiteral("Gower"),
            QStringLiteral("Gower ignore 0,0")};
}

bool DistanceMeasureAccepted(tavrel::app::SlotTable& table, int measure) {
    // Only the two Gower measures handle categorical columns.
    if (measure >= 9)
        return true;
    // Reached for measures 0 to 8. The helper answers true when it has refused, hence the
    // negation.
    return !tavrel::app::RejectCategoricalForDistance(table, tavrel::app::MainSlot);
}
