#pragma once

// A calendar date and time of day as the local clock shows it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// What a file shows when its creation time cannot be read.
inline constexpr LocalDateTime ZeroDate{};
