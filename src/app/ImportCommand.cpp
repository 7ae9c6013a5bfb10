/*
 * Runs the --import command without opening a window. It splits the arguments into files and an
 * optional name, and resolves the paths from the current folder. It then moves to the data root,
 * loads the colour table and creates the user folders. Finally it imports each file into the
 * player's collection, reporting stored levels on out and refusals on err.
 */
#include "app/ImportCommand.h"

#include "app/StartUp.h"
#include "data/TRCMFile.h"
#include "progress/PictureCollection.h"
#include "rules/ColorTable.h"
#include "screen/Globals.h"

int RunImport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::vector<std::string> files;
    std::string name;
    // A later --name replaces an earlier one. "--name" given as the last argument is a usage error
    // (2).
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--name") {
            files.push_back(args[i]);
        } else if (i + 1 < args.size()) {
            name = args[++i];
        } else {
            err << "orrendale: --name needs a name (try --help)\n";
            return 2;
        }
    }
    if (files.empty()) {
        err << "orrendale: --import needs a picture or puzzle file (try --help)\n";
        return 2;
    }
    // Paths the player typed are taken from where they were typed, before the
    // working folder moves to the data folder.
    std::vector<String> paths;
    for (const std::string &file : files)
        paths.push_back(RealPath(FromUtf8(file)));
    ChangeDir(DataRootFolder());
    // Problems met while reading the colour table are reported on err in plain words. The sink
    // holds err by reference, so it is removed as soon as loading ends.
    TRCMFile::problemSink = [&err](const String &message) {
        err << "orrendale: " << ToUtf8(TRCMFile::inPlainWords(message)) << "\n";
    };
    LoadColorTable(dataPath);
    TRCMFile::problemSink = nullptr;
    // An empty table after loading means the import cannot match colours, so it stops with status
    // 1 before touching the user folders.
    if (colorTable.empty()) {
        err << "orrendale: the game's colour table (" << ToUtf8(dataPath) << "data/rgbs.txt) cannot be read\n";
        return 1;
    }
    InitUserFolders();
    int status = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Several files under one name are told apart by the collection's -2, -3, ...
        const collection::Report report = collection::importFile(paths[i], FromUtf8(name), colorTable);
        if (!report.stored) {
            err << files[i] << ": refused: " << report.summary << "\n";
            // A refusal does not stop the loop: the remaining files are still tried, and the exit
            // status stays 1.
            status = 1;
            continue;
        }
        for (const std::string &note : report.notes)
            out << files[i] << ": " << note << "\n";
        out << files[i] << ": stored as \"" << ToUtf8(report.name) << "\" in " << ToUtf8(collection::folder())
            << ": " << report.summary << "\n";
    }
    return status;
}
