/*
 * Builds the four fake servers of the local test stack and seeds one demo doctor into them. The
 * constructor hands the identity service to the REST server and gives storage and the realtime
 * database one shared validator that asks the identity service whether an ID token is valid, so
 * all three accept its tokens. start() starts the identity service first, then REST, storage and
 * the database. seedDemoDoctor creates the doctor, diseases, a category and records through the
 * REST server, writes the matching folder markers into storage and one folder entry into the
 * database, and returns the doctor with the id the REST server assigned.
 */
#include "support/local_stack.h"

#include <array>

LocalStack::LocalStack(LocalStackPorts ports, std::string apiKey, std::string bucket)
    : identity(std::move(apiKey), ports.identity)
    , rest(&identity, ports.rest)
    , storage(std::move(bucket), ports.storage)
    , database(ports.database)
{
    // The lambda captures this and asks identity on every call, so both validators depend on this
    // LocalStack staying alive and on the identity service's state at the time of the check.
    auto validToken = [this](const std::string &token) { return identity.isValidIdToken(token); };
    storage.setTokenValidator(validToken);
    database.setAuthValidator(validToken);
}

void LocalStack::start()
{
    identity.start();
    rest.start();
    storage.start();
    database.start();
}

namespace {

// One seeded record. The name is also the last part of its storage folder, and the date is
// day/month/year text.
struct DemoRecord {
    const char *name;
    const char *useCase;
    const char *date;
};

// Six records: three of use case doctor, which get the extra patient fields in seedDemoDoctor, and
// one each of three other use cases.
constexpr std::array demoRecords{
    DemoRecord{"Anna Keller", "doctor", "4/3/2024"},
    DemoRecord{"Jonas Berg", "doctor", "12/11/2023"},
    DemoRecord{"Maria Lopez", "doctor", "21/1/2024"},
    DemoRecord{"Clinic Open Day", "personalPhotos", "15/6/2024"},
    DemoRecord{"Sleep Study 2024", "research", "2/2/2024"},
    DemoRecord{"Lab Values", "excel", "9/9/2024"},
};

} // namespace

SeededDoctor seedDemoDoctor(LocalStack &stack)
{
    // The id starts at 0 and is replaced by the value addDoctor returns. Its decimal text prefixes
    // every storage path and database key below.
    SeededDoctor doctor{"doctor@vandro.test", "vandro-demo", "Dr. Demo", 0};
    doctor.id = stack.rest.addDoctor(doctor.email, doctor.password, doctor.name);
    const std::string id = std::to_string(doctor.id);

    // Only the first disease's id is kept, because every doctor record points its disease at it.
    // The other two diseases only fill the doctor's list.
    const std::int64_t diabetes = stack.rest.addDisease(doctor.id, "Diabetes");
    stack.rest.addDisease(doctor.id, "Asthma");
    stack.rest.addDisease(doctor.id, "Hypertension");
    const std::int64_t cardiology = stack.rest.addCategory(doctor.id, "Cardiology");
    stack.rest.addCategoryField(cardiology, "Blood pressure");
    stack.rest.addCategoryField(cardiology, "Heart rate");

    // An empty .keep object gives the doctor's root prefix an object, as each record folder gets
    // one in the loop.
    stack.storage.putObject(id + "/.keep", "", "");
    for (const DemoRecord &record : demoRecords) {
        // With doctor id 7, each folder is "7/" followed by the record name. That same string is
        // stored as the record's folder_id and used as its storage prefix.
        const std::string folder = id + "/" + record.name;
        FakeRestServer::Json fields{{"name_of_patient", record.name},
                                    {"useCase", record.useCase},
                                    {"date_of_registration", record.date},
                                    {"folder_id", folder}};
        // useCase is a C string, so it is wrapped in std::string to compare contents rather than
        // pointers.
        if (std::string(record.useCase) == "doctor") {
            fields["disease"] = diabetes;
            fields["age"] = 42;
            fields["sex"] = "Female";
            fields["phone_of_patient"] = "+49 30 1234567";
        }
        stack.rest.addRecord(doctor.id, fields);
        // Each folder marker carries the record name as patient_name metadata, with an empty
        // disease and a fixed update time.
        stack.storage.putObject(folder + "/.keep", "", "",
                                {{"patient_name", record.name}, {"disease", ""}, {"updated_at", "2024-03-05T14:07:09.120"}});
    }

    // One nested subfolder with a document, under the first record's folder, so both storage and
    // the database hold a folder below a record.
    const std::string scans = id + "/Anna Keller/Scans";
    // Unlike the other markers, this .keep holds a single NUL byte rather than nothing and has a
    // content type and folder metadata.
    stack.storage.putObject(scans + "/.keep", std::string(1, '\0'), "text/plain",
                            {{"folderColor", "#4986e7"}, {"modifiedTime", "2024-03-05T00:00:00.000"}});
    stack.storage.putObject(scans + "/chest-xray.txt", "Chest X-ray report: no findings.\n", "text/plain",
                            {{"originalName", "chest-xray.txt"}, {"uploadedAt", "2024-03-05T14:07:09.120"}});
    // The database key is the scans path with each slash turned into an underscore. Its path and
    // parent fields tie the entry back to the storage prefixes.
    const std::string key = id + "_Anna Keller_Scans";
    stack.database.setValue("folders/" + key, {{"path", scans},
                                               {"name", "Scans"},
                                               {"parent", id + "/Anna Keller"},
                                               {"folderColor", "#4986e7"},
                                               {"date", "2024-03-05T00:00:00.000"},
                                               {"modifiedTime", 1709596800000},
                                               {"updatedAt", 1709596800000}});
    return doctor;
}
