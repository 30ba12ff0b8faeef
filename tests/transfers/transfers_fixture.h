#pragma once

#include "controller/snack_bar_sink.h"
#include "framework/app_scope.h"
#include "support/drive_services.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_file_opener.h"
#include "support/run_task.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The snack bars the engine asked for.
class RecordingSnackBars : public SnackBarSink {
public:
    struct Shown {
        QString text;
        Tone tone;
        int durationMs;
    };
    void show(QObject *, const QString &text, Tone tone, int durationMs) override
    {
        shown.append(Shown{text, tone, durationMs});
    }
    QList<Shown> shown;
};

// The drive services for doctor 42 with scripted pickers, a recording opener
// and recorded snack bars in an app scope of its own.
class TransfersFixture : public DriveServices {
public:
    TransfersFixture();

    // The bytes of the document; nothing when there is none.
    std::optional<QByteArray> bytesAt(StorageBackend backend, const QString &path) const;
    // The recorded requests with `method` whose path starts with `prefix`.
    std::vector<RecordedRequest> requestsOf(const FakeHttpServer &server, const std::string &method,
                                            const std::string &prefix = "/") const;
    // A file outside the tree, e.g. one the user picks.
    QString outsideFile(const QString &name, const QByteArray &bytes);

    QTemporaryDir outside;
    FakeFileDialogs dialogs;
    FakeFileOpener opener;
    RecordingSnackBars snackBars;
    AppScope scope;
};

class BackendTest : public TransfersFixture, public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override { useBackend(GetParam()); }
    StorageBackend backend() const { return GetParam(); }
    bool onCloud() const { return GetParam() == StorageBackend::cloud; }
};

class CloudTest : public TransfersFixture, public ::testing::Test {
protected:
    void SetUp() override { useBackend(StorageBackend::cloud); }
};
