#include "book/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pekorina {

WriterLock::~WriterLock() {
    release();
}

WriterLock::Outcome WriterLock::take(const std::string& path, std::string& error) {
    release();
    // flock belongs to the open file, not the process: a second Book in the same process is a
    // second writer too, and a child started by the game does not inherit the descriptor.
    const std::string file = path + kLockSuffix;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + file + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Outcome::HeldElsewhere;
        error = "cannot lock " + file + ": " + std::strerror(why);
        return Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Taken;
}

bool WriterLock::share(const WriterLock& holder) {
    release();
    // A duplicate refers to the same open file, and so to the same flock.
    if (holder.fd_ >= 0) fd_ = ::fcntl(holder.fd_, F_DUPFD_CLOEXEC, 0);
    return fd_ >= 0;
}

void WriterLock::release() {
    // The file stays: removed while another process has it open, the next writer would lock a
    // fresh file of the same name and two writers would each hold a lock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace pekorina
