#pragma once

// The pages of the main view, by the number DriveProvider holds; any other
// number shows the home page.
namespace PageNumber {
constexpr int home = 1;
constexpr int patientsList = 2;
constexpr int syncCentre = 3;
constexpr int diseases = 4;
constexpr int categories = 5;
constexpr int settings = 6;
constexpr int recordFolders = 11;
constexpr int folderFiles = 12;
constexpr int localFolders = 13;
constexpr int localFiles = 14;
constexpr int categoryFields = 51;
} // namespace PageNumber
