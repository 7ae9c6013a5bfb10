#include "app/CommandLine.h"

#ifndef ORRENDALE_VERSION
#define ORRENDALE_VERSION "unknown"
#endif

const char *GameVersion()
{
    return ORRENDALE_VERSION;
}

std::optional<int> HandleCommandLine(const std::vector<std::string> &args, std::ostream &out,
                                     std::ostream &err)
{
    if (args.empty())
        return std::nullopt;
    const std::string &option = args.front();
    if (option == "--version" || option == "-v") {
        out << "orrendale " << GameVersion() << "\n";
        return 0;
    }
    if (option == "--help" || option == "-h") {
        out << "Usage: orrendale [--version | --help]\n"
               "\n"
               "Orrendale, a colour picture-logic puzzle game. Started without options it\n"
               "opens the game; settings and players are kept in\n"
               "$XDG_DATA_HOME/brackenmoor/Orrendale (~/.local/share when unset).\n"
               "\n"
               "  --version  print the version and end\n"
               "  --help     print this help and end\n";
        return 0;
    }
    err << "orrendale: unknown option '" << option << "' (try --help)\n";
    return 2;
}
