#pragma once
// Files dropped on the window. FileDrops.cpp also defines the drop list of seam/WindowSystem.h.

class QDropEvent;

// Takes a drag (enter, move or drop) that carries local files, as a copy; each drop is queued as
// FilesDropped with its list of paths. False for anything else.
bool TakeFileDrag(QDropEvent* event);
