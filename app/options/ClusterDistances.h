// The lists of the cluster dialogs. The ten distance measures: the eleven of the other
// set-up dialogs without "Squared Euclidean". The held value keeps the
// eleven-measure numbering, so from "Morisita-Horn" on the list index and
// the held value differ by one.
#pragma once

#include <QStringList>
#include <cstdint>

QStringList ClusterDistanceNames();

// The list index that shows a held value; a held "Squared Euclidean" (7)
// shows as "Chi-squared".
int ClusterDistanceIndex(int held);

// The held value of a list index.
std::uint16_t ClusterDistanceHeld(int index);

// Linkage methods that need a metric distance, and the measures that are
// not: Median, Ward's and McQuitty's against Sorensen, Relative Sorensen,
// Jaccard and (when `gowerZeros` counts) Gower ignore 0,0.
bool ClusterLinkageIncompatible(int heldDistance, int method, bool gowerZeros);

// The incompatibility warning's method name: "Median", "Ward's",
// "McQuitty's", or empty for the other methods.
QString ClusterLinkageName(int method);

// The eight linkage methods in the order of their held values, and the
// three choices of cluster information.
QStringList ClusterLinkageMethodNames();
QStringList ClusterInformationNames();
