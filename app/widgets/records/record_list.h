#pragma once

#include "model/response/list_patients_response.h"
#include "model/use_case_type.h"

#include <QList>
#include <QString>

#include <optional>

// The records of a record page: the held list response sorted by name, the shown
// list (the records passing the search, as indexes into the sorted records)
// and the type filter over it. Search keys are lower-cased once per
// response, so a keystroke only scans prepared text.
class RecordList {
public:
    // What a search looks at: the name, phone and disease title, and with
    // ageAndSex also the age (in decimal) and the sex.
    enum class SearchFields { nameContacts, withAgeAndSex };

    explicit RecordList(SearchFields fields = SearchFields::nameContacts)
        : m_fields(fields)
    {
    }

    bool hasResponse() const { return m_response.has_value(); }
    // The held response's records in sorted order; empty without one.
    const QList<ListPatientsResponseDatum> &records() const;
    const QList<int> &shown() const { return m_shown; }

    // Drops the held response and empties the shown list.
    void clear();
    // Holds `response` (replacing any other), its records sorted ascending by
    // name in UTF-16 code units, records without a name first; all shown.
    void setResponse(ListPatientsResponse response);
    // Empty text shows every held record; other text keeps the records whose
    // lower-cased name, phone or disease title (or age and sex, when the
    // list searches them) contains it lower-cased. With
    // no response held, only the empty text changes anything.
    void search(const QString &text);
    // The shown records of the kind (all kinds without one), order kept; the
    // kind is matched by the record's exact "useCase" text.
    QList<int> filtered(const std::optional<UseCaseType> &typeFilter) const;

private:
    struct Keys {
        QString name;
        QString phone;
        QString disease;
        QString age;
        QString sex;
    };

    void showAll();

    SearchFields m_fields;
    std::optional<ListPatientsResponse> m_response;
    QList<Keys> m_keys;
    QList<int> m_shown;
};
