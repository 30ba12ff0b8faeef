#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// Reads a workbook back with openpyxl (Debian's python3-openpyxl, through
// /usr/bin/python3): {"sheets": [names], "cells": {"A1": {"value", "type",
// "bold", "horizontal", "wrap"}}, "widths": {"A": width or null}}. Cells
// without a value or a style are left out; a width is null unless set.
// Fails the test (and gives null) when the reader cannot run.
nlohmann::json readWorkbook(const QString &path);
