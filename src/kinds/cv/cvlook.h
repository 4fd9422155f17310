#pragma once
// The CV's composed parts, as every look prints them: only from the parts that are filled, and
// empty when none is. The model the looks are filled from is CvKind::lookModel().
#include "kinds/lookmodel.h"

namespace LookText {
QString degree(const CVDocument &document);
QString gcses(const CVDocument &document);
QString dateOfBirth(const CVDocument &document);
} // namespace LookText
