#pragma once
// What assistive technology cannot find out by itself: the names of fields whose label comes after
// them.

#include <windows.h>

// A field takes its name from the label that comes just before it among the window's children; a
// field whose label comes later gets the label's text through the system's annotation service.
// UI thread, once the controls are made.
void AnnotateFields();
// Takes the annotations back and lets go of the service. UI thread, before the controls are
// destroyed.
void ClearFieldAnnotations();
