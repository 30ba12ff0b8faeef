/*
 * Defines the virtual destructor of the file-opener interface.
 */
#include "platform/file_opener.h"

FileOpener::~FileOpener() = default;
