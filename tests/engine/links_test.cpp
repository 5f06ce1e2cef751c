// Opening an outside address: the URL opener is taken from the system's own folders, never found
// through PATH, and gets the address as its one argument with no shell in between.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.hpp"
#include "engine/platform/Links.hpp"
#include "support/TempDir.hpp"

using testing_support::readFile;
using testing_support::TempDir;

namespace {

void writeFile(const std::filesystem::path& f, const std::string& text) {
    std::filesystem::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << text;
}

/// An opener that writes its arguments, one a line, to `record`.
std::filesystem::path fakeOpener(const std::filesystem::path& dir, const std::filesystem::path& record) {
    std::filesystem::create_directories(dir);
    auto path = dir / "xdg-open";
    writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.string() + "'\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

/// PATH for the length of one test.
struct PathSetTo {
    explicit PathSetTo(const std::string& value) {
        if (const char* old = std::getenv("PATH")) before = old;
        ::setenv("PATH", value.c_str(), 1);
    }
    ~PathSetTo() {
        if (before) ::setenv("PATH", before->c_str(), 1);
        else ::unsetenv("PATH");
    }
    std::optional<std::string> before;
};

}  // namespace

TEST(OutsideLinks, TheOpenerComesFromTheSystemFoldersNotFromPath) {
    TempDir dir;
    const auto system = dir.path() / "system";
    const auto onPath = dir.path() / "on-path";
    fakeOpener(system, dir.path() / "system-ran");
    fakeOpener(onPath, dir.path() / "path-ran");
    PathSetTo path(onPath.string());
    eng::RuntimeConfig cfg;
    cfg.virtualTime = false;
    cfg.openerFolders = {dir.path() / "empty", system};
    eng::Runtime rt(std::move(cfg));
    // Characters a shell would act on reach the opener untouched, as one argument.
    const std::string address = "https://a.invalid/x?q=$(touch%20oops);b=`id`&c='d'";
    EXPECT_TRUE(rt.openLink(address));
    EXPECT_EQ(readFile(dir.path() / "system-ran"), address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "path-ran")) << "the opener was looked up through PATH";
    EXPECT_FALSE(rt.openLink("file:///etc/hosts")) << "never a file of this device";
}

TEST(OutsideLinks, OnlyAnExecutableFileServesAsTheOpener) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "a" / "xdg-open");  // a folder of that name
    writeFile(dir.path() / "b" / "xdg-open", "#!/bin/sh\n");             // not executable
    const auto good = fakeOpener(dir.path() / "c", dir.path() / "ran");
    const std::vector<std::filesystem::path> folders = {dir.path() / "a", dir.path() / "b", dir.path() / "c"};
    EXPECT_EQ(eng::findProgram("xdg-open", folders), good);
    EXPECT_EQ(eng::findProgram("xdg-open", {dir.path() / "a", dir.path() / "b"}), std::filesystem::path());
    // Without an opener the link is not opened, and says so.
    eng::RuntimeConfig cfg;
    cfg.virtualTime = false;
    cfg.openerFolders = {dir.path() / "a"};
    eng::Runtime rt(std::move(cfg));
    EXPECT_FALSE(rt.openLink("https://a.invalid/"));
    // The system's own folders, in their order.
    EXPECT_EQ(eng::systemProgramFolders(), (std::vector<std::filesystem::path>{"/usr/bin", "/bin", "/usr/local/bin"}));
}
