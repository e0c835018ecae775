#pragma once

// The action of SaveButton.
void SaveReport();
