#pragma once

// The action of CompareButton.
void CompareWithReference();
