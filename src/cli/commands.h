#pragma once

#include "cli/cli.h"

// One function per command; each lives in cmd_<name>.cpp.
namespace tsumugi::cli {

int cmdNew(Context& c);
int cmdShow(Context& c);
int cmdGenerate(Context& c);
int cmdExtract(Context& c);
int cmdDelete(Context& c);

} // namespace tsumugi::cli
