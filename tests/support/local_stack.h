#pragma once

#include "support/fake_identity_service.h"
#include "support/fake_realtime_database.h"
#include "support/fake_rest_server.h"
#include "support/fake_storage_server.h"

#include <cstdint>
#include <string>

// The fake servers of the local stack, wired together: the REST server and
// the cloud store and database accept the identity service's tokens.
// Port 0 picks a free port.
struct LocalStackPorts {
    int rest = 0;
    int identity = 0;
    int storage = 0;
    int database = 0;
};

class LocalStack {
public:
    explicit LocalStack(LocalStackPorts ports = {}, std::string apiKey = FakeIdentityService::defaultApiKey,
                        std::string bucket = "vandro-local.appspot.com");

    void start();

    FakeIdentityService identity;
    FakeRestServer rest;
    FakeStorageServer storage;
    FakeRealtimeDatabase database;
};

// The doctor `vandro-devstack` seeds, with records of every kind, diseases,
// a category with fields, and folders with documents.
struct SeededDoctor {
    std::string email;
    std::string password;
    std::string name;
    std::int64_t id = 0;
};

SeededDoctor seedDemoDoctor(LocalStack &stack);
