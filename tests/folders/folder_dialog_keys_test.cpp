#include "folders/folders_fixture.h"

#include "framework/dialog_route.h"
#include "support/wait_bounds.h"
#include "view/details/create_folder.h"
#include "view/details/update_file_name.h"
#include "widgets/dialog_frame.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

class FolderDialogKeys;

// A dialog of the folder pages with a name field, and the name that is
// stored once Enter has confirmed it.
struct NameFieldCase {
    const char *name;
    std::function<DialogFrame *(FolderDialogKeys &)> make;
    std::function<QLineEdit *(DialogFrame *)> field;
    // The message under the field, none when there is none.
    std::function<std::optional<QString>(DialogFrame *)> message;
    QString emptyMessage;
    QString typed;
    // Whether the name is stored.
    std::function<bool(const FolderDialogKeys &)> stored;
};

void PrintTo(const NameFieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderDialogKeys : public FoldersTest, public ::testing::WithParamInterface<NameFieldCase> {
public:
    using FoldersTest::folderExists;
    using FoldersTest::folderPath;
    using FoldersTest::record;

protected:
    DialogFrame *open()
    {
        DialogFrame *dialog = GetParam().make(*this);
        m_outcome = std::make_unique<Awaited>(window.navigator->push(new DialogRoute(dialog)));
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, workTimeoutMs));
        return dialog;
    }

    void press(Qt::Key key) { QTest::keyClick(window.window.windowHandle(), key); }

    int storageWrites() const
    {
        int writes = 0;
        for (const RecordedRequest &request : storage.requests())
            writes += request.method == "POST";
        return writes;
    }

    std::unique_ptr<Awaited> m_outcome;
};

// Enter in the name field confirms as the dialog's button does: an empty
// name gets its message, and a name is stored once however often Enter is
// pressed while the store works.
TEST_P(FolderDialogKeys, EnterInTheNameFieldConfirmsOnce)
{
    useBackend(StorageBackend::cloud);
    put(StorageBackend::cloud, folderPath(QStringLiteral("Scans/knee.jpg")), "jpeg");
    DialogFrame *dialog = open();
    QLineEdit *field = GetParam().field(dialog);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, workTimeoutMs));
    const int writesBefore = storageWrites();

    field->clear();
    press(Qt::Key_Return);
    EXPECT_EQ(GetParam().message(dialog).value_or(QString()), GetParam().emptyMessage);
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_FALSE(m_outcome->done());

    FakeFault hold;
    hold.method = "POST";
    hold.hold = true;
    storage.addFault(hold);
    QTest::keyClicks(field, GetParam().typed);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return storage.heldCount() == 1; }, workTimeoutMs));
    EXPECT_TRUE(dialog->isBusy());
    press(Qt::Key_Return);
    storage.clearFaults();
    storage.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_outcome->done(); }, workTimeoutMs));
    EXPECT_EQ(storageWrites() - writesBefore, 1);
    EXPECT_TRUE(GetParam().stored(*this));
}

INSTANTIATE_TEST_SUITE_P(
    , FolderDialogKeys,
    ::testing::Values(
        NameFieldCase{"CreateFolder",
                      [](FolderDialogKeys &t) {
                          return new CreateFolder(QStringLiteral("Create New Folder"), FolderType::Create, t.record());
                      },
                      [](DialogFrame *d) { return static_cast<CreateFolder *>(d)->nameField(); },
                      [](DialogFrame *d) { return static_cast<CreateFolder *>(d)->nameError(); },
                      QStringLiteral("Please enter folder name"),
                      QStringLiteral("Visits"),
                      [](const FolderDialogKeys &t) {
                          return t.folderExists(StorageBackend::cloud, QStringLiteral("Visits"));
                      }},
        NameFieldCase{"RenameFile",
                      [](FolderDialogKeys &t) {
                          return new UpdateFileName(QStringLiteral("Rename File"),
                                                    t.folderPath(QStringLiteral("Scans/knee.jpg")),
                                                    QStringLiteral("knee.jpg"));
                      },
                      [](DialogFrame *d) { return static_cast<UpdateFileName *>(d)->nameField(); },
                      [](DialogFrame *d) { return static_cast<UpdateFileName *>(d)->nameError(); },
                      QStringLiteral("Please enter File Name"),
                      QStringLiteral("ankle"),
                      [](const FolderDialogKeys &t) {
                          const std::string renamed = t.folderPath(QStringLiteral("Scans/ankle.jpg")).toStdString();
                          return t.storage.tree().count(renamed) == 1;
                      }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
