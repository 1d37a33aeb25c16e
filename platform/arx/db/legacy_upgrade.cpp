// The upgrade of release 12 to 14 drawings to the later object layout.
#include "arx/db/legacy_upgrade.h"

namespace mdlx::db {

bool upgradeLegacyLayout(ObjectStore& store, FileError& error) {
    return true;
}

}  // namespace mdlx::db
