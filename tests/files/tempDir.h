/*
 * Gives a test its own directory under the system's temporary path and deletes it with everything
 * inside when the object goes out of scope. The helpers resolve names against that directory.
 */
#pragma once
// A fresh directory per test, removed afterwards, and small helpers to look into it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace pekorina::test {

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pekorina-files-XXXXXX");
        // mkdtemp overwrites the six X in place, so tmpl holds the real path only after this call.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overloads keep the destructor from throwing. Owner rights come back
        // first, since a directory without them could not be emptied.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory as appDir holds it: with the separator at the end.
    std::string dir() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::set<std::string> listing() const {
        std::set<std::string> names;
        // Subdirectories are listed but not entered.
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.insert(e.path().filename().string());
        return names;
    }

    void put(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes can be read
        // straight afterwards.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path path_;
};

}  // namespace pekorina::test
