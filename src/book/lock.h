#pragma once
// One writer of a book at a time, across processes: the game and pekorina-sim take the same
// advisory lock on a file beside the book before they open it for writing, and hold it as long as
// the book is open. Readers take no lock; SQLite's own locks keep what they read whole.

#include <string>

namespace pekorina {

// The lock file beside the book "pekorina.db" is "pekorina.db.lock".
inline constexpr const char* kLockSuffix = ".lock";

class WriterLock {
  public:
    enum class Outcome {
        Taken,          // this process is the book's one writer until release()
        HeldElsewhere,  // another process writes the book
        Failed,         // no lock file can be made (error says why)
    };

    WriterLock() = default;
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Takes the lock for the file at `path` without waiting.
    Outcome take(const std::string& path, std::string& error);
    // Holds the lock `holder` holds, on a descriptor of its own: the lock stays until both have
    // let go. False when the holder holds none or no descriptor is left.
    bool share(const WriterLock& holder);
    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace pekorina
