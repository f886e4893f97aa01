/*
 * Moves whole files between disk and memory and reports each outcome as a FileResult. Reading
 * checks the open descriptor before taking any data, then gathers chunks under a size cap. Writing
 * goes through a temporary file whose data is synced before the rename, so the final name never
 * points at partly written contents. The name check touches no disk.
 */
#include "files/safeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/text.h"

namespace pekorina {

namespace {

void closeQuietly(int fd) {
    while (::close(fd) != 0 && errno == EINTR) {
    }
}

// "a/b.prv" gives "a", "/b.prv" gives "/", and a bare "b.prv" gives ".", so the result can always
// be opened as a directory.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the next one continues from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileResult readBoundedFile(const std::string& path, std::string& out, std::size_t maxBytes) {
    const auto cannotOpen = [](int cause) {
        return FileResult{FileResult::Kind::cannotOpen, "ファイルを開けません", cause};
    };
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could
    // refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return cannotOpen(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int cause = errno;
        closeQuietly(fd);
        return cannotOpen(cause);
    }
    if (!S_ISREG(st.st_mode)) {
        closeQuietly(fd);
        return {FileResult::Kind::notRegularFile, "普通のファイルではありません"};
    }
    std::string bytes;
    std::vector<char> buf(16 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int cause = errno;
            closeQuietly(fd);
            return cannotOpen(cause);
        }
        if (n == 0) break;
        bytes.append(buf.data(), static_cast<std::size_t>(n));
        // Tested after each chunk, so memory holds at most one 16 KiB buffer beyond maxBytes.
        if (bytes.size() > maxBytes) {
            closeQuietly(fd);
            return {FileResult::Kind::tooLarge, "ファイルが大きすぎます"};
        }
    }
    closeQuietly(fd);
    // Reached only on success; a failed read leaves out as it was.
    out = std::move(bytes);
    return FileResult::done();
}

FileResult writeFileAtomically(const std::string& path, std::string_view bytes) {
    const FileResult cannotWrite{FileResult::Kind::cannotWrite, kWriteFailedMessage};
    const std::string dir = directoryOf(path);
    // A short fixed-length temporary name, so a long final name cannot push it over the limit.
    std::string tmp = dir + "/.pekorina-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return cannotWrite;
    // mkostemp creates the file readable by its owner alone, hence the wider mode.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Some file systems report a failed write only at close, so this must precede the rename.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return cannotWrite;
    }
    // Make the rename itself durable; the file is already complete either way.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        closeQuietly(dfd);
    }
    return FileResult::done();
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size();) {
        const Utf8Char c = utf8At(name, i);
        if (!c.valid) return false;
        const char32_t cp = c.codePoint;
        // Refuses the control ranges on both sides of printable ASCII; a space, 0x20, passes.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        if (cp == '/' || cp == '\\') return false;
        i += c.size;
    }
    return true;
}

}  // namespace pekorina
