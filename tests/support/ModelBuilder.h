/*
 * Declares one-call builders for each model record type, so tests can assemble ModelArrays by
 * hand. Measures come either as independent ones, with positive and negative totals, or as
 * weighted ones that name a source and a weighting dimension.
 */
#pragma once
// Model records made in one call each, for hand-built models in tests.

#include <string>

#include "designer/model/ModelRecords.h"

namespace vantorell::test {

TDimensionRecord dimension(const std::string& name, const std::string& code);
TCategoryRecord category(const std::string& name, const std::string& code, int level,
                         int dimensionIndex);
TMeasureRecord independent(const std::string& name, const std::string& code, double positive,
                           double negative, int irregularityType, int globalPercent);
TMeasureRecord weighted(const std::string& name, const std::string& code, int source,
                        int weightingDimension);
// share takes integer positive and negative shares, while ratios takes minimum, maximum and
// average as doubles; both are for one measure, dimension and category.
TMeasureValueRecord share(int measure, int dimensionIndex, int categoryIndex, int positive,
                          int negative);
TMeasureValueRecord ratios(int measure, int dimensionIndex, int categoryIndex, double minimum,
                           double maximum, double average);
TIrregularityRecord irregularity(int measure, int dimensionIndex, double standard,
                                 double interFamily, int family);

}  // namespace vantorell::test
