#include "state/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace pekorina {

namespace fs = std::filesystem;

namespace {

// The track every run starts with: where it lies, the music lies.
constexpr const char* kMusicMarker = "open.mid";

std::string withSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

UserEnvironment currentUserEnvironment() {
    return {envOrEmpty("HOME"), envOrEmpty("XDG_DATA_HOME")};
}

bool mayWriteInto(const std::string& dir) {
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string userDataFolder(const UserEnvironment& env) {
    // A relative XDG_DATA_HOME is invalid and ignored, like an unset one.
    if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/')
        return withSeparator(env.xdgDataHome) + "pekorina/";
    if (!env.home.empty() && env.home.front() == '/')
        return withSeparator(env.home) + ".local/share/pekorina/";
    return "";
}

GameFolders findGameFolders(const std::string& exeDir, bool exeDirWritable,
                            const UserEnvironment& env, const std::string& dataFromBin) {
    const std::string exe = withSeparator(exeDir);
    const std::string user = userDataFolder(env);
    std::error_code ec;
    if (fs::exists(exe + kMusicMarker, ec)) {
        // Build folder or portable unpack: everything stays together when it may.
        return {exe, exeDirWritable || user.empty() ? exe : user};
    }
    // Installed: the program folder belongs to the system, even to a user who could write there.
    std::string data = withSeparator(fs::path(exe + dataFromBin).lexically_normal().string());
    if (!fs::is_directory(data, ec)) data = exe;
    return {data, user.empty() ? exe : user};
}

}  // namespace pekorina
