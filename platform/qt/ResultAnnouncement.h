#pragma once
// HashField's new texts told to a screen reader where the focus is. Orca speaks changes of the
// focused object only and Qt 6.4 cannot send AT-SPI's announcement, so each text goes out as a new
// description of the focused control, the way Orca asks applications to tell news. UI thread only.

class QString;
class QWidget;

// Told at once while the program has the focus; otherwise the latest one is told when the focus
// comes back. An empty text is nothing to tell.
void AnnounceHashFieldText(const QString& text);

// The focus's return to one of our windows tells what waited; the watch ends with the window.
void WatchFocusForAnnouncements(QWidget* window);
