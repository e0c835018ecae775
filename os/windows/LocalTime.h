#pragma once
// Universal time to the local time of the system's zone, with the zone's rules of the local date's
// own year: a date of another year keeps the offset it had then, as Explorer shows it.

#include <windows.h>

// This year's rules where the year's own cannot be had; false where neither can.
bool LocalTimeOf(const SYSTEMTIME& universal, SYSTEMTIME& local);

// The system's zone functions the conversion asks; tests stand in others for a zone whose history
// the system does not hold.
struct ZoneFunctions {
    DWORD(WINAPI* currentZone)(PDYNAMIC_TIME_ZONE_INFORMATION);
    BOOL(WINAPI* rulesForYear)(USHORT, PDYNAMIC_TIME_ZONE_INFORMATION, LPTIME_ZONE_INFORMATION);
};
void ReplaceZoneFunctions(const ZoneFunctions& replacement);
void RestoreZoneFunctions();
