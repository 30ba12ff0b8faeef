/*
 * Checks the catalogue rules without widgets or server: CatalogueList's two search rules and its
 * ordering, CatalogueRowText's fallbacks and date text, and the category decoder with
 * unreadableNotice. Parameterised cases run a fixed sample through setAnswer and then search, and
 * compare the shown titles, read through the indices in shown() into entries().
 */
#include "support/qstring_printer.h"

#include "model/response/disease.h"
#include "model/response/list_category_response_body.h"
#include "view/category/unreadable_notice.h"
#include "widgets/catalogue/catalogue_entry.h"
#include "widgets/catalogue/catalogue_list.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Json = nlohmann::ordered_json;

// A null title or time leaves that optional empty; the sample uses both for its untitled, undated
// entry.
CatalogueEntry entry(const char *title, const char *created)
{
    CatalogueEntry e;
    if (title)
        e.title = QString::fromUtf8(title);
    if (created)
        e.createdAt = QDateTime::fromString(QString::fromLatin1(created), Qt::ISODate);
    return e;
}

QStringList shownTitles(const CatalogueList &list)
{
    QStringList titles;
    for (const int index : list.shown())
        titles.append(list.entries().at(index).title.value_or(QStringLiteral("<none>")));
    return titles;
}

// The server's order: oldest first, one without a creation time, two of
// the same time.
QList<CatalogueEntry> sample()
{
    // Collaboration and Influenza share a time, so the sort must keep their server order.
    return {entry("Lab results", "2024-01-01T10:00:00Z"), entry("flu A", "2024-02-01T10:00:00Z"),
            entry(nullptr, nullptr), entry("Collaboration", "2024-03-01T10:00:00Z"),
            entry("Influenza", "2024-03-01T10:00:00Z"), entry("  FLU season ", "2024-04-01T10:00:00Z")};
}

struct SearchCase {
    const char *name;
    CatalogueList::Search rule;
    const char *query;
    QStringList shown;
};

// gtest prints the case's name for a failing parameter instead of the raw struct.
void PrintTo(const SearchCase &c, std::ostream *out)
{
    *out << c.name;
}

class CatalogueSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(CatalogueSearch, FiltersTheLastAnswer)
{
    const SearchCase &c = GetParam();
    CatalogueList list(c.rule);
    list.setAnswer(sample());
    list.search(QString::fromUtf8(c.query));
    EXPECT_EQ(shownTitles(list), c.shown);
}

using Search = CatalogueList::Search;

// Case names become test suffixes, so each name must be unique. "  FLU  " trims to "FLU" and
// matches in any case: April, March, then February. Collaboration ties with Influenza but does not
// match. Blanks alone trim to nothing and keep all six, with the untitled entry last. Under the
// as-typed rule, an empty text gives the server's order. "a" drops only the untitled entry, since
// each title holds an "a" in some case.
INSTANTIATE_TEST_SUITE_P(
    Rules, CatalogueSearch,
    ::testing::Values(
        // Diseases: trimmed, any case, newest first.
        SearchCase{"diseaseFluWithBlanks", Search::trimmedNewestFirst, "  FLU  ",
                   {"  FLU season ", "Influenza", "flu A"}},
        SearchCase{"diseaseBlanksKeepAllNewestFirst", Search::trimmedNewestFirst, "   ",
                   {"  FLU season ", "Collaboration", "Influenza", "flu A", "Lab results", "<none>"}},
        SearchCase{"diseaseNoMatch", Search::trimmedNewestFirst, "zzz", {}},
        // Categories and fields: as typed, in the server's order.
        SearchCase{"categoryLabInsideWords", Search::asTypedServerOrder, "lab", {"Lab results", "Collaboration"}},
        SearchCase{"categoryLeadingBlankFindsNeither", Search::asTypedServerOrder, " lab", {}},
        SearchCase{"categoryClearedGivesServerOrder", Search::asTypedServerOrder, "",
                   {"Lab results", "flu A", "<none>", "Collaboration", "Influenza", "  FLU season "}},
        SearchCase{"categoryUntitledOnlyForEmptyText", Search::asTypedServerOrder, "a",
                   {"Lab results", "flu A", "Collaboration", "Influenza", "  FLU season "}}),
    [](const auto &info) { return std::string(info.param.name); });

// Both rules sort an answer the same way: newest first, Collaboration before Influenza as the
// server sent them, and the undated entry last.
TEST(CatalogueListTest, AnAnswerShowsNewestFirstWithTheUndatedLastAndTiesInServerOrder)
{
    for (const Search rule : {Search::trimmedNewestFirst, Search::asTypedServerOrder}) {
        CatalogueList list(rule);
        EXPECT_FALSE(list.hasAnswer());
        // A search before any answer shows nothing and does not fail.
        list.search(QStringLiteral("flu"));
        EXPECT_TRUE(list.shown().isEmpty());
        list.setAnswer(sample());
        EXPECT_EQ(shownTitles(list), (QStringList{"  FLU season ", "Collaboration", "Influenza", "flu A",
                                                  "Lab results", "<none>"}));
        // A new answer shows everything again, whatever was searched.
        list.search(QStringLiteral("lab"));
        list.setAnswer(sample());
        EXPECT_EQ(list.shown().size(), 6);
        // clear drops the answer, so shown() is empty again.
        list.clear();
        EXPECT_FALSE(list.hasAnswer());
        EXPECT_TRUE(list.shown().isEmpty());
    }
}

struct RowTextCase {
    const char *name;
    const char *title;
    const char *created;
    const char *updated;
    const char *shownTitle;
    const char *initial;
    const char *createdText;
    const char *updatedText;
};

void PrintTo(const RowTextCase &c, std::ostream *out)
{
    *out << c.name;
}

class DiseaseRowText : public ::testing::TestWithParam<RowTextCase> {};

TEST_P(DiseaseRowText, UsesTheFallbacks)
{
    const RowTextCase &c = GetParam();
    // Decoded as the server sends it, so a "Z" time keeps its UTC date.
    Json json = Json::object();
    if (c.title)
        json["title"] = c.title;
    if (c.created)
        json["createdAt"] = c.created;
    if (c.updated)
        json["updatedAt"] = c.updated;
    // Built through Disease::fromJson, so the decoder's time handling is tested along with the row
    // text.
    const CatalogueEntry e = CatalogueEntry::of(Disease::fromJson(json));
    // Cases without a time expect this date, so a missing created time falls back to now. A
    // missing updated time falls back to the created one first (Jan 02).
    const QDateTime now(QDate(2025, 7, 9), QTime(12, 0));
    EXPECT_EQ(CatalogueRowText::diseaseTitle(e), QString::fromUtf8(c.shownTitle));
    EXPECT_EQ(CatalogueRowText::diseaseInitial(e), QString::fromUtf8(c.initial));
    EXPECT_EQ(CatalogueRowText::diseaseCreated(e, now), QString::fromUtf8(c.createdText));
    EXPECT_EQ(CatalogueRowText::diseaseUpdated(e, now), QString::fromUtf8(c.updatedText));
}

// "+05:30" at 00:30 on Mar 06 is 19:00 UTC on Mar 05, so dates show in UTC. An empty or absent
// title reads "Untitled disease" with "D" as its initial. Leading blanks are trimmed from the
// shown title and the initial.
INSTANTIATE_TEST_SUITE_P(
    Rows, DiseaseRowText,
    ::testing::Values(
        RowTextCase{"lateUtcTimeKeepsItsDay", "Asthma", "2024-03-05T23:30:00.000Z", "2024-03-06T00:30:00+05:30", "Asthma",
                    "A", "Mar 05, 2024", "Mar 05, 2024"},
        RowTextCase{"graphemeAfterBlanks", "  \xC3\xA9rysip\xC3\xA8le", "2024-01-02T00:00:00Z", nullptr,
                    "\xC3\xA9rysip\xC3\xA8le", "\xC3\x89", "Jan 02, 2024", "Jan 02, 2024"},
        RowTextCase{"combiningMarkStaysWithItsLetter", "e\xCC\x81tude", nullptr, nullptr, "e\xCC\x81tude",
                    "E\xCC\x81", "Jul 09, 2025", "Jul 09, 2025"},
        RowTextCase{"emptyTitle", "", nullptr, "2024-02-02T08:00:00Z", "Untitled disease", "D", "Jul 09, 2025",
                    "Feb 02, 2024"},
        RowTextCase{"absentTitle", nullptr, nullptr, nullptr, "Untitled disease", "D", "Jul 09, 2025",
                    "Jul 09, 2025"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CatalogueRowTextTest, CategoryDatesAreEmptyOnlyWithoutATime)
{
    // Category dates have no fallback to now: no time gives an empty text.
    EXPECT_EQ(CatalogueRowText::date(std::nullopt), QString());
    EXPECT_EQ(CatalogueRowText::date(QDateTime::fromString(QStringLiteral("2024-12-31T23:59:00Z"), Qt::ISODate)),
              QStringLiteral("Dec 31, 2024"));
}

// One category without a time is left out and named; the rest is listed.
TEST(CategoryListAnswerTest, ACategoryThatDoesNotFitIsReportedNotTheWholeList)
{
    // Row 2 has no times and row 3 has an unreadable updatedAt. Only row 1 decodes.
    const Json answer = Json::parse(R"({"meta":{"success":true},"data":[
        {"id":1,"title":"Cardio","createdAt":"2024-01-15T10:30:00Z","updatedAt":"2024-01-15T10:30:00Z"},
        {"id":2,"title":"No times"},
        {"id":3,"title":"Neuro","createdAt":"2024-01-16T10:30:00Z","updatedAt":"soon"}]})");
    const ListCategoryResponseBody decoded = ListCategoryResponseBody::fromJson(answer);
    ASSERT_EQ(decoded.data.size(), 1);
    EXPECT_EQ(decoded.data.at(0).title, QStringLiteral("Cardio"));
    // Each entry names the row's index in data and the first key that failed.
    EXPECT_EQ(decoded.unreadable, (QStringList{"data[1].createdAt: required key is missing",
                                               "data[2].updatedAt: not an ISO-8601 date-time"}));
    EXPECT_EQ(unreadableNotice(decoded.unreadable, QStringLiteral("category"), QStringLiteral("categories")),
              QStringLiteral("2 categories sent by the server could not be read and are not listed."));
    // One entry takes the singular word and "is"; an empty list gives an empty notice.
    EXPECT_EQ(unreadableNotice({QStringLiteral("x")}, QStringLiteral("field"), QStringLiteral("fields")),
              QStringLiteral("1 field sent by the server could not be read and is not listed."));
    EXPECT_EQ(unreadableNotice({}, QStringLiteral("field"), QStringLiteral("fields")), QString());
}

} // namespace
