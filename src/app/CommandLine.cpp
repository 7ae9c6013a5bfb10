/*
 * Answers the command-line options before any window opens. HandleCommandLine looks only at the
 * first argument. It prints the version or the usage text on out, and hands --import with
 * everything after it to RunImport. Anything else is refused on err with status 2. An empty
 * argument list yields no exit code, which tells the caller to start the game.
 */
#include "app/CommandLine.h"

#include "app/ImportCommand.h"

#ifndef ORRENDALE_VERSION
// A build that defines no version still compiles and reports "unknown".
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
        out << "Usage: orrendale [--version | --help | --import FILE... [--name NAME]]\n"
               "\n"
               "Orrendale, a colour picture-logic puzzle game. Started without options it\n"
               "opens the game; settings and players are kept in\n"
               "$XDG_DATA_HOME/brackenmoor/Orrendale (~/.local/share when unset).\n"
               "\n"
               "  --version  print the version and end\n"
               "  --help     print this help and end\n"
               "  --import FILE... [--name NAME]\n"
               "             turn PNG or JPEG pictures, or puzzle files of the common\n"
               "             plain-text format (width, height, rows, columns, goal), into\n"
               "             levels proven solvable without guessing, stored in Pictures/\n"
               "             of the folder above and played from the game's collection\n"
               "             of your own pictures; prints each level's grid, colours and\n"
               "             the cells changed to make it solvable; a refused file is\n"
               "             told on standard error with its reason (exit status 1)\n";
        return 0;
    }
    // RunImport gets only the arguments after --import, so "--import a.png --name X" passes
    // {"a.png", "--name", "X"}, and its status (0, 1 or 2) becomes the exit code.
    if (option == "--import")
        return RunImport({args.begin() + 1, args.end()}, out, err);
    err << "orrendale: unknown option '" << option << "' (try --help)\n";
    return 2;
}
