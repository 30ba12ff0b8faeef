#pragma once

#include <QCoroTask>

// The doctor's disease library in DriveProvider's shared list, which the
// home page and the patient dialog both load. Loads may overlap: only the
// newest one started replaces the list, in one step, so the list never holds
// a disease twice; a load that fails leaves the list as it was.
namespace DiseaseLibrary {

// Throws when the newest load fails; an older load's answer or failure is
// dropped.
QCoro::Task<> reload();

} // namespace DiseaseLibrary
