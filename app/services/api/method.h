#pragma once

#include <QByteArray>
#include <QString>

// A request method of the REST server. `Delete` stands for delete, a C++
// keyword; its text form is still "Method.delete".
enum class Method {
    post,
    put,
    Delete,
};

// "Method." followed by the value's name.
QString toString(Method method);
// The method sent on the wire: the text form's part after the last ".", in
// upper case.
QByteArray httpVerb(Method method);
