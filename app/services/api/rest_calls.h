/*
 * Lists every REST call once, so the call descriptors, the manager methods and the repository
 * methods are all generated from the same rows. Each row ties the descriptor to both method names,
 * the AuthEndpoints accessor whose endpoint is sent, and the request and response models. Names do
 * not always line up: WindowsSignInCall sends windowsLogIn and answers with SignUpResponse, and
 * registerDoctorDesktop is desktopSignUpAPI in the repository. Several rows share models: patients
 * of a category come back as ListPatientsResponse, and the category and category-field edits and
 * deletions answer with NullResponseBody. A new call needs one row here and an accessor of that
 * name in AuthEndpoints.
 */
#pragma once

#include "services/api/auth_endpoints.h"

#include "model/request/add_category_request_body.h"
#include "model/request/add_diseases_request.h"
#include "model/request/add_patients_request.h"
#include "model/request/delete_account_request_body.h"
#include "model/request/delete_category_field_request.h"
#include "model/request/delete_category_request_body.h"
#include "model/request/delete_diseases_request.h"
#include "model/request/delete_patients_request.h"
#include "model/request/edit_category_field_request_body.h"
#include "model/request/edit_category_request_body.h"
#include "model/request/edit_diseases_request.h"
#include "model/request/edit_patients_request.h"
#include "model/request/get_patients_list_of_category_request_body.h"
#include "model/request/list_category_field_request.h"
#include "model/request/list_category_request_body.h"
#include "model/request/list_diseases_request.h"
#include "model/request/list_patients_request.h"
#include "model/request/register_doctor_desktop_request.h"
#include "model/request/windows_login_request_body.h"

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

// The REST calls, one row each:
//   X(descriptor, NetworkManager method, NetworkRepository method,
//     AuthEndpoints accessor, request model, response model)
// Expand it with a macro of the same six parameters to declare or define one
// member per call.
#define VANDRO_REST_CALLS(X)                                                                           \
    X(ListPatientsCall, listPatients, listPatientsAPI, listPatients, ListPatientsRequest,              \
      ListPatientsResponse)                                                                            \
    X(AddPatientsCall, addPatients, addPatientsAPI, addPatient, AddPatientsRequest, AddPatientsResponse) \
    X(EditPatientsCall, editPatients, editPatientsAPI, editPatients, EditPatientsRequest,              \
      EditPatientsResponse)                                                                            \
    X(DeletePatientsCall, deletePatients, deletePatientsAPI, deletePatients, DeletePatientsRequest,    \
      DeletePatientsResponse)                                                                          \
    X(ListPatientsOfCategoryCall, listPatientsOfCategory, listPatientsOfCategoryAPI,                   \
      listPatientOfCategory, GetPatientsListOfCategoryRequestBody, ListPatientsResponse)               \
    X(ListDiseasesCall, listDiseases, listDiseasesAPI, listDiseases, ListDiseasesRequest,              \
      ListDiseasesResponse)                                                                            \
    X(AddDiseasesCall, addDiseases, addDiseasesAPI, addDiseases, AddDiseasesRequest, AddDiseasesResponse) \
    X(EditDiseasesCall, editDiseases, editDiseasesAPI, editDiseases, EditDiseasesRequest,              \
      EditDiseasesResponse)                                                                            \
    X(DeleteDiseasesCall, deleteDiseases, deleteDiseasesAPI, deleteDiseases, DeleteDiseasesRequest,    \
      DeleteDiseasesResponse)                                                                          \
    X(ListCategoryCall, listCategory, listCategoryAPI, listCategory, ListCategoryRequestBody,          \
      ListCategoryResponseBody)                                                                        \
    X(AddCategoryCall, addCategory, addCategoryAPI, addCategory, AddCategoryRequestBody,               \
      AddCategoryResponseBody)                                                                         \
    X(EditCategoryCall, editCategory, editCategoryAPI, editCategory, EditCategoryRequestBody,          \
      NullResponseBody)                                                                                \
    X(DeleteCategoryCall, deleteCategory, deleteCategoryAPI, deleteCategory, DeleteCategoryRequestBody, \
      NullResponseBody)                                                                                \
    X(ListCategoryFieldCall, listCategoryField, listCategoryFieldAPI, listCategoryField,               \
      ListCategoryFieldRequest, ListCategoryFieldResponse)                                             \
    X(EditCategoryFieldCall, editCategoryField, editCategoryFieldAPI, editCategoryField,               \
      EditCategoryFieldRequestBody, NullResponseBody)                                                  \
    X(DeleteCategoryFieldCall, deleteCategoryField, deleteCategoryFieldAPI, deleteCategoryField,       \
      DeleteCategoryFieldRequest, NullResponseBody)                                                    \
    X(WindowsSignInCall, windowsSignIn, windowsSignInAPI, windowsLogIn, WindowsLoginRequestBody,       \
      SignUpResponse)                                                                                  \
    X(RegisterDoctorDesktopCall, registerDoctorDesktop, desktopSignUpAPI, windowsSignUp,               \
      RegisterDoctorDesktopRequest, RegisterDoctorDesktopResponse)                                     \
    X(DeleteAccountCall, deleteAccount, deleteAccountAPI, deleteAccount, DeleteAccountRequestBody,     \
      DeleteDoctorResponseBody)

// A compile-time description of each call: `ListPatientsCall::Request`,
// `ListPatientsCall::Response` and `ListPatientsCall::endpoint()`.
#define VANDRO_REST_CALL_DESCRIPTOR(Call, managerMethod, repositoryMethod, accessor, RequestModel,    \
                                    ResponseModel)                                                     \
    struct Call {                                                                                      \
        using Request = RequestModel;                                                                  \
        using Response = ResponseModel;                                                                \
        static AuthEndpoint endpoint() { return AuthEndpoints::accessor(); }                           \
    };
// Defines one struct per row at namespace scope, so the manager and repository templates can read
// Call::Request, Call::Response and Call::endpoint(). The endpoint is fetched anew on every call,
// giving each send its own copy to fill with a body. The macro is undefined right afterwards so
// that its name stays free.
VANDRO_REST_CALLS(VANDRO_REST_CALL_DESCRIPTOR)
#undef VANDRO_REST_CALL_DESCRIPTOR
