/*
 * Decodes sample server answers into each response model with fromJson and writes them back with
 * toJson, comparing the text or the failure's kind and message with each row. Every answer is an
 * envelope of meta and data. The Envelope rows show on the disease list that data is required and
 * strictly typed when meta.success is true, and becomes an empty list when success is false or
 * absent. The per-model suites then show how each model departs from these rules. Typed-value
 * tests and Disease equality follow.
 */
#include "model/model_test_support.h"

#include "model/response/add_category_response_body.h"
#include "model/response/add_diseases_response.h"
#include "model/response/add_patients_response.h"
#include "model/response/delete_diseases_response.h"
#include "model/response/delete_doctor_response_body.h"
#include "model/response/delete_patients_response.h"
#include "model/response/edit_diseases_response.h"
#include "model/response/edit_patients_response.h"
#include "model/response/list_category_field_response.h"
#include "model/response/list_category_response_body.h"
#include "model/response/list_diseases_response.h"
#include "model/response/list_patients_response.h"
#include "model/response/null_response_body.h"
#include "model/response/register_doctor_desktop_response.h"
#include "model/response/sign_up_response.h"

#include <gtest/gtest.h>

using namespace ModelTest;

namespace {

// decode is a roundTrip instantiation, which picks the model. answer must be valid JSON, because
// roundTrip parses it before outcomeOf starts catching decode failures.
struct AnswerCase {
    const char *name;
    Outcome (*decode)(const std::string &);
    std::string answer;
    Outcome expected;
};

void PrintTo(const AnswerCase &row, std::ostream *out) { *out << row.name; }

class ResponseModelTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ResponseModelTest, DecodesAndWritesBack)
{
    const AnswerCase &row = GetParam();
    EXPECT_EQ(row.decode(row.answer), row.expected);
}

// Used as the name generator for these suites, so row names must be unique within a suite and made
// only of letters, digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<AnswerCase> &info) { return info.param.name; }

// Fragments of answers.
const std::string okMeta = R"("meta":{"code":200,"success":true,"message":"Done"})";
// With success false, or with success absent as in MissingSuccessCountsAsRefusal, the disease list
// writes data as [] whether it was missing, null or of another type, and keeps well-formed data.
// meta itself is still required. An empty meta object is accepted and written as three nulls.
const std::string refusedMeta = R"("meta":{"code":400,"success":false,"message":"Not allowed"})";
// createdAt has no fraction and is written back with .000. updatedAt, 12:00:00.5 at +01:00,
// becomes 11:00:00.500Z, as diseaseWritten shows.
const std::string disease =
    R"({"id":1,"doctor_id":7,"title":"Asthma","createdAt":"2024-01-15T10:30:00Z","updatedAt":"2024-01-15T12:00:00.5+01:00"})";
// The form the model writes: keys in the model's own order, with times in UTC and always three
// fraction digits.
const std::string diseaseWritten =
    R"({"id":1,"doctor_id":7,"title":"Asthma","createdAt":"2024-01-15T10:30:00.000Z","updatedAt":"2024-01-15T11:00:00.500Z"})";
// Both times are already UTC, so categoryWritten only adds the .000 fraction.
const std::string category =
    R"({"id":3,"doctor_id":7,"title":"Cardio","createdAt":"2024-01-15T10:30:00Z","updatedAt":"2024-01-16T10:30:00Z"})";
const std::string categoryWritten =
    R"({"id":3,"doctor_id":7,"title":"Cardio","createdAt":"2024-01-15T10:30:00.000Z","updatedAt":"2024-01-16T10:30:00.000Z"})";

// meta must be a whole member fragment such as okMeta, key included, because it is pasted in
// unchanged.
std::string answer(const std::string &meta, const std::string &data) { return "{" + meta + ",\"data\":" + data + "}"; }
// An envelope with no data key. On an accepted list answer this fails with "data: required key is
// missing", while on a refused one it is written back with data as [].
std::string metaOnly(const std::string &meta) { return "{" + meta + "}"; }

// The envelope rules that every model with a required meta and data shares,
// shown on the disease list; then the particular rules of each model.
INSTANTIATE_TEST_SUITE_P(
    Envelope, ResponseModelTest,
    ::testing::Values(
        AnswerCase{"Accepted", roundTrip<ListDiseasesResponse>, answer(okMeta, "[" + disease + "]"),
                   decoded(answer(okMeta, "[" + diseaseWritten + "]"))},
        AnswerCase{"DocumentIsAnArray", roundTrip<ListDiseasesResponse>, "[]", typeError("expected an object")},
        AnswerCase{"MetaMissing", roundTrip<ListDiseasesResponse>, R"({"data":[]})",
                   typeError("meta: required key is missing")},
        AnswerCase{"MetaNull", roundTrip<ListDiseasesResponse>, R"({"meta":null,"data":[]})",
                   typeError("meta: required value is null")},
        AnswerCase{"MetaIsText", roundTrip<ListDiseasesResponse>, R"({"meta":"ok","data":[]})",
                   typeError("meta: expected an object")},
        AnswerCase{"MetaCodeAsText", roundTrip<ListDiseasesResponse>, R"({"meta":{"code":"200","success":true},"data":[]})",
                   typeError("meta.code: expected an integer")},
        AnswerCase{"MetaCodeWithFraction", roundTrip<ListDiseasesResponse>, R"({"meta":{"code":200.0,"success":true},"data":[]})",
                   typeError("meta.code: expected an integer")},
        AnswerCase{"MetaSuccessAsText", roundTrip<ListDiseasesResponse>, R"({"meta":{"success":"true"},"data":[]})",
                   typeError("meta.success: expected a boolean")},
        AnswerCase{"MetaEmptyWritesThreeNulls", roundTrip<ListDiseasesResponse>, R"({"meta":{},"data":[]})",
                   decoded(R"({"meta":{"code":null,"success":null,"message":null},"data":[]})")},
        AnswerCase{"AcceptedWithoutData", roundTrip<ListDiseasesResponse>, metaOnly(okMeta),
                   typeError("data: required key is missing")},
        AnswerCase{"AcceptedWithNullData", roundTrip<ListDiseasesResponse>, answer(okMeta, "null"),
                   typeError("data: required value is null")},
        AnswerCase{"AcceptedWithObjectData", roundTrip<ListDiseasesResponse>, answer(okMeta, "{}"),
                   typeError("data: expected an array")},
        AnswerCase{"AcceptedWithBadElement", roundTrip<ListDiseasesResponse>, answer(okMeta, "[" + disease + ",5]"),
                   typeError("data[1]: expected an object")},
        AnswerCase{"AcceptedWithBadTime", roundTrip<ListDiseasesResponse>,
                   answer(okMeta, R"([{"id":1,"createdAt":"2024-13-45T10:00:00Z"}])"),
                   formatError("data[0].createdAt: not an ISO-8601 date-time")},
        AnswerCase{"AcceptedWithIdBeyondInt64", roundTrip<ListDiseasesResponse>,
                   answer(okMeta, R"([{"id":9223372036854775808}])"), typeError("data[0].id: integer out of range")},
        AnswerCase{"RefusedWithoutData", roundTrip<ListDiseasesResponse>, metaOnly(refusedMeta),
                   decoded(answer(refusedMeta, "[]"))},
        AnswerCase{"RefusedWithNullData", roundTrip<ListDiseasesResponse>, answer(refusedMeta, "null"),
                   decoded(answer(refusedMeta, "[]"))},
        AnswerCase{"RefusedWithIllTypedData", roundTrip<ListDiseasesResponse>, answer(refusedMeta, "\"oops\""),
                   decoded(answer(refusedMeta, "[]"))},
        AnswerCase{"RefusedKeepsWellFormedData", roundTrip<ListDiseasesResponse>, answer(refusedMeta, "[" + disease + "]"),
                   decoded(answer(refusedMeta, "[" + diseaseWritten + "]"))},
        AnswerCase{"MissingSuccessCountsAsRefusal", roundTrip<ListDiseasesResponse>, R"({"meta":{"message":"Later"}})",
                   decoded(R"({"meta":{"code":null,"success":null,"message":"Later"},"data":[]})")},
        AnswerCase{"RefusedStillNeedsMeta", roundTrip<ListDiseasesResponse>, R"({"data":null})",
                   typeError("meta: required key is missing")}),
    nameOf);

// Patient answers. An accepted add requires data.createdAt and reads data.disease as an integer
// id. A refused add writes data as null even when partial data was sent. Delete checks the type of
// data even on refusal, yet accepts a missing data as null on success. The list model needs no
// meta (it is written as null) and turns missing or null data into [], and each record's missing
// fields are written as null. A record's disease is an object, and its category_data is kept raw,
// keys in their received order. Error paths name the element, as in data[1].disease.createdAt.
INSTANTIATE_TEST_SUITE_P(
    Patients, ResponseModelTest,
    ::testing::Values(
        AnswerCase{"AddAccepted", roundTrip<AddPatientsResponse>,
                   answer(okMeta, R"({"folder_id":"7/Ann","createdAt":"2024-01-15T10:30:00Z","id":12,"doctor_id":7,"name_of_patient":"Ann","unique_id_of_patient":"P-12","disease":4,"age":30,"updatedAt":"2024-01-15T10:30:00Z"})"),
                   decoded(answer(okMeta, R"({"id":12,"doctor_id":7,"name_of_patient":"Ann","phone_of_patient":null,"unique_id_of_patient":"P-12","disease":4,"date_of_registration":null,"age":30,"sex":null,"avatar_url":null,"updatedAt":"2024-01-15T10:30:00.000Z","createdAt":"2024-01-15T10:30:00.000Z","folder_id":"7/Ann"})"))},
        AnswerCase{"AddAcceptedWithoutCreatedAt", roundTrip<AddPatientsResponse>,
                   answer(okMeta, R"({"id":12,"updatedAt":"2024-01-15T10:30:00Z"})"),
                   typeError("data.createdAt: required key is missing")},
        AnswerCase{"AddAcceptedWithDiseaseObject", roundTrip<AddPatientsResponse>,
                   answer(okMeta, R"({"disease":{"id":4},"updatedAt":"2024-01-15T10:30:00Z","createdAt":"2024-01-15T10:30:00Z"})"),
                   typeError("data.disease: expected an integer")},
        AnswerCase{"AddRefusedWithNullData", roundTrip<AddPatientsResponse>, answer(refusedMeta, "null"),
                   decoded(answer(refusedMeta, "null"))},
        AnswerCase{"AddRefusedWithIncompleteData", roundTrip<AddPatientsResponse>, answer(refusedMeta, R"({"id":12})"),
                   decoded(answer(refusedMeta, "null"))},
        AnswerCase{"AddWithoutMeta", roundTrip<AddPatientsResponse>, R"({"data":null})",
                   typeError("meta: required key is missing")},
        AnswerCase{"EditAccepted", roundTrip<EditPatientsResponse>, answer(okMeta, "[1]"), decoded(answer(okMeta, "[1]"))},
        AnswerCase{"EditAcceptedWithTextElement", roundTrip<EditPatientsResponse>, answer(okMeta, R"([1,"2"])"),
                   typeError("data[1]: expected an integer")},
        AnswerCase{"EditAcceptedWithoutData", roundTrip<EditPatientsResponse>, metaOnly(okMeta),
                   typeError("data: required key is missing")},
        AnswerCase{"EditRefusedWithoutData", roundTrip<EditPatientsResponse>, metaOnly(refusedMeta),
                   decoded(answer(refusedMeta, "[]"))},
        AnswerCase{"DeleteWithCount", roundTrip<DeletePatientsResponse>, answer(okMeta, "1"), decoded(answer(okMeta, "1"))},
        AnswerCase{"DeleteWithoutData", roundTrip<DeletePatientsResponse>, metaOnly(okMeta),
                   decoded(answer(okMeta, "null"))},
        AnswerCase{"DeleteWithTextData", roundTrip<DeletePatientsResponse>, answer(refusedMeta, "\"1\""),
                   typeError("data: expected an integer")},
        AnswerCase{"DeleteWithoutMeta", roundTrip<DeletePatientsResponse>, R"({"data":1})",
                   typeError("meta: required key is missing")},
        AnswerCase{"ListEmptyObject", roundTrip<ListPatientsResponse>, "{}", decoded(R"({"meta":null,"data":[]})")},
        AnswerCase{"ListNullData", roundTrip<ListPatientsResponse>, R"({"data":null})",
                   decoded(R"({"meta":null,"data":[]})")},
        AnswerCase{"ListWithoutData", roundTrip<ListPatientsResponse>, metaOnly(okMeta), decoded(answer(okMeta, "[]"))},
        AnswerCase{"ListObjectData", roundTrip<ListPatientsResponse>, answer(okMeta, "{}"),
                   typeError("data: expected an array")},
        AnswerCase{"ListRecordInWrittenKeyOrder", roundTrip<ListPatientsResponse>,
                   answer(okMeta, R"([{"useCase":"doctor","category_data":[{"id":1,"text":"A+"}],"category_id":3,"folder_id":"7/Ann","avatar_url":"https://a/x.png","sex":"F","age":30,"date_of_registration":"15/1/2024","disease":{"id":4,"title":"Asthma"},"unique_id_of_patient":"P-12","phone_of_patient":"","name_of_patient":"Ann","id":12}])"),
                   decoded(answer(okMeta, R"([{"id":12,"name_of_patient":"Ann","phone_of_patient":"","unique_id_of_patient":"P-12","disease":{"id":4,"doctor_id":null,"title":"Asthma","createdAt":null,"updatedAt":null},"date_of_registration":"15/1/2024","age":30,"sex":"F","avatar_url":"https://a/x.png","useCase":"doctor","folder_id":"7/Ann","category_id":3,"category_data":[{"id":1,"text":"A+"}]}])"))},
        AnswerCase{"ListRecordEmpty", roundTrip<ListPatientsResponse>, R"({"data":[{}]})",
                   decoded(R"({"meta":null,"data":[{"id":null,"name_of_patient":null,"phone_of_patient":null,"unique_id_of_patient":null,"disease":null,"date_of_registration":null,"age":null,"sex":null,"avatar_url":null,"useCase":null,"folder_id":null,"category_id":null,"category_data":null}]})")},
        AnswerCase{"ListRecordRawCategoryDataKept", roundTrip<ListPatientsResponse>,
                   R"({"data":[{"category_data":{"b":1.5,"a":[true,null]}}]})",
                   decoded(R"({"meta":null,"data":[{"id":null,"name_of_patient":null,"phone_of_patient":null,"unique_id_of_patient":null,"disease":null,"date_of_registration":null,"age":null,"sex":null,"avatar_url":null,"useCase":null,"folder_id":null,"category_id":null,"category_data":{"b":1.5,"a":[true,null]}}]})")},
        AnswerCase{"ListRecordDiseaseAsNumber", roundTrip<ListPatientsResponse>, R"({"data":[{"disease":5}]})",
                   typeError("data[0].disease: expected an object")},
        AnswerCase{"ListRecordDiseaseBadTime", roundTrip<ListPatientsResponse>,
                   R"({"data":[{},{"disease":{"createdAt":"soon"}}]})",
                   formatError("data[1].disease.createdAt: not an ISO-8601 date-time")},
        AnswerCase{"ListRecordAgeAsText", roundTrip<ListPatientsResponse>, R"({"data":[{"age":"30"}]})",
                   typeError("data[0].age: expected an integer")}),
    nameOf);

// Disease answers. An accepted add requires both times and writes an unset doctor_id as null. Edit
// data is a list of integers that becomes [] on refusal, and a fraction such as 1.5 is refused.
// Delete accepts null data but still requires meta.
INSTANTIATE_TEST_SUITE_P(
    Diseases, ResponseModelTest,
    ::testing::Values(
        AnswerCase{"AddAccepted", roundTrip<AddDiseasesResponse>,
                   answer(okMeta, R"({"createdAt":"2024-01-15T10:30:00Z","updatedAt":"2024-01-15T10:30:00Z","title":"Flu","id":9})"),
                   decoded(answer(okMeta, R"({"id":9,"doctor_id":null,"title":"Flu","updatedAt":"2024-01-15T10:30:00.000Z","createdAt":"2024-01-15T10:30:00.000Z"})"))},
        AnswerCase{"AddAcceptedWithoutUpdatedAt", roundTrip<AddDiseasesResponse>,
                   answer(okMeta, R"({"id":9,"createdAt":"2024-01-15T10:30:00Z"})"),
                   typeError("data.updatedAt: required key is missing")},
        AnswerCase{"AddRefusedWithoutData", roundTrip<AddDiseasesResponse>, metaOnly(refusedMeta),
                   decoded(answer(refusedMeta, "null"))},
        AnswerCase{"EditAccepted", roundTrip<EditDiseasesResponse>, answer(okMeta, "[1,0]"), decoded(answer(okMeta, "[1,0]"))},
        AnswerCase{"EditRefusedWithNullData", roundTrip<EditDiseasesResponse>, answer(refusedMeta, "null"),
                   decoded(answer(refusedMeta, "[]"))},
        AnswerCase{"EditAcceptedWithFraction", roundTrip<EditDiseasesResponse>, answer(okMeta, "[1.5]"),
                   typeError("data[0]: expected an integer")},
        AnswerCase{"DeleteWithNullData", roundTrip<DeleteDiseasesResponse>, answer(okMeta, "null"),
                   decoded(answer(okMeta, "null"))},
        AnswerCase{"DeleteWithoutMeta", roundTrip<DeleteDiseasesResponse>, "{}",
                   typeError("meta: required key is missing")}),
    nameOf);

// Category answers. In a list, an element that fails to decode is left out rather than failing the
// answer: a missing updatedAt or a numeric createdAt each drop only that element, while data that
// is not an array still fails. An accepted add requires an object, and on refusal data that is not
// a category becomes null. NullResponseBody keeps data of any type as received, including key
// order such as "z" before "a", writes missing data as null and requires meta.
INSTANTIATE_TEST_SUITE_P(
    Categories, ResponseModelTest,
    ::testing::Values(
        AnswerCase{"ListAccepted", roundTrip<ListCategoryResponseBody>, answer(okMeta, "[" + category + "]"),
                   decoded(answer(okMeta, "[" + categoryWritten + "]"))},
        // One category that does not fit is left out, not the whole list.
        AnswerCase{"ListCategoryWithoutUpdatedAtIsLeftOut", roundTrip<ListCategoryResponseBody>,
                   answer(okMeta, "[" + category + R"(,{"id":4,"createdAt":"2024-01-15T10:30:00Z"}])"),
                   decoded(answer(okMeta, "[" + categoryWritten + "]"))},
        AnswerCase{"ListFourthCategoryWithNumericTimeIsLeftOut", roundTrip<ListCategoryResponseBody>,
                   answer(okMeta, "[" + category + "," + category + "," + category +
                                      R"(,{"createdAt":5,"updatedAt":"2024-01-15T10:30:00Z"}])"),
                   decoded(answer(okMeta, "[" + categoryWritten + "," + categoryWritten + "," + categoryWritten + "]"))},
        AnswerCase{"ListAcceptedWithObjectData", roundTrip<ListCategoryResponseBody>, answer(okMeta, "{}"),
                   typeError("data: expected an array")},
        AnswerCase{"ListRefusedWithNullData", roundTrip<ListCategoryResponseBody>, answer(refusedMeta, "null"),
                   decoded(answer(refusedMeta, "[]"))},
        AnswerCase{"AddAccepted", roundTrip<AddCategoryResponseBody>, answer(okMeta, category),
                   decoded(answer(okMeta, categoryWritten))},
        AnswerCase{"AddAcceptedWithArrayData", roundTrip<AddCategoryResponseBody>, answer(okMeta, "[]"),
                   typeError("data: expected an object")},
        AnswerCase{"AddRefusedWithNonCategoryData", roundTrip<AddCategoryResponseBody>, answer(refusedMeta, "[]"),
                   decoded(answer(refusedMeta, "null"))},
        AnswerCase{"FieldsAccepted", roundTrip<ListCategoryFieldResponse>,
                   answer(okMeta, R"([{"createdAt":"2024-01-15T10:30:00Z","updatedAt":"2024-01-16T10:30:00Z","title":"Blood group","category_id":3,"id":5}])"),
                   decoded(answer(okMeta, R"([{"id":5,"category_id":3,"title":"Blood group","updatedAt":"2024-01-16T10:30:00.000Z","createdAt":"2024-01-15T10:30:00.000Z"}])"))},
        AnswerCase{"FieldWithoutTimesIsLeftOut", roundTrip<ListCategoryFieldResponse>,
                   answer(okMeta, R"([{"id":5}])"), decoded(answer(okMeta, "[]"))},
        AnswerCase{"FieldsRefusedWithoutData", roundTrip<ListCategoryFieldResponse>, metaOnly(refusedMeta),
                   decoded(answer(refusedMeta, "[]"))},
        AnswerCase{"NullBodyWithObjectData", roundTrip<NullResponseBody>, answer(okMeta, R"({"z":1,"a":2})"),
                   decoded(answer(okMeta, R"({"z":1,"a":2})"))},
        AnswerCase{"NullBodyWithArrayData", roundTrip<NullResponseBody>, answer(okMeta, "[1]"),
                   decoded(answer(okMeta, "[1]"))},
        AnswerCase{"NullBodyWithNumberData", roundTrip<NullResponseBody>, answer(okMeta, "2.5"),
                   decoded(answer(okMeta, "2.5"))},
        AnswerCase{"NullBodyWithoutData", roundTrip<NullResponseBody>, metaOnly(okMeta), decoded(answer(okMeta, "null"))},
        AnswerCase{"NullBodyWithoutMeta", roundTrip<NullResponseBody>, R"({"data":{}})",
                   typeError("meta: required key is missing")}),
    nameOf);

// A login data object carrying token and password fields, with a numeric guid. The SignUpResponse
// rows accept it, while RegisterDoctorDesktopResponse refuses it because it reads guid as a
// string.
const std::string doctor =
    R"({"token":"jwt-secret","google_drive":false,"guid":42,"storage_type":"cloud","password":"hunter2","name":"Dr Ann","username":"ann","id":7})";

// The written envelope of SignUpResponse omits the token and the password, although the decoded
// data keeps them (see LoginKeepsTheTokenForTheCaller). RegisterDoctorDesktopResponse needs no
// meta, so "{}" is written as two nulls, but a meta that is present must be an object. It also
// leaves the token out of its written form and reads google_drive as text.
// DeleteDoctorResponseBody reads only meta and writes no data key at all.
INSTANTIATE_TEST_SUITE_P(
    Account, ResponseModelTest,
    ::testing::Values(
        AnswerCase{"LoginWithoutSecretsInItsWrittenForm", roundTrip<SignUpResponse>, answer(okMeta, doctor),
                   decoded(answer(okMeta, R"({"id":7,"username":"ann","name":"Dr Ann","storage_type":"cloud","guid":42,"google_drive":false})"))},
        AnswerCase{"LoginWithNullData", roundTrip<SignUpResponse>, answer(okMeta, "null"), decoded(answer(okMeta, "null"))},
        AnswerCase{"LoginWithoutMeta", roundTrip<SignUpResponse>, R"({"data":null})",
                   typeError("meta: required key is missing")},
        AnswerCase{"LoginWithNumericData", roundTrip<SignUpResponse>, answer(okMeta, "5"),
                   typeError("data: expected an object")},
        AnswerCase{"LoginWithNumericToken", roundTrip<SignUpResponse>, answer(okMeta, R"({"token":5})"),
                   typeError("data.token: expected a string")},
        AnswerCase{"SignUpEmptyObject", roundTrip<RegisterDoctorDesktopResponse>, "{}",
                   decoded(R"({"meta":null,"data":null})")},
        AnswerCase{"SignUpWithoutTokenInItsWrittenForm", roundTrip<RegisterDoctorDesktopResponse>,
                   answer(okMeta, R"({"uid":"u1","token":"jwt-secret","storage_type":"cloud","google_drive":"no","name":"Dr Ann","guid":"g1","username":"ann","id":7})"),
                   decoded(answer(okMeta, R"({"id":7,"username":"ann","guid":"g1","name":"Dr Ann","google_drive":"no","storage_type":"cloud","uid":"u1"})"))},
        AnswerCase{"SignUpWithNumericGuid", roundTrip<RegisterDoctorDesktopResponse>, answer(okMeta, doctor),
                   typeError("data.guid: expected a string")},
        AnswerCase{"SignUpWithTextMeta", roundTrip<RegisterDoctorDesktopResponse>, R"({"meta":"ok"})",
                   typeError("meta: expected an object")},
        AnswerCase{"DeletionIgnoresData", roundTrip<DeleteDoctorResponseBody>, answer(okMeta, R"("anything")"),
                   decoded(metaOnly(okMeta))},
        AnswerCase{"DeletionWithoutMeta", roundTrip<DeleteDoctorResponseBody>, R"({"data":{}})",
                   typeError("meta: required key is missing")}),
    nameOf);

TEST(ResponseModelValues, RecordFieldsHoldTheDecodedValues)
{
    // One id is above double precision and must survive as the exact qint64. The disease's
    // createdAt, 10:30 at +02:00, must come back as 08:30 UTC. The second record's null disease
    // and absent category_data must both give empty optionals.
    const ListPatientsResponse response = ListPatientsResponse::fromJson(Json::parse(
        R"({"data":[{"id":9007199254740993,"name_of_patient":"Ann","disease":{"id":4,"createdAt":"2024-01-15T10:30:00+02:00"},"category_data":[{"id":1,"text":"A+"}]},{"disease":null}]})"));
    // ASSERT stops the test here so the reads of data[0] and data[1] below never go out of range.
    ASSERT_EQ(response.data.size(), 2);
    const ListPatientsResponseDatum &first = response.data[0];
    EXPECT_EQ(first.id, Q_INT64_C(9007199254740993));
    EXPECT_EQ(first.name_of_patient, QStringLiteral("Ann"));
    // Asserted before first.disease is dereferenced, so an empty optional ends the test instead of
    // being read.
    ASSERT_TRUE(first.disease);
    EXPECT_EQ(first.disease->createdAt, QDateTime(QDate(2024, 1, 15), QTime(8, 30), Qt::UTC));
    // The instant alone would compare equal in any zone, so the spec is checked separately to
    // prove the decoder converts to UTC.
    EXPECT_EQ(first.disease->createdAt->timeSpec(), Qt::UTC);
    EXPECT_EQ(first.category_data, Json::parse(R"([{"id":1,"text":"A+"}])"));
    EXPECT_FALSE(response.data[1].disease);
    EXPECT_FALSE(response.data[1].category_data);
}

TEST(ResponseModelValues, LoginKeepsTheTokenForTheCaller)
{
    // data->toJson writes all eight keys, token and password included, in its own order. The
    // envelope's toJson must contain neither the token text nor the password text.
    const SignUpResponse response = SignUpResponse::fromJson(Json::parse(answer(okMeta, doctor)));
    ASSERT_TRUE(response.data);
    EXPECT_EQ(response.data->token, QStringLiteral("jwt-secret"));
    EXPECT_EQ(response.data->id, 7);
    EXPECT_EQ(response.data->toJson().dump(),
              R"({"id":7,"username":"ann","password":"hunter2","name":"Dr Ann","storage_type":"cloud","guid":42,"google_drive":false,"token":"jwt-secret"})");
    EXPECT_EQ(response.toJson().dump().find("jwt-secret"), std::string::npos);
    EXPECT_EQ(response.toJson().dump().find("hunter2"), std::string::npos);
}

TEST(ResponseModelValues, RefusalKeepsItsMessage)
{
    // A refusal keeps meta.success false and meta.message as received, while null data gives an
    // empty optional rather than a failure.
    const AddCategoryResponseBody response =
        AddCategoryResponseBody::fromJson(Json::parse(answer(refusedMeta, "null")));
    EXPECT_EQ(response.meta.success, false);
    EXPECT_EQ(response.meta.message, QStringLiteral("Not allowed"));
    EXPECT_FALSE(response.data);
}

// left and right are JSON objects decoded with Disease::fromJson, and equal is the expected result
// of == in both directions.
struct EqualityCase {
    const char *name;
    const char *left;
    const char *right;
    bool equal;
};

void PrintTo(const EqualityCase &row, std::ostream *out) { *out << row.name; }

class DiseaseEqualityTest : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(DiseaseEqualityTest, ComparesById)
{
    // Both orders are compared so the test also proves the equality is symmetric.
    const EqualityCase &row = GetParam();
    const Disease left = Disease::fromJson(Json::parse(row.left));
    const Disease right = Disease::fromJson(Json::parse(row.right));
    EXPECT_EQ(left == right, row.equal);
    EXPECT_EQ(right == left, row.equal);
}

// Only id decides equality: other fields are ignored, two diseases without an id are equal, and a
// disease with no id differs from one with an id.
INSTANTIATE_TEST_SUITE_P(
    Ids, DiseaseEqualityTest,
    ::testing::Values(EqualityCase{"SameIdOtherFields", R"({"id":3})", R"({"id":3,"title":"Flu"})", true},
                      EqualityCase{"OtherId", R"({"id":3,"title":"Flu"})", R"({"id":4,"title":"Flu"})", false},
                      EqualityCase{"BothWithoutId", R"({"title":"Flu"})", R"({"title":"Cold"})", true},
                      EqualityCase{"OneWithoutId", R"({})", R"({"id":1})", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DiseaseTest, WritesAbsentTimesAsNull)
{
    // Disease's toJson writes all five keys in a fixed order, with absent values as null, so its
    // written form never depends on which keys were received.
    EXPECT_EQ(Disease::fromJson(Json::parse(R"({"id":3})")).toJson().dump(),
              R"({"id":3,"doctor_id":null,"title":null,"createdAt":null,"updatedAt":null})");
}

} // namespace
