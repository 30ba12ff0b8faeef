#pragma once

#include <QCoroTask>

#include <functional>

// What a folder download does with the files of a local folder it merges
// into that hold other bytes than the downloaded copies: replace them, keep
// them (and write the rest), or write nothing.
enum class DifferingFiles { replace, keep, cancel };

// Asked once per folder, with the number of such files, when there are any,
// before anything is written into the local folder.
using DifferingFilesQuestion = std::function<QCoro::Task<DifferingFiles>(int count)>;
