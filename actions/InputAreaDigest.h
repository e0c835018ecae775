#pragma once

// Digests the text of InputArea when it is new; runs on the UI thread for every InputArea event.
void OnInputAreaEvent();

// Called in the UI step in which a worker wrote its file's description into InputArea: that text,
// while it stands unchanged, is the program's own and is never digested as typed text.
void NoteInputAreaDescribesFile();

// Puts the remembered InputArea text back to its start-of-run state, the empty text, and
// forgets any file description (UI thread).
void ForgetLastSeenInput();
