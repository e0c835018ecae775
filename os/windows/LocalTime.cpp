#include "os/windows/LocalTime.h"

namespace {

constexpr ZoneFunctions SystemZone = {GetDynamicTimeZoneInformation, GetTimeZoneInformationForYear};
ZoneFunctions Zone = SystemZone;

bool WithRulesOf(USHORT year, DYNAMIC_TIME_ZONE_INFORMATION& zone, const SYSTEMTIME& universal,
                 SYSTEMTIME& local) {
    TIME_ZONE_INFORMATION rules{};
    return Zone.rulesForYear(year, &zone, &rules) &&
           SystemTimeToTzSpecificLocalTime(&rules, &universal, &local);
}

} // namespace

// Without a zone, SystemTimeToTzSpecificLocalTime applies this year's rules to every date: only
// where the year's own cannot be had.
bool LocalTimeOf(const SYSTEMTIME& universal, SYSTEMTIME& local) {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (Zone.currentZone(&zone) == TIME_ZONE_ID_INVALID ||
        !WithRulesOf(universal.wYear, zone, universal, local))
        return SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
    // Around New Year the local date may be of the year before or after, whose rules then apply.
    // Should those put it back into the first year, the first result stands.
    if (local.wYear == universal.wYear)
        return true;
    SYSTEMTIME other{};
    if (WithRulesOf(local.wYear, zone, universal, other) && other.wYear == local.wYear)
        local = other;
    return true;
}

void ReplaceZoneFunctions(const ZoneFunctions& replacement) {
    Zone = replacement;
}

void RestoreZoneFunctions() {
    Zone = SystemZone;
}
