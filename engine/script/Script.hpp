#pragma once
// The automation script: one command a line, played through the real input dispatch.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Host;
class DisplayObject;
class Stage;

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string text;  ///< the line as written
};

/// A script that cannot be read or a command that cannot be carried out.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses and checks every line; throws ScriptError naming the first bad line.
std::vector<ScriptCommand> parseScript(std::string_view text, const std::string& origin);
/// The largest script file read (a long replay is a few hundred kB).
inline constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{4} << 20;
/// Reads and parses a script file (at most kMaxScriptBytes); throws ScriptError.
std::vector<ScriptCommand> loadScript(const std::filesystem::path& file);

/// The topmost object called `nameOrPath` (a name, or a path "a/b/c" from the stage) that is
/// visible with all its parents; null if none.
DisplayObject* findControl(Stage& stage, std::string_view nameOrPath);

class ScriptRunner {
public:
    explicit ScriptRunner(Host& host, std::string origin = "script") : host_(host), origin_(std::move(origin)) {}
    /// Plays the commands. Returns 0 when the script ends or the game quits, 1 on a failed
    /// command (the message, naming the line, goes to `err`).
    int run(const std::vector<ScriptCommand>& commands, std::ostream& err);
    /// Plays one command; throws ScriptError.
    void execute(const ScriptCommand& c);

private:
    Host& host_;
    std::string origin_;
};

}  // namespace eng
