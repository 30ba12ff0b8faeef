// The category workbook export of the category fields page against a bare
// libxlsxwriter loop that writes the same cells: 100,000 patients, each
// with the six fixed cells and 20 category values (half texts, half
// numbers; every third patient lists them in another order). Each side
// prints the export's time and the memory it took, one figure per line:
//
//   category_export_bench vandro <folder>
//       exports the patient records as the page does, into <folder>
//   category_export_bench bare <folder>
//       writes the same cells, prepared beforehand as UTF-8, with
//       libxlsxwriter alone into <folder>/bare.xlsx
//
// Both write in libxlsxwriter's constant-memory mode and flush the file to
// the disk before they count as done. The exit code is 1 when the export
// failed.

#include "bench_support.h"
#include "services/export/category_export_rows.h"
#include "services/export/category_workbook.h"
#include "services/export/xlsx_sheet_writer.h"
#include "utils/app_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using BenchSupport::peakRssKib;

namespace {

constexpr int patientCount = 100000;
constexpr int valueCount = 20;
constexpr int firstFieldId = 101;
// The bare side bolds the heading cells in columns below styledColumns and sets the widths of the
// first fittedColumns columns from their headings.
constexpr int styledColumns = 12;
constexpr int fittedColumns = 5;

using Json = nlohmann::ordered_json;
using Value = std::variant<std::string, double>;

// The resident memory of this process now.
long currentRssKib()
{
    // The second number in statm is the resident size in pages; with 4096-byte pages each page
    // counts as 4 KiB. An unreadable file leaves 0.
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const char *const diseases[] = {"Asthma", "Diabetes", "Hypertension", "Migraine"};
const char *const sexes[] = {"Female", "Male", "Other"};

std::string fixedText(int patient, int column)
{
    // For patient 5 this gives "Patient 5", "01511000005", "Other", "Diabetes" and "6/6/2024"; the
    // day stays within 1 to 28 and the month within 1 to 12.
    switch (column) {
    case 0:
        return "Patient " + std::to_string(patient);
    case 1:
        return "0151" + std::to_string(1000000 + patient);
    case 2:
        return sexes[patient % 3];
    case 3:
        return diseases[patient % 4];
    default:
        return std::to_string(1 + patient % 28) + "/" + std::to_string(1 + patient % 12) + "/2024";
    }
}

double age(int patient)
{
    // Ages cycle from 1 to 99: patient 0 is 1, patient 98 is 99, and patient 99 is 1 again.
    return 1 + patient % 99;
}

// The value of field `field` (from 0) of a patient: a text for even fields,
// a number for odd ones.
Value categoryValue(int patient, int field)
{
    // For example, patient 3 with field 1 gives (93 + 7) % 10000 / 10 = 10.0, and with field 0 it
    // gives "Result 3 of field 0".
    if (field % 2 == 0)
        return "Result " + std::to_string(patient % 997) + " of field " + std::to_string(field);
    return double((patient * 31 + field * 7) % 10000) / 10.0;
}

// The order in which a patient lists its fields.
std::vector<int> fieldOrder(int patient)
{
    std::vector<int> order(valueCount);
    for (int field = 0; field < valueCount; ++field)
        order[std::size_t(field)] = field;
    // Patients 2, 5, 8 and so on list fields 19 down to 0, so a third of the records carry their
    // fields in reverse.
    if (patient % 3 == 2)
        std::reverse(order.begin(), order.end());
    return order;
}

QList<ListPatientsResponseDatum> patients()
{
    QList<ListPatientsResponseDatum> records;
    records.reserve(patientCount);
    // Builds the records the page exports: the fixed fields come from fixedText and age, and
    // category_data is a JSON array of {id, text} objects in the patient's field order.
    for (int patient = 0; patient < patientCount; ++patient) {
        ListPatientsResponseDatum record;
        record.id = patient + 1;
        record.name_of_patient = QString::fromStdString(fixedText(patient, 0));
        record.phone_of_patient = QString::fromStdString(fixedText(patient, 1));
        record.sex = QString::fromStdString(fixedText(patient, 2));
        Disease disease;
        disease.id = patient % 4 + 1;
        disease.title = QString::fromStdString(fixedText(patient, 3));
        record.disease = disease;
        record.date_of_registration = QString::fromStdString(fixedText(patient, 4));
        record.age = qint64(age(patient));
        Json values = Json::array();
        for (int field : fieldOrder(patient)) {
            Json entry = {{"id", firstFieldId + field}};
            // The visitor stores a text as a JSON string and a number as a JSON number.
            std::visit([&entry](const auto &value) { entry["text"] = value; }, categoryValue(patient, field));
            values.push_back(std::move(entry));
        }
        record.category_data = std::move(values);
        records.append(std::move(record));
    }
    return records;
}

void flushToDisk(const QString &path)
{
    // Opens the file read-only only to fsync it; if the file cannot be opened, the flush is
    // skipped without notice.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void report(const char *side, double ms, long before, const QString &path)
{
    // Prints one key=value pair per line; peak_rss_kb is the process's highest resident size so
    // far, including the input built before the baseline.
    std::printf("side=%s\nexport_ms=%.1f\nbaseline_rss_kb=%ld\npeak_rss_kb=%ld\nbytes=%lld\n", side, ms, before,
                peakRssKib(), QFileInfo(path).size());
}

int vandro(const QString &folder)
{
    // The records are built before the baseline and the timer, so the time excludes building them
    // while the baseline already includes their memory.
    const QList<ListPatientsResponseDatum> records = patients();
    const long before = currentRssKib();
    QElapsedTimer timer;
    timer.start();
    QString path;
    try {
        // Only AppException is caught here; it prints the message and gives exit code 1.
        path = CategoryWorkbook::importData(folder, QStringLiteral("Lab results"), records);
    } catch (const AppException &error) {
        std::fprintf(stderr, "category_export_bench: %s\n", qPrintable(error.message()));
        return 1;
    }
    report("vandro", timer.nsecsElapsed() / 1e6, before, path);
    return 0;
}

// The cells of every row in column order, the texts as UTF-8.
struct PreparedRow {
    std::vector<std::pair<int, Value>> cells;
};

std::vector<PreparedRow> preparedRows()
{
    std::vector<PreparedRow> rows(patientCount);
    for (int patient = 0; patient < patientCount; ++patient) {
        // Fixed texts fill columns 0 to fixedColumns - 2, age fills the last fixed column as a
        // number, and field f fills column fixedColumns + f, always in natural field order because
        // the bare loop writes by column index.
        auto &cells = rows[std::size_t(patient)].cells;
        cells.reserve(CategoryExport::fixedColumns + valueCount);
        for (int column = 0; column < CategoryExport::fixedColumns - 1; ++column)
            cells.emplace_back(column, fixedText(patient, column));
        cells.emplace_back(CategoryExport::fixedColumns - 1, age(patient));
        for (int field = 0; field < valueCount; ++field)
            cells.emplace_back(CategoryExport::fixedColumns + field, categoryValue(patient, field));
    }
    return rows;
}

std::vector<std::string> headings()
{
    // Fixed headings come first, then each field's id as its heading, "101" to "120".
    std::vector<std::string> all;
    for (const QString &heading : CategoryExport::fixedHeadings())
        all.push_back(heading.toStdString());
    for (int field = 0; field < valueCount; ++field)
        all.push_back(std::to_string(firstFieldId + field));
    return all;
}

bool failed(lxw_error error)
{
    // Any libxlsxwriter error is printed with its text, and the caller then ends with 1.
    if (error == LXW_NO_ERROR)
        return false;
    std::fprintf(stderr, "category_export_bench: %s\n", lxw_strerror(error));
    return true;
}

int bare(const QString &folder)
{
    const std::vector<PreparedRow> rows = preparedRows();
    const std::vector<std::string> heads = headings();
    const QString path = QDir(folder).filePath(QStringLiteral("bare.xlsx"));
    const QByteArray file = path.toUtf8();
    // This is a writable copy because tmpdir takes a char pointer; it must outlive the workbook,
    // and it puts the temporary files in the target folder.
    QByteArray scratch = folder.toUtf8();
    const long before = currentRssKib();
    QElapsedTimer timer;
    timer.start();

    lxw_workbook_options options{};
    // In constant-memory mode rows must be written in ascending order, so the headings in row 0
    // are written first and the data rows follow by index.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratch.data();
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    format_set_align(bold, LXW_ALIGN_LEFT);
    format_set_text_wrap(bold);
    for (int column = 0; column < fittedColumns; ++column) {
        if (failed(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                                        fittedWidth(QString::fromStdString(heads[std::size_t(column)])), nullptr)))
            return 1;
    }
    for (std::size_t column = 0; column < heads.size(); ++column) {
        lxw_format *format = column < styledColumns ? bold : nullptr;
        if (failed(worksheet_write_string(sheet, 0, lxw_col_t(column), heads[column].c_str(), format)))
            return 1;
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Data rows start at row 1 because row 0 holds the headings.
        const auto row = lxw_row_t(index + 1);
        for (const auto &[column, value] : rows[index].cells) {
            const lxw_error error =
                std::holds_alternative<double>(value)
                    ? worksheet_write_number(sheet, row, lxw_col_t(column), std::get<double>(value), nullptr)
                    : worksheet_write_string(sheet, row, lxw_col_t(column), std::get<std::string>(value).c_str(),
                                             nullptr);
            if (failed(error))
                return 1;
        }
    }
    // Closing the workbook writes the finished file; the timer keeps running through the flush, so
    // the bare time includes the file reaching the disk.
    if (failed(workbook_close(workbook)))
        return 1;
    flushToDisk(path);
    report("bare", timer.nsecsElapsed() / 1e6, before, path);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The arguments include the program name, so a side and a folder make three; any other form
    // prints the usage and exits with 2.
    if (args.size() == 3 && args.at(1) == QLatin1String("vandro"))
        return vandro(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("bare"))
        return bare(args.at(2));
    std::fprintf(stderr, "usage: category_export_bench vandro|bare <folder>\n");
    return 2;
}
