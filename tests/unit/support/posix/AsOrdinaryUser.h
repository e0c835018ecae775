#pragma once
// File access as an ordinary user for the calling thread, so that permission bits hold for a test
// run by root too. Active tells whether the switch took.

namespace support {

class AsOrdinaryUser {
  public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool Active() const { return active_; }

  private:
    bool active_ = false;
};

} // namespace support
