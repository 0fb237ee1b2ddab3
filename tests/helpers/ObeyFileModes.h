// Holds the calling thread to file modes as any ordinary user is, so that a test of a
// read-only file or folder means the same when the tests run as root: root overrides
// modes through three capabilities, which are dropped from the thread's effective set
// while the guard lives and raised again from the permitted set afterwards. For an
// ordinary user there is nothing to drop. Capabilities are per thread on Linux, and
// the settings store does its file work on the calling thread.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <fcntl.h>
#include <string>

namespace lark::testing {

class ObeyFileModes {
public:
    ObeyFileModes() { set(false); }
    ~ObeyFileModes() { set(true); }
    ObeyFileModes(const ObeyFileModes&) = delete;
    ObeyFileModes& operator=(const ObeyFileModes&) = delete;

    // Whether this thread may write into `file` (an existing file) as things stand.
    static bool canWriteFile(const std::string& file)
    {
        int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        return true;
    }
    // Whether this thread may make a new file in `folder`.
    static bool canCreateIn(const std::string& folder)
    {
        std::string probe = folder + "/.write-probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

private:
    static void set(bool raised)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0) {
            return;
        }
        const std::uint32_t overrides =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        if (raised) {
            data[0].effective |= data[0].permitted & overrides;
        } else {
            data[0].effective &= ~overrides;
        }
        ::syscall(SYS_capset, &header, data);
    }
};

} // namespace lark::testing
