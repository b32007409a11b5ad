/*
 * Loads the database path into a fresh store: a refusal throws CommandFailed, and a read warning
 * is printed before the store is returned.
 */
#include "cli/database_io.h"

namespace tsumugi::cli {

CDrawDatabase readDatabase(const Context& c) {
    CDrawDatabase db;
    const DrawDatabaseLoad loaded = loadDrawDatabaseFile(db, c.databasePath());
    if (loaded.refusal)
        throw CommandFailed(loaded.refusal->message);
    if (!db.m_readWarning.empty())
        c.err << db.m_readWarning << "\n";
    return db;
}

} // namespace tsumugi::cli
