// A temporary root with one folder per drive, removed after each test.
#include "platform/win/win_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fault.h"

namespace mdlx::test {

// Gives each test a new temporary root with folders c and d, maps them under the letters C and d
// in a fresh host configuration, and on teardown clears faults, resets the host to an empty
// configuration and deletes the whole root. The static helpers read, write and probe native paths
// with the standard library directly.
void WinTest::SetUp() {
    char pattern[] = "/tmp/mdlx-win-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's path.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ + "/c");
    std::filesystem::create_directory(root_ + "/d");
    config_ = hoststate::Config{};
    config_.drives[L'C'] = root_ + "/c";
    config_.drives[L'd'] = root_ + "/d";
    resetHost();
}

void WinTest::TearDown() {
    fault::disarmAll();
    hoststate::resetHost(hoststate::Config{});
    std::error_code ec;
    // Restores owner permissions first so remove_all can enter folders a test made read-only;
    // errors go to ec and are ignored.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
}

void WinTest::resetHost(const std::string& registryFile) {
    config_.registryFile = registryFile;
    hoststate::resetHost(config_);
}

void WinTest::writeFile(const std::string& nativePath, const std::string& bytes) {
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string WinTest::readFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WinTest::exists(const std::string& nativePath) {
    struct stat st;
    // Any entry stat can reach counts, folders included.
    return stat(nativePath.c_str(), &st) == 0;
}

}  // namespace mdlx::test
