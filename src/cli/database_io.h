#pragma once

#include "cli/cli.h"
#include "drawdb/database.h"

namespace tsumugi::cli {

// The draw database for a command that only reads it: CommandFailed when it cannot be
// opened or is no database; a damaged file is read as far as it goes, and its warning is
// printed on standard error (the store keeps it in m_readWarning). A missing file is an
// empty store and stays missing.
CDrawDatabase readDatabase(const Context& c);

} // namespace tsumugi::cli
