#include "services/export/category_sheet.h"
#include "services/export/xlsx_sheet_writer.h"
#include "utils/app_exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

struct CloseFailureCase {
    const char *name;
    QString path; // "<scratch>" stands for the scratch folder
};

class XlsxCloseFailure : public ::testing::TestWithParam<CloseFailureCase> {};

// The writer puts the workbook on the disk only when it closes it, so a
// close that fails is the export failing: it must be told, never taken for
// a saved workbook (the caller would then move an incomplete file over the
// last good export).
TEST_P(XlsxCloseFailure, IsAFailedExport)
{
    QTemporaryDir scratch;
    const QString path = QString(GetParam().path).replace(QStringLiteral("<scratch>"), scratch.path());
    Json record = {{"name_of_patient", "Anna"}, {"age", 35},
                   {"category_data", Json::array({{{"id", 1}, {"text", "a"}}})}};
    const CategorySheet sheet({ListPatientsResponseDatum::fromJson(record)});
    try {
        writeCategorySheet(sheet, path, scratch.path());
        ADD_FAILURE() << "the workbook was reported as written";
    } catch (const AppException &failure) {
        EXPECT_TRUE(failure.message().contains(QStringLiteral("saving"))) << failure.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XlsxCloseFailure,
    ::testing::Values(
        // The file opens, but the disk takes none of its bytes.
        CloseFailureCase{"DiskFull", QStringLiteral("/dev/full")},
        // The file cannot be made at all.
        CloseFailureCase{"NoFolder", QStringLiteral("<scratch>/gone/Cardio.xlsx")}),
    [](const ::testing::TestParamInfo<CloseFailureCase> &info) { return std::string(info.param.name); });

} // namespace
