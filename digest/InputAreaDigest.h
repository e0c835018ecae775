#pragma once

// Digests the text of InputArea when it is new; runs on the UI thread for every InputArea event.
void OnInputAreaEvent();
