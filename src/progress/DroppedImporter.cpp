/*
 * A worker thread takes the files by index under the mutex, calls importOne outside the lock and
 * appends each report to finished. The screen polls progress and takeFinished. running is set
 * before the thread starts and cleared by the worker itself, so isRunning turns false without a
 * join.
 */
#include "progress/DroppedImporter.h"

#include <exception>
#include <utility>

bool DroppedImporter::start(std::vector<String> newFiles, ImportOne newImportOne)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (running)
            return false;
    }
    // Assigning to a still joinable std::thread would call std::terminate, so the ended run's
    // thread is joined first.
    if (worker.joinable())
        worker.join(); // a run that ended: its thread is done
    files = std::move(newFiles);
    next = 0;
    importOne = std::move(newImportOne);
    stopping = false;
    // An empty list starts no thread, and running stays false.
    if (files.empty())
        return true;
    // Set before the thread exists, so isRunning is true at once.
    running = true;
    worker = std::thread(&DroppedImporter::run, this);
    return true;
}

bool DroppedImporter::isRunning() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return running;
}

DroppedImporter::Progress DroppedImporter::progress() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    Progress progress;
    progress.count = static_cast<int>(files.size());
    // next counts the files begun: next 3 means files[2], shown as file 3.
    if (running && next > 0) {
        progress.number = static_cast<int>(next);
        progress.file = files[next - 1];
    }
    return progress;
}

std::vector<collection::Report> DroppedImporter::takeFinished()
{
    const std::lock_guard<std::mutex> lock(mutex);
    // The reports are handed over and the list is emptied in one locked step.
    return std::exchange(finished, {});
}

void DroppedImporter::stop()
{
    // The worker checks stopping only before taking a file, so the file being made finishes first.
    stopping = true;
    if (worker.joinable())
        worker.join();
    const std::lock_guard<std::mutex> lock(mutex);
    running = false;
}

void DroppedImporter::run()
{
    for (;;) {
        String file;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (stopping || next >= files.size()) {
                running = false;
                return;
            }
            file = files[next++];
        }
        collection::Report report;
        try {
            report = importOne(file);
        } catch (const std::exception &failure) {
            // Nothing may leave the thread: the file is refused instead.
            report.file = file;
            report.summary = std::string("the file cannot be imported: ") + failure.what();
        }
        // A finished report is kept even when stopping was set while it was being made.
        const std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(std::move(report));
    }
}
