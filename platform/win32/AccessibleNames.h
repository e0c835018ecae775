#pragma once
// What assistive technology cannot find out by itself: some fields' names, and that HashField's
// text is news to be spoken wherever the focus is.

#include <windows.h>

// A field takes its name from the label that comes just before it among the window's children; a
// field whose label comes later gets the label's text through the system's annotation service.
// HashField becomes a polite live region. UI thread, once the controls are made.
void AnnotateFields();
// Tells screen readers that HashField's text has changed; nothing where it is no live region.
// UI thread, after the change.
void AnnounceLiveText(HWND control);
// Takes the annotations back and lets go of the service. UI thread, before the controls are
// destroyed.
void ClearFieldAnnotations();
