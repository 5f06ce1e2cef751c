#pragma once
// A fresh empty folder for one test, and reading files back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

/// A fresh empty folder for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "burrow-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Writes a file inside and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        auto f = path_ / name;
        std::ofstream(f, std::ios::binary) << text;
        return f;
    }

private:
    std::filesystem::path path_;
};

/// The whole content of a file (empty when it cannot be read).
inline std::string readFile(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support
