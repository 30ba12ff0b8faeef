#pragma once

#include <QCoroTask>
#include <QStringList>

#include <functional>

// What a folder download does with the files of a local folder it merges
// into that hold other bytes than the downloaded copies: replace them, keep
// them (and write the rest), or write nothing.
enum class DifferingFiles { replace, keep, cancel };

// Asked once per folder, with those files by their paths below the local
// folder, when there are any, before anything is written into it.
using DifferingFilesQuestion = std::function<QCoro::Task<DifferingFiles>(QStringList files)>;
