// Stands in for the help viewer in tests. Logs its process id and arguments,
// then every line that arrives on its input, to the file named by the
// environment variable FAKE_HELP_VIEWER_LOG, and runs until its input closes.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

int main(int argc, char *argv[])
{
    const char *logPath = std::getenv("FAKE_HELP_VIEWER_LOG");
    if (!logPath)
        return 2;
    std::ofstream log(logPath, std::ios::app);
    log << "start " << getpid();
    for (int i = 1; i < argc; ++i)
        log << '\t' << argv[i];
    log << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        // A last line without its line feed is logged as such.
        log << (std::cin.eof() ? "unterminated " : "line ") << line << std::endl;
    }
    log << "end" << std::endl;
    return 0;
}
