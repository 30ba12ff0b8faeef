/*
 * A fake App Check endpoint on FakeHttpServer. The constructor registers one POST route whose
 * handler checks the body's debug_token and the key parameter, then answers 403 or a numbered
 * token with the current ttl. setTtl and exchanges take the server's data lock, so they do not
 * race the handler.
 */
#include "support/fake_app_check_service.h"

#include <nlohmann/json.hpp>

FakeAppCheckService::FakeAppCheckService(std::string debugToken, std::string apiKey, int port)
    : FakeHttpServer(port)
    , m_debugToken(std::move(debugToken))
    , m_apiKey(std::move(apiKey))
{
    route("POST", R"(/v1/projects/([^/]+)/apps/([^/]+):exchangeDebugToken)",
          [this](const httplib::Request &request, httplib::Response &response) {
              const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
              // With exceptions off, a body that fails to parse becomes a discarded value, fails
              // is_object and gets 403.
              const bool known = body.is_object() && body.value("debug_token", std::string()) == m_debugToken
                  && request.get_param_value("key") == m_apiKey;
              if (!known) {
                  setJson(response, R"({"error":{"code":403,"message":"App attestation failed.","status":"PERMISSION_DENIED"}})", 403);
                  return;
              }
              nlohmann::ordered_json answer = nlohmann::ordered_json::object();
              // The counter is pre-incremented, so the first accepted exchange gives "appcheck-1";
              // refused requests are not counted.
              answer["token"] = "appcheck-" + std::to_string(++m_exchanges);
              answer["ttl"] = m_ttl;
              setJson(response, answer.dump());
          });
}

FakeAppCheckService::~FakeAppCheckService()
{
    // The handler uses this object's members: stop it before they go.
    stop();
}

void FakeAppCheckService::setTtl(std::string ttl)
{
    std::lock_guard lock(dataMutex());
    m_ttl = std::move(ttl);
}

size_t FakeAppCheckService::exchanges() const
{
    std::lock_guard lock(dataMutex());
    return m_exchanges;
}
