#pragma once

// Digests the text of InputArea when it is new; runs on the UI thread for every InputArea event.
void OnInputAreaEvent();

// Puts the remembered InputArea text back to its start-of-run state, the empty text (UI thread).
void ForgetLastSeenInput();
