#pragma once
// Sets TZ for the life of the object.

#include <optional>
#include <string>

namespace support {

class TimeZone {
  public:
    explicit TimeZone(const char* zone);
    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

} // namespace support
