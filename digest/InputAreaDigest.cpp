// PLACEHOLDER: replaced by the real implementation
#include "digest/InputAreaDigest.h"

void OnInputAreaEvent() {}
