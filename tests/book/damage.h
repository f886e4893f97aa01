#pragma once
// Books spoiled in the ways a player's disk spoils them, for the tests of the core and of the game.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "book/book.h"

namespace pekorina::test {

enum class Damage {
    Truncated,
    RandomBytes,
    ZeroLength,
    Folder,
    ReadOnlyFile,
    ReadOnlyFolder,
    Newer
};

inline const char* damageName(Damage d) {
    const char* names[] = {"truncated",      "random bytes",     "zero length", "a folder",
                           "read-only file", "read-only folder", "newer schema"};
    return names[static_cast<int>(d)];
}

// The damage as a test's name shows it.
inline std::string damageTestName(Damage d) {
    const char* names[] = {"Truncated",    "RandomBytes",    "ZeroLength", "Folder",
                           "ReadOnlyFile", "ReadOnlyFolder", "NewerSchema"};
    return names[static_cast<int>(d)];
}

// Read-only for whoever runs the test: the write bits go, and for root, who ignores them, the
// file system's immutable mark comes on. False when the mark cannot be set.
inline bool setImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

inline bool makeReadOnly(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    return ::geteuid() != 0 || setImmutable(path, true);
}

inline void makeWritable(const std::string& path) {
    if (::geteuid() == 0) setImmutable(path, false);
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
}

// A book with one mouse in it, as a player's would be.
inline void writeGoodBook(const std::string& path) {
    Book book(path);
    RegisteredMouse m;
    m.name = "ハヤテ";
    m.sire = 3;
    m.abilities.topSpeed = 16;
    book.importMouse(m);
}

// Spoils the book at `path` in the folder `dir` (with separator); returns false when the damage
// cannot be made here (the immutable mark on this file system).
inline bool spoil(Damage d, const std::string& dir, const std::string& path) {
    namespace fs = std::filesystem;
    switch (d) {
        case Damage::Truncated: {
            writeGoodBook(path);
            fs::resize_file(path, fs::file_size(path) / 2 + 100);
            return true;
        }
        case Damage::RandomBytes: {
            std::mt19937 gen(7);
            std::ofstream out(path, std::ios::binary);
            for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(gen()));
            return true;
        }
        case Damage::ZeroLength:
            std::ofstream(path, std::ios::binary).flush();
            return true;
        case Damage::Folder:
            fs::create_directory(path);
            return true;
        case Damage::ReadOnlyFile:
            writeGoodBook(path);
            return makeReadOnly(path);
        case Damage::ReadOnlyFolder:
            writeGoodBook(path);
            return makeReadOnly(dir);
        case Damage::Newer: {
            writeGoodBook(path);
            sql::Connection c;
            c.open(path);
            c.exec(("PRAGMA user_version = " + std::to_string(kBookSchemaVersion + 1)).c_str());
            return true;
        }
    }
    return false;
}

inline void unspoil(const std::string& dir, const std::string& path) {
    makeWritable(dir);
    if (std::filesystem::exists(path)) makeWritable(path);
}

inline std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pekorina::test
