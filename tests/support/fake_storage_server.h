#pragma once

#include "support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The cloud object store's "v0" JSON interface over in-memory objects:
// listings (prefix, "/" delimiter, pages), metadata get and patch (merge,
// null removes), multipart, media and resumable uploads (bodies streamed),
// downloads with alt=media (credential or download token) and deletes.
// Errors have the store's shape, {"error":{"code":404,"message":"Not Found."}}.
//
// Synthetic objects have only a size; their bytes are generated while they
// are sent, so a benchmark can read a huge object the fake never holds.
class FakeStorageServer : public FakeHttpServer {
public:
    using Metadata = std::vector<std::pair<std::string, std::string>>;

    // One stored object, as the tree oracle shows it.
    struct Object {
        uint64_t size = 0;
        std::string contentType;
        Metadata metadata;          // custom metadata, in stored order
        std::string bytes;          // empty for synthetic objects
        bool synthetic = false;
        std::string md5Hash;        // base64; empty for synthetic objects
        std::string downloadTokens;
        int64_t generation = 0;
        int64_t metageneration = 1;
        std::string timeCreated;
        std::string updated;
    };

    static constexpr size_t defaultPageSize = 1000;

    explicit FakeStorageServer(std::string bucket = "vandro-local.appspot.com", int port = 0);
    ~FakeStorageServer() override;

    const std::string &bucket() const { return m_bucket; }
    // Entries per listing page (prefixes and items together).
    void setPageSize(size_t entries);
    // When set, requests need "Authorization: Firebase <token>" with a token
    // it accepts (or, for downloads, one of the object's download tokens);
    // others get 403.
    void setTokenValidator(std::function<bool(const std::string &token)> validator);

    // For benchmarks: the bodies of media and resumable uploads are counted,
    // not kept, and the objects they make are synthetic ones of the size
    // that arrived (no checksum), so a huge upload costs the fake nothing.
    void setDiscardUploads(bool discard) { m_discardUploads = discard; }

    // Faults of the store itself. Uploads from now on make objects `bytes`
    // shorter than what arrived (never below empty), as a store that lost
    // the end of an upload would; the upload headers still count what arrived.
    void setUploadsKeptShortBy(uint64_t bytes);
    // A query about a finished resumable upload answers "final" with the
    // object's resource (the default) or, as some stores do, with "OK" as
    // plain text; either way with the size received.
    void setFinishedQueriesAnswerOk(bool plainOk);

    void putObject(const std::string &path, std::string bytes, std::string contentType = "application/octet-stream",
                   Metadata metadata = Metadata());
    void addSyntheticObject(const std::string &path, uint64_t size,
                            std::string contentType = "application/octet-stream");
    void removeObject(const std::string &path);
    // The bytes of a synthetic object at `offset`.
    static std::string syntheticBytes(uint64_t offset, size_t length);

    // The tree oracle: every stored object by full path.
    std::map<std::string, Object> tree() const;
    std::optional<Object> object(const std::string &path) const;
    bool contains(const std::string &path) const;
    // Resumable uploads started and not finalised.
    size_t openUploads() const;

private:
    struct Upload {
        std::string name;
        std::string contentType;
        Metadata metadata;
        std::optional<uint64_t> announcedSize;
        std::string bytes;
        uint64_t received = 0;
    };

    void handleList(const httplib::Request &request, httplib::Response &response);
    void handleGet(const httplib::Request &request, httplib::Response &response);
    void handlePatch(const httplib::Request &request, httplib::Response &response);
    void handleDelete(const httplib::Request &request, httplib::Response &response);
    void handleUpload(const httplib::Request &request, httplib::Response &response,
                      const httplib::ContentReader &reader);
    void handleMultipart(const httplib::Request &request, httplib::Response &response, const std::string &body);
    void handleDiscardedMedia(const httplib::Request &request, httplib::Response &response,
                              const httplib::ContentReader &reader);
    void handleResumableStart(const httplib::Request &request, httplib::Response &response, const std::string &body);
    void handleResumableChunk(const httplib::Request &request, httplib::Response &response,
                              const httplib::ContentReader &reader);

    bool bucketMatches(const httplib::Request &request) const;
    std::optional<std::string> objectName(const httplib::Request &request) const;
    bool authorised(const httplib::Request &request, const Object *object) const;
    void store(const std::string &path, Object object);
    void storeUpload(const std::string &path, Object object);
    nlohmann::ordered_json resource(const std::string &path, const Object &object) const;
    static void error(httplib::Response &response, int code, const std::string &message);

    std::string m_bucket;
    size_t m_pageSize = defaultPageSize;
    std::function<bool(const std::string &)> m_tokenValidator;
    std::map<std::string, Object> m_objects;
    std::map<std::string, Upload> m_uploads;
    // Finalised resumable uploads by id: the object each made, and what arrived.
    struct FinishedUpload {
        std::string name;
        uint64_t received = 0;
    };
    std::map<std::string, FinishedUpload> m_finishedUploads;
    bool m_discardUploads = false;
    uint64_t m_uploadsKeptShortBy = 0;
    bool m_finishedQueriesAnswerOk = false;
    // Issued page tokens and the entry each page starts at.
    std::map<std::string, std::string> m_pageTokens;
    int64_t m_nextGeneration = 1;
    uint64_t m_nextUploadId = 1;
};
