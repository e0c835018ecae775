#pragma once
// File access and capabilities as an ordinary user for the calling thread, so that permission bits
// hold for a test run by root too, and files of others are read as their non-owner reads them
// (no read lease). Threads started meanwhile keep the same. Active tells whether the switch took.

#include <linux/capability.h>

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
    bool dropped_ = false;
    __user_cap_data_struct capabilities_[_LINUX_CAPABILITY_U32S_3] = {};
};

} // namespace support
