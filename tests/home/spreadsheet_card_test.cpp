#include "home/home_fixture.h"

#include "controller/sheet_document.h"
#include "framework/route.h"
#include "view/home/desktop_home.h"
#include "widgets/excel/desktop_excel_viewer.h"
#include "widgets/records/desktop_patients_list_card.h"
#include "widgets/records/record_grid_view.h"

#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

// A tap on a spreadsheet card opens its editor over the home page with the
// record's title, folder and columns; leaving it reloads nothing.
TEST_F(HomeTest, ASpreadsheetCardOpensTheEditor)
{
    useBackend(StorageBackend::device);
    const QString folder = QString::number(doctorId) + QStringLiteral("/Vitals");
    addRecord({{"name_of_patient", "Vitals"}, {"useCase", "excel"}, {"folder_id", folder.toStdString()},
               {"category_data", Json::array({{{"id", 0}, {"text", "Pulse"}}, {{"id", 3}, {"text", "Weight"}}})}});
    DesktopHome *home = showHome();
    const QList<DesktopPatientsListCard *> cards = home->grid()->visibleCards();
    ASSERT_EQ(cards.size(), 1);
    QTest::mouseClick(cards.first(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));

    DesktopExcelViewer *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = qobject_cast<DesktopExcelViewer *>(topScreen())) != nullptr; },
                                5000));
    EXPECT_EQ(editor->title(), QStringLiteral("Vitals"));
    EXPECT_EQ(editor->folderId(), folder);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor->document().loadState() == SheetDocument::LoadState::NoFile; }, 5000));
    EXPECT_EQ(editor->model().columnCount(), 2);
    EXPECT_EQ(editor->model().column(1).name, QStringLiteral("Weight"));

    // A reload begins at once, or from what the return posted; it is counted
    // once it has ended.
    Route::of(editor)->leave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return topScreen() == home; }, 10000));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home->isReloading(); }, 10000));
    EXPECT_EQ(restCalls("list-patient/"), 1);
}

} // namespace
