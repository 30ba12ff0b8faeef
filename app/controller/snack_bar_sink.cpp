/*
 * Defines the abstract sink's virtual destructor out of line, nothing else.
 */
#include "controller/snack_bar_sink.h"

SnackBarSink::~SnackBarSink() = default;
