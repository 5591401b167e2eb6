// Distance list of the cluster dialogs.
#include "options/ClusterDistances.h"

#include "options/DistanceMeasures.h"

namespace {
constexpr int SquaredEuclidean = 7;
constexpr int ChiSquared = 6;
constexpr int GowerIgnoreZeros = 10;
constexpr int MedianMethod = 2;
constexpr int WardMethod = 5;
constexpr int McQuittyMethod = 7;
} // namespace

QStringList ClusterDistanceNames() {
    QStringList names = DistanceMeasureNames();
    // Removal is by position, so entries 0 to 6 keep their index and Morisita-Horn moves from 8 to
    // 7.
    names.removeAt(SquaredEuclidean);
    return names;
}

int ClusterDistanceIndex(int held) {
    // Held 6 stays 6, held 8 gives 7 and held 10 gives 9; the unlisted 7 falls on 6 as well.
    return held > ChiSquared ? held - 1 : held;
}

std::uint16_t ClusterDistanceHeld(int index) {
    // Undoes ClusterDistanceIndex: index 6 stays 6, index 7 becomes 8, and 7 itself is not
    // produced. A negative index, as a combo box without a selection reports, becomes 0 because
    // the unsigned result would otherwise wrap to 65535.
    return static_cast<std::uint16_t>(index > ChiSquared ? index + 1 : (index < 0 ? 0 : index));
}

bool ClusterLinkageIncompatible(int heldDistance, int method, bool gowerZeros) {
    // These are held values, not list indexes: Gower ignore 0,0 is 10 here although the cluster
    // list has it at 9.
    const bool semimetric = heldDistance == 0 || heldDistance == 1 || heldDistance == 2 ||
                            (gowerZeros && heldDistance == GowerIgnoreZeros);
    return semimetric && (method == MedianMethod || method == WardMethod || method == McQuittyMethod);
}

QString ClusterLinkageName(int method) {
    switch (method) {
    case MedianMethod:
        return QStringLiteral("Median");
    case WardMethod:
        return QStringLiteral("Ward's");
    case McQuittyMethod:
        return QStringLiteral("McQuitty's");
    default:
        return QString();
    }
}

QStringList ClusterLinkageMethodNames() {
    // The position is the method number, so Median, Ward's and McQuitty's must stay at 2, 5 and 7
    // to agree with the constants above.
    return {QStringLiteral("Nearest Neighbor"), QStringLiteral("Farthest Neighbor"),
            QStringLiteral("Median"),           QStringLiteral("Group Average"),
            QStringLiteral("Centroid"),         QStringLiteral("Ward's Method"),
            QStringLiteral("Flexible Beta"),    QStringLiteral("McQuitty's Method")};
}

QStringList ClusterInformationNames() {
    return {QStringLiteral("None"), QStringLiteral("Short version (1 line per cluster cycle)"),
            QStringLiteral("Long version (group memberships) ")};
}
