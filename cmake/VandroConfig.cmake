# Build-time settings. The defaults point at the local stack (tests/support,
# vandro-devstack) so a plain build runs end to end on one machine; a
# production build passes the real values with -D.
set(VANDRO_API_BASE_URL "http://127.0.0.1:18080/" CACHE STRING "REST server base URL")
set(VANDRO_IDENTITY_ORIGIN "http://127.0.0.1:18081" CACHE STRING "Identity service origin")
set(VANDRO_SECURE_TOKEN_ORIGIN "http://127.0.0.1:18081" CACHE STRING "Secure token service origin")
set(VANDRO_STORAGE_ORIGIN "http://127.0.0.1:18082" CACHE STRING "Cloud object store origin")
set(VANDRO_AVATAR_SERVICE_URL "http://127.0.0.1:18084" CACHE STRING "Avatar service base address")
set(VANDRO_FIREBASE_API_KEY "AIzaSyLocalDevStackKey00000000000000000" CACHE STRING "Firebase API key")
set(VANDRO_FIREBASE_APP_ID "1:100000000000:web:0000000000000000000000" CACHE STRING "Firebase app id")
set(VANDRO_FIREBASE_MESSAGING_SENDER_ID "100000000000" CACHE STRING "Firebase messaging sender id")
set(VANDRO_FIREBASE_PROJECT_ID "vandro-local" CACHE STRING "Firebase project id")
set(VANDRO_FIREBASE_DATABASE_URL "http://127.0.0.1:18083" CACHE STRING "Realtime Database URL")
set(VANDRO_FIREBASE_STORAGE_BUCKET "vandro-local.appspot.com" CACHE STRING "Storage bucket")
set(VANDRO_FIREBASE_ANDROID_CLIENT_ID "" CACHE STRING "OAuth client id (Android)")
set(VANDRO_FIREBASE_IOS_CLIENT_ID "" CACHE STRING "OAuth client id (iOS)")
set(VANDRO_FIREBASE_IOS_BUNDLE_ID "com.vandro.desktop" CACHE STRING "iOS bundle identifier")
set(VANDRO_FIREBASE_APP_CHECK_DEBUG_TOKEN "" CACHE STRING "App Check debug token (empty: none)")

set(VANDRO_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/cmake/vandro_config.h.in" "${VANDRO_GENERATED_DIR}/vandro_config.h" @ONLY)
