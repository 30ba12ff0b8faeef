/*
 * Tests uploadProfile on a FirebaseStorageClient pointed at a fake object store, with fake dialogs
 * picking pictures written into a temporary folder. The fixture starts the store, runs each upload
 * through runTask and appends every value given to the callback to results, so tests can check how
 * often and with what it was called. Parameterised cases check the stored path (Patients-Avatar/,
 * a time-based UUID, then the picked file's suffix), the content type taken from that suffix, the
 * returned download address and the file types offered. Further tests cover a repeated name, a
 * cancel, a refused POST, a failing picker and a throwing callback.
 */
#include "platform/firebase/firebase_storage_client.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_storage_server.h"
#include "support/log_capture.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "support/static_credentials.h"
#include "widgets/image_upload.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>

namespace {

// The patient dialog's picture upload on the cloud backend, over the fake
// object store.
class ImageUpload : public ::testing::Test {
protected:
    // Members are built in declaration order, so store and credentials exist before storage takes
    // the store's origin and a pointer to credentials.
    ImageUpload()
        : store("test-bucket")
        , storage(QUrl(store.origin()), QStringLiteral("test-bucket"), &credentials)
    {
        store.start();
    }

    // A picture the user can pick, named `name`.
    QString picture(const QString &name)
    {
        // Every picture holds the same bytes; picking one name twice rewrites one file, so tests
        // tell uploads apart only by their stored paths.
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture bytes");
        return path;
    }

    // Runs the upload; every call of onResult is recorded.
    std::optional<QString> upload(std::function<void(std::optional<QString>)> onResult = {})
    {
        return runTask(uploadProfile(dialogs, storage, [this, onResult](std::optional<QString> address) {
            // Recorded before onResult runs, so a callback that throws still leaves its value in
            // results.
            results.append(address);
            if (onResult)
                onResult(address);
        }));
    }

    // The stored avatar objects, by path.
    std::map<std::string, FakeStorageServer::Object> avatars() const
    {
        std::map<std::string, FakeStorageServer::Object> found;
        for (const auto &[path, object] : store.tree()) {
            // rfind starting at position 0 only matches at the start, making this a prefix test.
            if (path.rfind("Patients-Avatar/", 0) == 0)
                found.emplace(path, object);
        }
        return found;
    }

    FakeStorageServer store;
    StaticCredentials credentials{QStringLiteral("tok")};
    FirebaseStorageClient storage;
    FakeFileDialogs dialogs;
    QTemporaryDir folder;
    QList<std::optional<QString>> results;
};

struct PictureCase {
    const char *name;
    QString file;
    QString suffix; // after the UUID
    std::string contentType;
};

void PrintTo(const PictureCase &c, std::ostream *out)
{
    *out << c.name;
}

class ImageUploadTypes : public ImageUpload, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ImageUploadTypes, StoresThePictureUnderANewTimeUuidAndGivesItsAddress)
{
    dialogs.answer({picture(GetParam().file)});
    const std::optional<QString> address = upload();

    ASSERT_TRUE(address);
    EXPECT_EQ(results, (QList<std::optional<QString>>{address}));
    const auto stored = avatars();
    ASSERT_EQ(stored.size(), 1u);
    const QString path = QString::fromStdString(stored.begin()->first);
    // The third group starting with 1 marks a version-1, time-based UUID and [89ab] its variant;
    // group 1 captures whatever follows the UUID.
    static const QRegularExpression named(
        QStringLiteral("^Patients-Avatar/[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}(.*)$"));
    const QRegularExpressionMatch match = named.match(path);
    ASSERT_TRUE(match.hasMatch()) << path.toStdString();
    EXPECT_EQ(match.captured(1), GetParam().suffix);
    EXPECT_EQ(stored.begin()->second.contentType, GetParam().contentType);
    EXPECT_EQ(stored.begin()->second.bytes, "picture bytes");
    // The address reads the picture with its download token.
    EXPECT_TRUE(address->startsWith(store.origin())) << address->toStdString();
    EXPECT_TRUE(address->contains(QStringLiteral("alt=media&token=")));

    ASSERT_EQ(dialogs.calls().size(), 1);
    const QList<FileTypeGroup> &groups = dialogs.calls().first().groups;
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().label, QStringLiteral("Images"));
    EXPECT_EQ(groups.first().extensions, (QStringList{"png", "jpg", "jpeg", "webp", "heic", "bmp"}));
}

// Only the last dot starts the suffix ("a.b.webp" keeps ".webp"), its case is kept in the path
// while the type is still found (".JPG" is image/jpeg), unknown or missing suffixes store
// application/octet-stream, and a name that is only a leading dot has no suffix.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageUploadTypes,
    ::testing::Values(PictureCase{"Png", "face.png", ".png", "image/png"},
                      PictureCase{"UpperCaseJpg", "IMG_0001.JPG", ".JPG", "image/jpeg"},
                      PictureCase{"Jpeg", "scan.jpeg", ".jpeg", "image/jpeg"},
                      PictureCase{"Webp", "a.b.webp", ".webp", "image/webp"},
                      PictureCase{"Heic", "phone.HEIC", ".HEIC", "image/heic"},
                      PictureCase{"Bmp", "old.bmp", ".bmp", "image/bmp"},
                      PictureCase{"OtherType", "notes.txt", ".txt", "application/octet-stream"},
                      PictureCase{"NoExtension", "portrait", "", "application/octet-stream"},
                      PictureCase{"OnlyALeadingDot", ".portrait", "", "application/octet-stream"}),
    [](const auto &info) { return std::string(info.param.name); });

// Both answers pick the same file; the fresh UUID in each path keeps the second upload from
// replacing the first.
TEST_F(ImageUpload, TwoUploadsOfOneNameKeepBothPictures)
{
    dialogs.answer({picture(QStringLiteral("IMG_0001.jpg"))});
    dialogs.answer({picture(QStringLiteral("IMG_0001.jpg"))});
    const std::optional<QString> first = upload();
    const std::optional<QString> second = upload();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(avatars().size(), 2u);
}

// A cancel must reach the store with no request at all and call back exactly once with nothing.
TEST_F(ImageUpload, ACancelledPickAnswersNothingOnce)
{
    dialogs.cancel();
    EXPECT_FALSE(upload());
    EXPECT_EQ(results, (QList<std::optional<QString>>{std::nullopt}));
    EXPECT_TRUE(store.requests().empty());
}

TEST_F(ImageUpload, AFailedUploadIsLoggedAndAnswersNothing)
{
    // The store answers the upload's POST with 403 and an error body; exactly one log line must
    // name uploadProfile, and no avatar may be left stored.
    FakeFault refused;
    refused.method = "POST";
    refused.status = 403;
    refused.body = R"({"error":{"code":403,"message":"Permission denied."}})";
    store.addFault(refused);
    dialogs.answer({picture(QStringLiteral("face.png"))});
    const LogCapture log;

    EXPECT_FALSE(upload());
    EXPECT_EQ(results, (QList<std::optional<QString>>{std::nullopt}));
    EXPECT_EQ(log.linesContaining(QStringLiteral("uploadProfile error:")).size(), 1);
    EXPECT_TRUE(avatars().empty());
}

TEST_F(ImageUpload, APickerThatFailsAnswersNothing)
{
    dialogs.fail(QStringLiteral("no portal"));
    EXPECT_FALSE(upload());
    EXPECT_EQ(results, (QList<std::optional<QString>>{std::nullopt}));
}

// The first callback, given the address, throws; the upload then calls back a second time with
// nothing and itself answers nothing, so results holds the address, then nullopt.
TEST_F(ImageUpload, AFailingCallbackIsCalledOnceMoreWithNothing)
{
    dialogs.answer({picture(QStringLiteral("face.png"))});
    int calls = 0;
    EXPECT_FALSE(upload([&calls](const std::optional<QString> &) {
        if (++calls == 1)
            throw std::runtime_error("the dialog is gone");
    }));
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results.at(0).has_value());
    EXPECT_FALSE(results.at(1).has_value());
}

} // namespace
