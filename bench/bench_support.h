#pragma once

// What the benches share: peak memory, the fake servers in a child process,
// and a DriveProvider wired to them. Header only: every bench/*.cpp is an
// executable of its own.

#include "controller/drive_provider.h"
#include "platform/firebase/firebase_database_client.h"
#include "platform/firebase/firebase_storage_client.h"
#include "platform/preferences.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/identity_session.h"
#include "support/fake_storage_server.h"
#include "support/memory_secret_store.h"

#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchSupport {

inline constexpr const char *bucket = "bench-bucket";
// A port nothing listens on, for clients a bench never uses.
inline const QString unusedOrigin = QStringLiteral("http://127.0.0.1:9");

inline QString localOrigin(int port)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Serves until the bench script that started this process closes its input.
inline void serveUntilInputCloses()
{
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

// Starts `store` for a bench script: prints its origin and the address curl
// takes (the origin followed by `curlPath`), then serves until the script
// closes this process's input.
inline int serveStoreToScript(FakeStorageServer &store, const std::string &curlPath)
{
    store.start();
    const std::string origin = store.origin().toStdString();
    std::printf("origin=%s\n", origin.c_str());
    std::printf("url=%s%s\n", origin.c_str(), curlPath.c_str());
    std::fflush(stdout);
    serveUntilInputCloses();
    return 0;
}

// The highest resident memory of this process so far.
inline long peakRssKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline double peakRssMib()
{
    return double(peakRssKib()) / 1024.0;
}

// Preferences in memory (or in `filePath`) that name doctor 42.
inline void useDoctorPreferences(const QString &filePath = QString())
{
    setPrefs(std::make_unique<Preferences>(filePath));
    prefs().setInt(QStringLiteral("doctorId"), 42);
}

// The fake servers in a child process, so the peak memory a bench measures
// is the client's alone. The child reads commands from one pipe and writes
// answers to the other; closing the commands ends it.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;
    ~ServerProcess() { stop(); }

    // Forks, before any thread exists so the child starts clean; the child
    // runs `serve(commands, answers)` and ends there. False when the pipes
    // or the child could not be made.
    template <typename Serve>
    bool start(Serve serve)
    {
        int toServer[2];
        int fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0)
            return false;
        m_child = fork();
        if (m_child < 0)
            return false;
        if (m_child == 0) {
            close(toServer[1]);
            close(fromServer[0]);
            serve(fdopen(toServer[0], "r"), fdopen(fromServer[1], "w"));
            std::_Exit(0);
        }
        close(toServer[0]);
        close(fromServer[1]);
        m_commands = fdopen(toServer[1], "w");
        m_answers = fdopen(fromServer[0], "r");
        return true;
    }

    FILE *commands() const { return m_commands; }
    FILE *answers() const { return m_answers; }

    // Closes the commands, which ends the child, and waits for it.
    void stop()
    {
        if (m_commands) {
            std::fclose(m_commands);
            m_commands = nullptr;
        }
        if (m_child > 0) {
            waitpid(m_child, nullptr, 0);
            m_child = -1;
        }
        if (m_answers) {
            std::fclose(m_answers);
            m_answers = nullptr;
        }
    }

private:
    pid_t m_child = -1;
    FILE *m_commands = nullptr;
    FILE *m_answers = nullptr;
};

// A DriveProvider on clients of the given servers, with a session that is
// never signed in.
class BenchDrive {
public:
    BenchDrive(const QString &storageOrigin, const QString &databaseOrigin, const QString &authOrigin,
               const QString &appSupportDir = QString())
        : storage(QUrl(storageOrigin), QString::fromLatin1(bucket), nullptr)
        , database(QUrl(databaseOrigin), nullptr)
        , identity(std::make_shared<FirebaseRestAuth>(authOrigin, authOrigin, QStringLiteral("key")),
                   std::make_shared<MemorySecretStore>())
        , drive(services(appSupportDir))
    {
    }

    FirebaseStorageClient storage;
    FirebaseDatabaseClient database;
    IdentitySession identity;
    DriveProvider drive;

private:
    DriveProvider::Services services(const QString &appSupportDir)
    {
        DriveProvider::Services wired;
        wired.storage = &storage;
        wired.database = &database;
        wired.auth = &identity;
        wired.appSupportDir = appSupportDir;
        wired.cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        return wired;
    }
};

} // namespace BenchSupport
