// PLACEHOLDER: replaced by the real implementation
#include "results/CompareWithReference.h"

void CompareWithReference() {}
