/*
 * Checks RecordList, which keeps the ListPatientsResponse given to setResponse and answers shown()
 * and filtered() with indexes into records(), ordered by name. search() narrows those indexes by a
 * case-insensitive substring of the name, phone or disease title, and filtered() narrows them
 * further by the exact useCase text. The helpers build records, wrap them in a response, and map
 * the returned indexes back to names for readable comparisons. The last table checks HomeLayout's
 * width breakpoints for the grid config and the side padding.
 */
#include "view/home/home_grid_config.h"
#include "widgets/records/record_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// useCase defaults to "doctor", so a record is a patient unless a row says otherwise. A Disease is
// attached only when a title is given; otherwise the field stays unset.
ListPatientsResponseDatum record(std::optional<QString> name, std::optional<QString> phone = std::nullopt,
                                 std::optional<QString> disease = std::nullopt,
                                 std::optional<QString> useCase = QStringLiteral("doctor"))
{
    ListPatientsResponseDatum datum;
    datum.name_of_patient = std::move(name);
    datum.phone_of_patient = std::move(phone);
    if (disease) {
        Disease d;
        d.title = disease;
        datum.disease = d;
    }
    datum.useCase = std::move(useCase);
    return datum;
}

QStringList names(const RecordList &list, const QList<int> &indexes)
{
    QStringList found;
    for (const int index : indexes)
        found.append(list.records().at(index).name_of_patient.value_or(QStringLiteral("<none>")));
    return found;
}

// setResponse on a fresh list, so every record is shown and no search applies.
RecordList listOf(QList<ListPatientsResponseDatum> records)
{
    ListPatientsResponse response;
    response.data = std::move(records);
    RecordList list;
    list.setResponse(std::move(response));
    return list;
}

TEST(RecordList, SortsByCodeUnitsWithNamelessFirst)
{
    // The order compares UTF-16 code units, so all capitals sort before lower case. That gives
    // Anna, Bob, Zoe, adam, bob, with the nameless record first.
    const RecordList list = listOf({record(QStringLiteral("bob")), record(QStringLiteral("Anna")),
                                    record(std::nullopt), record(QStringLiteral("Bob")), record(QStringLiteral("Zoe")),
                                    record(QStringLiteral("adam"))});
    EXPECT_EQ(names(list, list.shown()),
              (QStringList{QStringLiteral("<none>"), QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Zoe"),
                           QStringLiteral("adam"), QStringLiteral("bob")}));
}

// One search row: the test suffix, the text passed to search(), and the names expected from
// shown() in order.
struct SearchCase {
    const char *name;
    QString text;
    QStringList found;
};

void PrintTo(const SearchCase &c, std::ostream *out)
{
    *out << c.name;
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, MatchesNamePhoneOrDiseaseTitle)
{
    // For the event "Trip", the phone field holds a description, so a phone match also searches
    // event text. "Sam 100%" checks that % is matched literally.
    RecordList list = listOf({record(QStringLiteral("Anna"), std::nullopt, QStringLiteral("Asthma")),
                              record(QStringLiteral("JOANNA"), QStringLiteral("0151")),
                              record(QStringLiteral("Trip"), QStringLiteral("Day 12 at sea"), std::nullopt,
                                     QStringLiteral("personalPhotos")),
                              record(QStringLiteral("Sam 100%"), std::nullopt, QStringLiteral("Diabetes")),
                              record(std::nullopt)});
    list.search(GetParam().text);
    EXPECT_EQ(names(list, list.shown()), GetParam().found);
}

// Matching ignores case both ways. The text is not trimmed, so " ann" matches nothing. "12" hits
// only Trip's phone field. Empty text shows every record in sorted order, nameless first.
INSTANTIATE_TEST_SUITE_P(
    RecordList, Search,
    ::testing::Values(
        SearchCase{"lower_text_finds_any_case", QStringLiteral("ann"), {QStringLiteral("Anna"), QStringLiteral("JOANNA")}},
        SearchCase{"upper_text_too", QStringLiteral("ANN"), {QStringLiteral("Anna"), QStringLiteral("JOANNA")}},
        SearchCase{"not_trimmed", QStringLiteral(" ann"), {}},
        SearchCase{"phone_or_description", QStringLiteral("12"), {QStringLiteral("Trip")}},
        SearchCase{"disease_title", QStringLiteral("asth"), {QStringLiteral("Anna")}},
        SearchCase{"percent_is_literal", QStringLiteral("%"), {QStringLiteral("Sam 100%")}},
        SearchCase{"empty_shows_all",
                   QString(),
                   {QStringLiteral("<none>"), QStringLiteral("Anna"), QStringLiteral("JOANNA"), QStringLiteral("Sam 100%"),
                    QStringLiteral("Trip")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecordList, SearchWithoutResponseChangesNothingUntilCleared)
{
    // With no response set, search and filtered both give nothing, and clearing the search also
    // leaves nothing.
    RecordList list;
    list.search(QStringLiteral("a"));
    EXPECT_TRUE(list.shown().isEmpty());
    EXPECT_TRUE(list.filtered(std::nullopt).isEmpty());
    list.search(QString());
    EXPECT_TRUE(list.shown().isEmpty());

    // A new response shows everything, whatever was searched before.
    list = listOf({record(QStringLiteral("Bob")), record(QStringLiteral("Anna"))});
    list.search(QStringLiteral("zzz"));
    ListPatientsResponse again;
    again.data = {record(QStringLiteral("Bob"))};
    list.setResponse(std::move(again));
    EXPECT_EQ(names(list, list.shown()), QStringList{QStringLiteral("Bob")});
}

// One filter row: kind is the use case passed to filtered(), with nullopt meaning no filter, and
// found is the expected names.
struct FilterCase {
    const char *name;
    std::optional<UseCaseType> kind;
    QStringList found;
};

void PrintTo(const FilterCase &c, std::ostream *out)
{
    *out << c.name;
}

class Filter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filter, ExactUseCaseText)
{
    // The filter compares the stored text exactly, unlike the card model. "Doctor", an absent
    // useCase and "personal_photos" match no kind here, though a card shows the first two as
    // patients and the last as an event.
    const RecordList list = listOf({record(QStringLiteral("a-patient")), record(QStringLiteral("b-capital"), {}, {}, QStringLiteral("Doctor")),
                                    record(QStringLiteral("c-absent"), {}, {}, std::nullopt),
                                    record(QStringLiteral("d-event"), {}, {}, QStringLiteral("personalPhotos")),
                                    record(QStringLiteral("e-underscored"), {}, {}, QStringLiteral("personal_photos")),
                                    record(QStringLiteral("f-research"), {}, {}, QStringLiteral("research")),
                                    record(QStringLiteral("g-sheet"), {}, {}, QStringLiteral("excel"))});
    EXPECT_EQ(names(list, list.filtered(GetParam().kind)), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    RecordList, Filter,
    ::testing::Values(FilterCase{"patients", UseCaseType::doctor, {QStringLiteral("a-patient")}},
                      FilterCase{"events", UseCaseType::personalPhotos, {QStringLiteral("d-event")}},
                      FilterCase{"research", UseCaseType::research, {QStringLiteral("f-research")}},
                      FilterCase{"spreadsheets", UseCaseType::excel, {QStringLiteral("g-sheet")}},
                      FilterCase{"all",
                                 std::nullopt,
                                 {QStringLiteral("a-patient"), QStringLiteral("b-capital"), QStringLiteral("c-absent"),
                                  QStringLiteral("d-event"), QStringLiteral("e-underscored"), QStringLiteral("f-research"),
                                  QStringLiteral("g-sheet")}}),
    [](const auto &info) { return std::string(info.param.name); });

// Search and filter apply together. "x" keeps "x-ray event" and "x patient", and the event filter
// keeps only the first. With no filter, "x patient" comes first because a space (0x20) sorts
// before '-' (0x2D).
TEST(RecordList, SearchAndFilterCombine)
{
    RecordList list = listOf({record(QStringLiteral("x-ray event"), {}, {}, QStringLiteral("personalPhotos")),
                              record(QStringLiteral("x patient")), record(QStringLiteral("other event"), {}, {}, QStringLiteral("personalPhotos"))});
    list.search(QStringLiteral("x"));
    EXPECT_EQ(names(list, list.filtered(UseCaseType::personalPhotos)), QStringList{QStringLiteral("x-ray event")});
    EXPECT_EQ(names(list, list.filtered(std::nullopt)), (QStringList{QStringLiteral("x patient"), QStringLiteral("x-ray event")}));
}

// One breakpoint row: a window width, the grid config expected for it, and the expected side
// padding.
struct WidthCase {
    int width;
    GridConfig grid;
    int side;
};

void PrintTo(const WidthCase &c, std::ostream *out)
{
    *out << c.width;
}

class Breakpoints : public ::testing::TestWithParam<WidthCase> {};

TEST_P(Breakpoints, GridAndSidePadding)
{
    EXPECT_EQ(HomeLayout::_gridConfigForWidth(GetParam().width), GetParam().grid);
    EXPECT_EQ(HomeLayout::sidePaddingForWidth(GetParam().width), GetParam().side);
}

// The grid config changes at 1180 and 1520: {1, 232} below 1180, {2, 238} up to 1519, {3, 244}
// from 1520. Side padding is 16 below 900, 20 from 900 and 24 from 1200. Each boundary is tested
// on both sides.
INSTANTIATE_TEST_SUITE_P(
    Home, Breakpoints,
    ::testing::Values(WidthCase{899, {1, 232}, 16}, WidthCase{900, {1, 232}, 20}, WidthCase{1179, {1, 232}, 20},
                      WidthCase{1180, {2, 238}, 20}, WidthCase{1199, {2, 238}, 20}, WidthCase{1200, {2, 238}, 24},
                      WidthCase{1519, {2, 238}, 24}, WidthCase{1520, {3, 244}, 24}),
    [](const auto &info) { return std::to_string(info.param.width); });

} // namespace
