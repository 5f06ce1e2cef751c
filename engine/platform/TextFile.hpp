#pragma once
// Small input files read whole (a script, a settings file), with a size limit: a name like
// /dev/zero or a pipe must be refused, not read until memory runs out or waited on for ever.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace eng {

/// A file that cannot be used as input; the message names the file and why.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The whole of `file`, which must be a regular file (no folder, pipe or device) of at most
/// `limit` bytes.
/// Throws FileError.
[[nodiscard]] std::string readTextFile(const std::filesystem::path& file, std::uintmax_t limit);

}  // namespace eng
