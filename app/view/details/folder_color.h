#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The colour of a folder row's tile from its stored colour text: the first
// "#" stands for "0xFF" and the text is read as a number ("0x" hexadecimal,
// otherwise decimal) whose low 32 bits are alpha, red, green and blue. So
// "#4986e7" is opaque and "#AA4986e7" keeps only the low bytes 0xAA4986e7.
// No text, or one that is not a number of at most 64 bits, gives black.
QColor parseFolderColor(const std::optional<QString> &text);
