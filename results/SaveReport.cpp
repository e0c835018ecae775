// PLACEHOLDER: replaced by the real implementation
#include "results/SaveReport.h"

void SaveReport() {}
