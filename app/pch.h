// Precompiled header: the heavy headers most sources include.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QBoxLayout>
#include <QWidget>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoroTask>
#include <QCoroNetworkReply>

#include <nlohmann/json.hpp>
