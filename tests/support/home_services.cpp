/*
 * Builds signed-in services over a fake REST server. The private constructor receives the server
 * first, so seedDoctor can start it and get the doctor id before the drive-services base is built.
 * The body then issues a session token, puts it in the token store and marks the preferences
 * signed in. It also registers the drive and a NetworkRepository aimed at the server's origin in
 * the scope, without handing over ownership.
 */
#include "support/home_services.h"

#include "platform/preferences.h"
#include "services/api/networking.h"
#include "services/auth/token_store.h"
#include "support/run_task.h"

namespace {

// Starts the server and seeds the signed-in doctor; gives the doctor's id.
qint64 seedDoctor(FakeRestServer &rest)
{
    rest.start();
    return rest.addDoctor("doctor@example.org", "secret-pass", "Dr. Test");
}

} // namespace

HomeServices::HomeServices()
    : HomeServices(std::make_unique<FakeRestServer>())
{
}

HomeServices::HomeServices(std::unique_ptr<FakeRestServer> server)
    : DriveServices(seedDoctor(*server))
    , m_rest(std::move(server))
    , rest(*m_rest)
{
    sessionToken = QString::fromStdString(rest.issueToken(doctorId));
    runTask(TokenStore::instance().setToken(sessionToken));
    markSignedIn();

    DriveProvider *sharedDrive = drive.get();
    scope.provideUnowned<DriveProvider>([sharedDrive] { return sharedDrive; });

    // Networking is reset before the repository is built, so the repository gets a fresh auth
    // manager for this server's origin.
    resetNetworking();
    repository = std::make_unique<NetworkRepository>(runTask(getAuthNetworkManager(rest.origin() + QLatin1Char('/'))));
    NetworkRepository *sharedRepository = repository.get();
    scope.provideUnowned<NetworkRepository>([sharedRepository] { return sharedRepository; });
}

HomeServices::~HomeServices()
{
    // The repository is dropped before networking is reset again.
    repository.reset();
    resetNetworking();
    // The REST server stops before the drive services' servers.
    closeConnections();
}

void HomeServices::usePreferencesAt(const QString &filePath)
{
    DriveServices::usePreferencesAt(filePath);
    // The new preferences file is given the signed-in keys as well, so the app still reads the
    // doctor as signed in.
    markSignedIn();
}

void HomeServices::markSignedIn()
{
    prefs().setBool(QStringLiteral("logged_in"), true);
    prefs().setString(QStringLiteral("userName"), QStringLiteral("Dr. Test"));
}

qint64 HomeServices::addRecord(const Json &fields)
{
    return rest.addRecord(doctorId, fields);
}

int HomeServices::restCalls(const std::string &call) const
{
    int count = 0;
    for (const RecordedRequest &request : rest.requests()) {
        // Suffix match: for call "list-patient/", any path ending in "/list-patient/" counts, and
        // a path shorter than call never counts.
        if (request.path.size() >= call.size() && request.path.compare(request.path.size() - call.size(), call.size(), call) == 0)
            ++count;
    }
    return count;
}
