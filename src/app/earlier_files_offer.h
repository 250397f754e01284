#pragma once

#include "app/global_options.h"

// At the first start after an update: when the user's data folder is still
// empty and the folder the program was started from holds the working files
// of an earlier version, asks whether to copy them over and copies them.
// Why the program ends when the copy failed (nothing is changed then).
std::optional<OptionError> offerEarlierFiles(const GlobalOptions& options);
