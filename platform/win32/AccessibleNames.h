#pragma once
// Names for assistive technology that the system cannot find by itself.

// A field takes its name from the label that comes just before it among the window's children; a
// field whose label comes later gets the label's text through the system's annotation service.
// UI thread, once the controls are made.
void AnnotateFieldNames();
// Takes those names back and lets go of the service. UI thread, before the controls are destroyed.
void ClearFieldNames();
