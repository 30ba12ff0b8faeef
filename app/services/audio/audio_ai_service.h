#pragma once

#include <QNetworkAccessManager>

// Owns one plain HTTP client and offers no operation.
class AudioAIService {
public:
    AudioAIService();

private:
    QNetworkAccessManager m_client;
};
