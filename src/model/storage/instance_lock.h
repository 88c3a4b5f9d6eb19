// The single-instance guard (platform::InstanceGuard): on POSIX an exclusive flock on QM54Win.lock
// in $XDG_RUNTIME_DIR (else the temporary folder), on Windows a named mutex; held for the life of
// the object. A second holder is refused at once.
#pragma once

#include "platform/platform.h"

#include <string>

namespace qm54 {

using InstanceLock = platform::InstanceGuard;

// $XDG_RUNTIME_DIR when set, else $TMPDIR, else /tmp (on Windows the temporary folder).
inline std::string InstanceLockFolder() { return platform::RuntimeFolder(); }

}  // namespace qm54
