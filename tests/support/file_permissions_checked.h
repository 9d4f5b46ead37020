#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vosk::test {

// While it lives, the calling thread is held to files' permissions even when it runs as root:
// the capabilities that pass over them leave its effective set, and come back after. Other
// threads keep theirs (capabilities are per thread).
class FilePermissionsChecked {
  public:
    FilePermissionsChecked() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~FilePermissionsChecked() {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    FilePermissionsChecked(const FilePermissionsChecked&) = delete;
    FilePermissionsChecked& operator=(const FilePermissionsChecked&) = delete;

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

}  // namespace vosk::test
