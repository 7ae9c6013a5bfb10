#pragma once

#include "progress/PictureCollection.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Turns the files dropped into the collection's folder into levels on a thread
// of its own, one file at a time, so that the collection keeps drawing (a large
// picture takes seconds) and its cards appear as they are made. The collection
// screen owns it and reads what is finished once a frame. A run outlives a
// visit of the screen: leaving it does not wait, and the next visit finds the
// run going on or its reports waiting. Stopping lets the file being made finish
// (the importer leaves no part of a file behind) and skips the rest.
class DroppedImporter {
public:
    // Imports one file (a name in the folder). Called on the worker thread: it
    // must touch nothing the game changes meanwhile.
    using ImportOne = std::function<collection::Report(const String &file)>;

    DroppedImporter() = default;
    ~DroppedImporter() { stop(); }
    DroppedImporter(const DroppedImporter &) = delete;
    DroppedImporter &operator=(const DroppedImporter &) = delete;

    // Starts importing `files` in order; false (and nothing started) while a run
    // is going on.
    bool start(std::vector<String> files, ImportOne importOne);
    // A run has files left or one being made.
    bool isRunning() const;

    struct Progress {
        int number = 0; // of the file being made, from 1; 0 when none is
        int count = 0;  // files in the run
        String file;    // the file being made
    };
    Progress progress() const;
    // The reports of the files finished since the last call, in order.
    std::vector<collection::Report> takeFinished();
    // Skips the files not begun and waits for the one being made.
    void stop();

private:
    void run();

    mutable std::mutex mutex;
    std::thread worker;
    ImportOne importOne;
    std::vector<String> files;        // guarded by mutex
    std::size_t next = 0;             // guarded by mutex: the file to begin next
    bool running = false;             // guarded by mutex
    std::vector<collection::Report> finished; // guarded by mutex
    std::atomic<bool> stopping{false};
};
