// The host's text viewer, started by the UI module under the name "notepad" to show a
// report. Like the viewer it stands for, it takes the rest of its Windows command line
// (MDLX_COMMAND_LINE, set by the host's CreateProcessW) as one file name, blanks included.
// The Windows path is mapped to a native one through the drive table the host hands over
// in MDLX_DRIVES ("C=/folder;D=/other"; without an entry C: is the root).
//
// On a terminal it shows the file with the user's pager ($PAGER, else less, else more).
// Without a terminal there is no one to show it to: it only checks that the file can be
// read. Exit status: 0 shown (or readable), 1 no file named or the file cannot be read,
// 2 no pager could be started.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The rest of a Windows command line after its first word.
std::string fileArgument(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return "";
    if (line[i] == '"') {
        std::size_t close = line.find('"', i + 1);
        i = close == std::string::npos ? line.size() : close + 1;
    } else {
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos) return "";
    }
    std::size_t start = line.find_first_not_of(" \t", i);
    return start == std::string::npos ? "" : line.substr(start);
}

std::string driveFolder(char letter) {
    const char* table = std::getenv("MDLX_DRIVES");
    std::string drives = table ? table : "";
    std::size_t start = 0;
    while (start < drives.size()) {
        std::size_t end = drives.find(';', start);
        if (end == std::string::npos) end = drives.size();
        std::string entry = drives.substr(start, end - start);
        if (entry.size() > 2 && entry[1] == '=' && (entry[0] & ~0x20) == (letter & ~0x20))
            return entry.substr(2);
        start = end + 1;
    }
    return (letter & ~0x20) == 'C' ? "/" : "";
}

std::string nativePath(std::string path) {
    std::string folder = "/";
    if (path.size() >= 2 && path[1] == ':') {
        folder = driveFolder(path[0]);
        if (folder.empty()) return "";
        path = path.substr(2);
    }
    for (char& c : path)
        if (c == '\\') c = '/';
    if (!path.empty() && path[0] == '/') path = path.substr(1);
    if (folder.back() != '/') folder += '/';
    return folder + path;
}

}  // namespace

int main(int argc, char** argv) {
    const char* commandLine = std::getenv("MDLX_COMMAND_LINE");
    std::string file;
    if (commandLine) {
        file = fileArgument(commandLine);
    } else {
        for (int i = 1; i < argc; ++i) file += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    // A path quoted as a whole is taken without its quotes.
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
        file = file.substr(1, file.size() - 2);
    std::string native = file.empty() ? "" : nativePath(file);
    struct stat st {};
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(native.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "notepad: cannot read %s\n", file.c_str());
        return 1;
    }
    if (!::isatty(STDOUT_FILENO)) return 0;
    const char* pager = std::getenv("PAGER");
    std::string command =
        pager && *pager ? std::string(pager) + " \"$1\"" : "less \"$1\" 2>/dev/null || more \"$1\"";
    ::execl("/bin/sh", "sh", "-c", command.c_str(), "sh", native.c_str(),
            static_cast<char*>(nullptr));
    return 2;
}
