// The check of a whole database file that runs beside the program: a file of many
// measurements takes seconds to check, and the program is usable meanwhile. The check reads
// on a connection of its own that sees the database file only, never the working
// connection's journal; the working connection keeps its changes in that journal while the
// check runs, so the file does not change under the check.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <thread>

class BackgroundIntegrityCheck
{
public:
    enum class Verdict { Sound, Damaged, Undecided };
    // Runs on the thread that started the check, from its event loop, once the check has
    // ended; never after cancel() or the destruction. Undecided: the check could not read
    // the file to its end. `finding`: the first problem found, when damaged.
    using Done = std::function<void(Verdict verdict, const QString &finding)>;

    BackgroundIntegrityCheck() = default;
    // Cancels a running check.
    ~BackgroundIntegrityCheck();
    BackgroundIntegrityCheck(const BackgroundIntegrityCheck &) = delete;
    BackgroundIntegrityCheck &operator=(const BackgroundIntegrityCheck &) = delete;

    // Starts checking the database file `path` (a running check is cancelled first).
    void start(const QString &path, Done done);
    // Stops a running check and waits for its thread; no verdict follows.
    void cancel();
    // Started, and neither its verdict delivered nor cancelled.
    bool isRunning() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
