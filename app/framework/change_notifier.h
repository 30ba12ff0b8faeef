#pragma once

#include <QObject>

// A long-lived object whose listeners redraw after every change it makes.
class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();

protected:
    void notifyListeners();
};
