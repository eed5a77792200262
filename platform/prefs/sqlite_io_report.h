// Reports every write, sync and truncate SQLite makes to any file, one line each ("io N"), so
// a crash test can kill the game between two writes of one commit instead of guessing the
// moment with a clock.
#pragma once

#include <cstdio>

namespace sd {

// Makes the reporting file layer SQLite's default for every store opened afterwards. Call
// once, before the store opens; false if SQLite refused it.
bool ReportStoreIo(std::FILE* out);

}  // namespace sd
