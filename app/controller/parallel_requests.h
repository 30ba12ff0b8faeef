#pragma once

#include <QCoroTask>

#include <functional>

// Runs work(0) … work(count - 1) with at most `limit` of them under way at
// once, started in index order, and returns once every one has ended.
// Callers keep each result by its index and apply them in index order, so
// what they report does not depend on which answer came first.
//
// The first item runs alone: a store that refuses everything (no
// credential, out of service) answers once before the others go out.
//
// Every started item ends before this returns, also when one throws; no
// item starts after a throw, and the first exception is then rethrown.
QCoro::Task<> forEachInParallel(qsizetype count, int limit, std::function<QCoro::Task<>(qsizetype index)> work);
