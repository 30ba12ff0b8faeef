#pragma once

#include "services/api/auth_endpoint.h"

// The REST server's calls: each accessor returns a new endpoint with its path,
// its method and no extra headers; the caller sets the body.
namespace AuthEndpoints {

AuthEndpoint listPatients();
AuthEndpoint addPatient();
AuthEndpoint editPatients();
AuthEndpoint deletePatients();
AuthEndpoint listPatientOfCategory();
AuthEndpoint listDiseases();
AuthEndpoint addDiseases();
AuthEndpoint editDiseases();
AuthEndpoint deleteDiseases();
AuthEndpoint listCategory();
AuthEndpoint addCategory();
AuthEndpoint editCategory();
AuthEndpoint deleteCategory();
AuthEndpoint listCategoryField();
AuthEndpoint editCategoryField();
AuthEndpoint deleteCategoryField();
AuthEndpoint windowsLogIn();
AuthEndpoint windowsSignUp();
AuthEndpoint deleteAccount();

} // namespace AuthEndpoints
