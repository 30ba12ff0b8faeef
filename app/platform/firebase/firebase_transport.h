#pragma once

#include "platform/http/curl_transfer.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <array>
#include <memory>

class TransferCancelToken;

// The HTTP layer the storage and database clients share: network managers
// configured for one origin (no redirects, no time-out, no proxy for
// loopback), exchanges that throw HttpError for transport failures and
// statuses outside 2xx, and a developer log line per exchange that names
// the method, the URL without its query and the status.
class FirebaseTransport {
public:
    struct Reply {
        int status = 0;
        QByteArray body;
        QList<QNetworkReply::RawHeaderPair> headers;

        QByteArray header(const QByteArray &name) const;
    };

    // Deletes a reply from the event loop: a reply may still be inside its
    // own signal emission when the coroutine that awaited it resumes.
    struct ReplyDeleter {
        void operator()(QNetworkReply *reply) const;
    };
    using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

    // Throws AppException when the origin is neither https nor loopback http.
    explicit FirebaseTransport(const QUrl &origin);

    const QUrl &origin() const { return m_origin; }
    // The manager the next exchange goes through.
    QNetworkAccessManager &network();
    bool isSameOrigin(const QUrl &url) const;
    // Whether exchanges keep clear of a proxy from the environment (loopback).
    bool bypassesProxy() const;
    QNetworkRequest request(const QUrl &url) const;
    // The same request for the libcurl transport: its URL and raw headers,
    // clear of a proxy when the origin is loopback.
    CurlTransfer::Request curlRequest(const QNetworkRequest &request, const QByteArray &verb) const;

    // A cancelled `cancel` aborts the exchange (HttpError with the transport
    // error OperationCanceledError); it may be null.
    QCoro::Task<Reply> send(QNetworkRequest request, QByteArray verb, QByteArray body,
                            TransferCancelToken *cancel = nullptr);

    // Sends [offset, offset + length) of a local file as the body, read from
    // disk while it goes out, with libcurl on a thread of its own. (Qt hands a
    // streamed body to its network thread 16 KiB per round trip between the
    // threads, a third of the pace the link could take.) Throws AppException
    // when the file cannot be read whole.
    QCoro::Task<Reply> sendFileSlice(QNetworkRequest request, QByteArray verb, QString localFilePath, qint64 offset,
                                     qint64 length);

    // The failure of a finished reply that was read elsewhere, if any:
    // throws HttpError for a transport failure or a status outside 2xx.
    static void check(QNetworkReply *reply, const QByteArray &verb, const QByteArray &errorBody);
    static void log(QNetworkReply *reply, const QByteArray &verb);
    // Decodes a JSON answer; throws AppException when it is not JSON.
    static nlohmann::ordered_json json(const Reply &reply, const QUrl &url);

private:
    QCoro::Task<Reply> finish(ReplyPtr reply, QByteArray verb, QPointer<TransferCancelToken> cancel = nullptr);

    // Qt 6.4 opens at most six HTTP/1.1 connections to a host per manager;
    // with three, every request a tree copy keeps in flight (sixteen) is on
    // the wire. (HTTP/2 carries them all on one connection of any.)
    static constexpr size_t managerCount = 3;

    QUrl m_origin;
    std::array<QNetworkAccessManager, managerCount> m_networks;
    size_t m_nextNetwork = 0;
};
