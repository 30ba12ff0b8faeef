#pragma once

#include "framework/app_scope.h"
#include "services/api/network_repository.h"
#include "support/drive_services.h"
#include "support/fake_rest_server.h"

#include <QString>

#include <memory>
#include <string>

// What the main view, the home page and the delete dialog look up, over
// fakes on 127.0.0.1: the REST server with one signed-in doctor and a
// session token it issued (in the token store), the drive services for that
// doctor, and preferences with the signed-in state.
class HomeServices : public DriveServices {
public:
    using Json = nlohmann::ordered_json;

    HomeServices();
    ~HomeServices();

    // The preferences in `filePath` instead, with the signed-in state.
    void usePreferencesAt(const QString &filePath);

    // Adds a record of the doctor; `fields` as the add-record call takes them.
    qint64 addRecord(const Json &fields);
    // How many requests reached the REST path ending in `call` ("list-patient/").
    int restCalls(const std::string &call) const;

private:
    // The drive services need the doctor's id, which the REST server gives
    // when it seeds the doctor: the server is made first and handed in.
    explicit HomeServices(std::unique_ptr<FakeRestServer> server);
    void markSignedIn();

    std::unique_ptr<FakeRestServer> m_rest;

public:
    FakeRestServer &rest;
    QString sessionToken;
    std::unique_ptr<NetworkRepository> repository;
    AppScope scope;
};
