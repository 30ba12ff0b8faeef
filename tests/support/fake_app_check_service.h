#pragma once

#include "support/fake_http_server.h"

#include <string>

// The App Check REST exchange of a debug token:
// POST /v1/projects/<project>/apps/<app>:exchangeDebugToken?key=<api key>
// with {"debug_token": "..."}. For the debug token and API key it was made
// with it answers {"token": "appcheck-<n>", "ttl": <ttl>}, n counting the
// exchanges; anything else gets 403 in the service's error shape.
class FakeAppCheckService : public FakeHttpServer {
public:
    FakeAppCheckService(std::string debugToken, std::string apiKey, int port = 0);
    ~FakeAppCheckService() override;

    // The life of the tokens it gives, as the service writes it ("3600s").
    void setTtl(std::string ttl);
    size_t exchanges() const;

private:
    std::string m_debugToken;
    std::string m_apiKey;
    std::string m_ttl = "3600s";
    size_t m_exchanges = 0;
};
