/*
 * Builds each REST endpoint from a fixed path and method, with no extra headers and no body. Each
 * accessor returns a new value, so a caller can set the body or headers without affecting another
 * call's endpoint. Adds, sign-in, sign-up and account deletion use POST, edits and lists use PUT,
 * and the other deletions use DELETE.
 */
#include "services/api/auth_endpoints.h"

namespace {

// `path` must be Latin-1 text, since fromLatin1 maps each byte to one character.
AuthEndpoint endpoint(const char *path, Method method)
{
    return AuthEndpoint{QString::fromLatin1(path), method, QVariantMap(), std::nullopt};
}

} // namespace

namespace AuthEndpoints {

// The list calls use PUT because they carry a JSON body.
AuthEndpoint listPatients() { return endpoint("/v1/doctor/list-patient/", Method::put); }
AuthEndpoint addPatient() { return endpoint("/v1/doctor/add-patient/", Method::post); }
AuthEndpoint editPatients() { return endpoint("/v1/doctor/edit-patient/", Method::put); }
// Method::Delete goes out as the verb DELETE and still carries the request's JSON body.
AuthEndpoint deletePatients() { return endpoint("/v1/doctor/delete-patient/", Method::Delete); }
AuthEndpoint listPatientOfCategory() { return endpoint("/v1/doctor/list-patient-of-category/", Method::put); }
AuthEndpoint listDiseases() { return endpoint("/v1/doctor/list-disease/", Method::put); }
AuthEndpoint addDiseases() { return endpoint("/v1/doctor/add-disease/", Method::post); }
AuthEndpoint editDiseases() { return endpoint("/v1/doctor/edit-disease/", Method::put); }
AuthEndpoint deleteDiseases() { return endpoint("/v1/doctor/delete-disease/", Method::Delete); }
AuthEndpoint listCategory() { return endpoint("/v1/doctor/list-category/", Method::put); }
AuthEndpoint addCategory() { return endpoint("/v1/doctor/add-category/", Method::post); }
AuthEndpoint editCategory() { return endpoint("/v1/doctor/edit-category/", Method::put); }
AuthEndpoint deleteCategory() { return endpoint("/v1/doctor/delete-category/", Method::Delete); }
AuthEndpoint listCategoryField() { return endpoint("/v1/doctor/list-category-field/", Method::put); }
AuthEndpoint editCategoryField() { return endpoint("/v1/doctor/edit-category-field/", Method::put); }
AuthEndpoint deleteCategoryField() { return endpoint("/v1/doctor/delete-category-field/", Method::Delete); }
AuthEndpoint windowsLogIn() { return endpoint("/v1/doctor/login-doctor-windows-platform/", Method::post); }
AuthEndpoint windowsSignUp() { return endpoint("/v1/doctor/signup-doctor-windows-platform/", Method::post); }
// The server's path for this call has no trailing "/".
AuthEndpoint deleteAccount() { return endpoint("/v1/doctor/delete-account", Method::post); }

} // namespace AuthEndpoints
